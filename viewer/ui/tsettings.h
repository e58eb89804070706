// The settings dialog: the channel at start, the start-up and informer options and the
// path of the control file.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orvex::viewer {

class TMain;

class TSettings : public QDialog {
  Q_OBJECT

 public:
  // Fills itself from the settings file (the dialog's FormCreate).
  explicit TSettings(TMain& main);

  // After OK: writes the values and applies part of them to the main window. A refused
  // write throws core::TSettingsWriteError and leaves the rest undone.
  void SaveSettings();

  // Whether the path of the control file was edited since the dialog was filled.
  bool PathEdited() const { return pathEdited_; }

 private:
  // Components, each with its member name as object name.
  QGroupBox Frame1;
  QListWidget DefaultChannel;
  QGroupBox Frame2;
  QCheckBox StartMinimized;
  QCheckBox StartRolled;
  QCheckBox EnableInformer;
  QCheckBox OneChannelWhileRoll;
  QLabel Label1;
  QLineEdit Orvexctl;
  QPushButton OkButton;
  QPushButton CancelButton;

  void BuildForm();
  void FormCreate();
  void OrvexctlChange();

  TMain& main_;
  bool pathEdited_ = false;
};

}  // namespace orvex::viewer
