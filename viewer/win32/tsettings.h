// The settings dialog: the channel at start, the start-up and informer options and the
// path of the control file. Its template is in the resource script.
#pragma once

#include <windows.h>

#include "viewer/core/viewer_session.h"

namespace orvex::viewer::win32 {

class TMain;

class TSettings {
 public:
  explicit TSettings(TMain& main);
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Shows the dialog modally (its FormCreate fills it); true when closed with OK.
  bool ShowModal();
  // After OK: writes the values and applies part of them to the main window. A refused
  // write throws TSettingsWriteError and leaves the rest undone.
  void SaveSettings();

  bool PathEdited = false;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void BuildForm();
  void FormCreate();
  void OrvexctlChange();
  // The controls' values, read as the dialog closes with OK.
  void Collect();
  HWND Item(int id) const { return ::GetDlgItem(Dialog_, id); }

  TMain& Main_;
  HWND Dialog_ = nullptr;
  HWND Hints_ = nullptr;
  // OK's and Cancel's pictures; the buttons show them but do not own them.
  HICON OkPicture_ = nullptr;
  HICON CancelPicture_ = nullptr;
  bool Filling_ = false;
  core::TSettingsForm Form_;
};

}  // namespace orvex::viewer::win32
