/*
 * Runs a modeless dialog whose lifetime is separate from its object's: the window can be closed
 * and opened again while the object stays. Open creates it, DialogProc ties the handle to the
 * object through DWLP_USER and passes later messages to the derived class, and closing cuts that
 * tie. Dialog_ is non-null just while the tie exists.
 */
#include "viewer/win32/tool_window.h"

#include "viewer/win32/tmain.h"

namespace orvex::viewer::win32 {

TToolWindow::TToolWindow(TMain& main, int templateId) : Main_(main), Template_(templateId) {}

// Does nothing if a derived destructor has already called Close, since Dialog_ is null by then.
TToolWindow::~TToolWindow() {
  Close();
}

void TToolWindow::Open() {
  if (Dialog_ == nullptr) {
    const auto instance =
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(Main_.Handle(), GWLP_HINSTANCE));
    ::CreateDialogParamW(instance, MAKEINTRESOURCEW(Template_), Main_.Handle(), DialogProc,
                         reinterpret_cast<LPARAM>(this));
    // DialogProc stores the handle during WM_INITDIALOG, before the creating call returns, so null
    // here means that creation failed.
    if (Dialog_ == nullptr) return;
    // Beside the main window's top left, as a new window of the desktop would stand.
    RECT main{};
    ::GetWindowRect(Main_.Handle(), &main);
    ::SetWindowPos(Dialog_, nullptr, main.left + 40, main.top + 60, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::ShowWindow(Dialog_, ::IsIconic(Dialog_) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(Dialog_);
}

void TToolWindow::Close() {
  if (Dialog_ == nullptr) return;
  // No more messages to this object: it may be on its way out.
  HWND dialog = Dialog_;
  ::SetWindowLongPtrW(dialog, DWLP_USER, 0);
  // Cleared here because DialogProc, finding no object any more, won't do it when WM_NCDESTROY
  // arrives.
  Dialog_ = nullptr;
  ::DestroyWindow(dialog);
}

bool TToolWindow::DialogMessage(MSG& message) {
  if (Dialog_ == nullptr) return false;
  // Messages for other windows are left to the caller. True from this method means the message has
  // been dealt with and must not be dispatched again.
  if (message.hwnd != Dialog_ && !::IsChild(Dialog_, message.hwnd)) return false;
  return ::IsDialogMessageW(Dialog_, &message) != FALSE;
}

INT_PTR CALLBACK TToolWindow::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TToolWindow*>(lParam);
    ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    self->Dialog_ = dialog;
    self->FormCreate();
    return TRUE;
  }
  auto* self = reinterpret_cast<TToolWindow*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG has stored the object.
  if (self == nullptr) return FALSE;
  // Escape and the close button both arrive as IDCANCEL. A modeless dialog is ended with
  // DestroyWindow, as EndDialog is for modal ones.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ::DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(dialog, DWLP_USER, 0);
    // With the handle cleared, the next Open creates a new window.
    self->Dialog_ = nullptr;
    return FALSE;
  }
  return self->Message(message, wParam, lParam);
}

}  // namespace orvex::viewer::win32
