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
#include <QSpinBox>
#include <QToolButton>

#include <string>

namespace orvex::viewer {

class TMain;

class TSettings : public QDialog {
  Q_OBJECT

 public:
  // Fills itself from the settings file (the dialog's FormCreate). askPath: the first
  // start without a readable control file, which asks for its path only and offers a
  // browse button beside the field.
  explicit TSettings(TMain& main, bool askPath = false);

  // The control file's path in the field, in 1251.
  std::string ControlFile() const;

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
  QToolButton BrowseButton;
  QLabel ReminderLeadLabel;
  QSpinBox ReminderLead;
  QPushButton OkButton;
  QPushButton CancelButton;

  void BuildForm();
  void FormCreate();
  void OrvexctlChange();
  void BrowseButtonClick();

  TMain& main_;
  bool pathEdited_ = false;
};

}  // namespace orvex::viewer
