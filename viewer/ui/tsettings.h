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
  // write throws TWriteError and leaves the rest undone.
  void SaveSettings();

  bool PathEdited = false;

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

 private:
  void BuildForm();
  void FormCreate();
  void OrvexctlChange();

  TMain& main_;
};

}  // namespace orvex::viewer
