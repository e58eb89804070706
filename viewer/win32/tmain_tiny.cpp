// The main window's frames: tiny mode and back, the tray and the way out of it.
#include "viewer/win32/tmain.h"

#include "viewer/win32/tmain_parts.h"

namespace orvex::viewer::win32 {

using namespace tmain;

bool TMain::IsTiny() const {
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared. A window
  // with just a border still counts as tiny.
  return (::GetWindowLongW(Window_, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
}

void TMain::SetTiny(bool tiny) {
  Session_->SetTiny(*this, tiny);
}

int TMain::CurrentCaptionOffset() {
  return CaptionOffset_;
}

void TMain::HideWindow() {
  ::ShowWindow(Window_, SW_HIDE);
}

void TMain::SetFrame(bool tiny, int left, int top) {
  const RECT outer = OuterRect(Window_);
  // Only the height depends on the mode; the width is carried over from the present window.
  const int width = outer.right - outer.left;
  // Setting the style replaces all of its bits, so the visible bit is read first and put back; a
  // change of frame neither shows nor hides the window. SWP_FRAMECHANGED then makes Windows apply
  // the new style to the frame.
  const DWORD visible = ::GetWindowLongW(Window_, GWL_STYLE) & WS_VISIBLE;
  const DWORD style = tiny ? kTinyStyle : kNormalStyle;
  // The tiny height is used as the outer height directly, while the normal one is worked out from
  // a client size.
  const int height = tiny ? core::kTinyClientHeight
                          : NormalOuterSize(core::kClientWidth, core::kNormalClientHeight).cy;
  ::SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>(style | visible));
  ::SetWindowPos(Window_, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TMain::EnableControls(bool dayControls, bool watch) {
  ::EnableWindow(Content_, dayControls);
  ::EnableWindow(DateSelector_, dayControls);
  ::EnableWindow(WatchChannel_, watch);
}

void TMain::ShowWindow() {
  ::InvalidateRect(Window_, nullptr, TRUE);
  ::ShowWindow(Window_, SW_SHOW);
}

void TMain::RestoreWindow() {
  ::ShowWindow(Window_, ::IsIconic(Window_) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(Window_);
}

void TMain::MinimizeToTray() {
  // Without a notification area the taskbar button is the only way back.
  ::ShowWindow(Window_, TrayShown_ ? SW_HIDE : SW_MINIMIZE);
}

void TMain::AppEventsMinimize() {
  // Minimised by any means: only the tray icon stays.
  if (TrayShown_) ::ShowWindow(Window_, SW_HIDE);
}

void TMain::MeasureCaptionOffset() {
  RECT outer = OuterRect(Window_);
  RECT client{};
  ::GetClientRect(Window_, &client);
  // What remains is the caption with one horizontal border: an outer height of 400, a client
  // height of 360 and a border of 4 give 36. The value is stored, so CurrentCaptionOffset keeps
  // returning it until the next measurement.
  CaptionOffset_ =
      (outer.bottom - outer.top) - (client.bottom - client.top) - ::GetSystemMetrics(SM_CYFRAME);
}

int TMain::Left() const {
  return PlacedRect(Window_).left;
}

int TMain::Top() const {
  return PlacedRect(Window_).top;
}

void TMain::MoveTo(int left, int top) {
  ::SetWindowPos(Window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace orvex::viewer::win32
