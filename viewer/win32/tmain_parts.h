// What the main window's files share: its styles, control and timer ids, and the
// measures of its frame.
#pragma once

#include <windows.h>

namespace orvex::viewer::win32::tmain {

inline constexpr wchar_t kClassName[] = L"OrvexvMain";
inline constexpr DWORD kNormalStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD kTinyStyle = WS_POPUP | WS_CLIPCHILDREN;

// The menu button's menu opens once the button has finished its click.
inline constexpr UINT kMenuButtonMessage = WM_APP + 2;
inline constexpr UINT_PTR kInformerTimer = 1;
inline constexpr UINT_PTR kStartupTimer = 2;
inline constexpr UINT_PTR kReminderTimer = 3;

// Control ids.
enum : int {
  kDateSelector = 10,
  kWatchChannel,
  kChannelSelector,
  kSwitchButton,
  kMinimizeButton,
  kMenuButton,
  kContent,
};

inline RECT OuterRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// The outer place of the window as it stands when not minimised: a minimised window
// stands off the screen, at -32000.
inline RECT PlacedRect(HWND window) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (::IsIconic(window) && ::GetWindowPlacement(window, &placement)) {
    return placement.rcNormalPosition;
  }
  return OuterRect(window);
}

// The outer size of a normal window around a client area.
inline SIZE NormalOuterSize(int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&rect, kNormalStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace orvex::viewer::win32::tmain
