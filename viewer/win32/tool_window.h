// A modeless window of the viewer built from a dialog template: open beside the main
// window, which it belongs to, one of each kind at a time.
#pragma once

#include <windows.h>

namespace orvex::viewer::win32 {

class TMain;

class TToolWindow {
 public:
  TToolWindow(TMain& main, int templateId);
  virtual ~TToolWindow();
  TToolWindow(const TToolWindow&) = delete;
  TToolWindow& operator=(const TToolWindow&) = delete;

  // Creates and shows the window, or brings the open one to the front.
  void Open();
  void Close();
  // nullptr while closed.
  HWND Handle() const { return Dialog_; }
  // The dialog manager's keys (Tab, Enter, Escape) for a message meant for this window.
  bool DialogMessage(MSG& message);

 protected:
  // Texts and contents, once the controls are there.
  virtual void FormCreate() = 0;
  // Messages after creation; FALSE for the dialog manager's own handling.
  virtual INT_PTR Message(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  HWND Item(int id) const { return ::GetDlgItem(Dialog_, id); }
  TMain& Main_;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  int Template_;
  HWND Dialog_ = nullptr;
};

}  // namespace orvex::viewer::win32
