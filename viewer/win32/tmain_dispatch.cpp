// The main window's message loop and the dispatch of its messages to the handlers.
#include "viewer/win32/tmain.h"

#include "viewer/core/window_texts.h"
#include "viewer/win32/controls.h"
#include "viewer/win32/single_instance.h"
#include "viewer/win32/tmain_parts.h"
#include "viewer/win32/tnow_next.h"
#include "viewer/win32/tsearch.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

using namespace tmain;

// The order decides who gets a key: first the main window's preview, then the search and "now and
// next" windows, then dialog navigation such as Tab. Comparing with > 0 also ends the loop when
// GetMessageW fails with -1. The exit code is the one given to PostQuitMessage.
int TMain::Run() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreviewKey(message)) continue;
    if (Search_ && Search_->DialogMessage(message)) continue;
    if (NowNext_ && NowNext_->DialogMessage(message)) continue;
    // Escape bypasses IsDialogMessageW, which would turn it into a Cancel command; PreviewKey has
    // already minimised the window for it.
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) {
      if (::IsDialogMessageW(Window_, &message)) continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// Keys typed in other windows of this thread are left alone, since only the main window and its
// children pass the test. A key that is not taken still reaches its control after the handlers
// here have run, so Space in the channel list does both.
bool TMain::PreviewKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !Created_) return false;
  if (message.hwnd != Window_ && !::IsChild(Window_, message.hwnd)) return false;
  // Letter keys have the code of the capital letter whatever the Shift state. The high bit of
  // GetKeyState tells that Ctrl is down.
  if (message.wParam == 'F' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    OpenSearch();
    return true;
  }
  FormKeyDown(message.wParam);
  if (message.hwnd == ChannelSelector_) ChannelSelectorKeyDown(message.wParam);
  if (message.hwnd == Content_) {
    ContentKeyDown(message.wParam);
    // The list's own Home and End would move the focus row again.
    return message.wParam == VK_HOME || message.wParam == VK_END || message.wParam == VK_INSERT;
  }
  return false;
}

// The object's pointer is stored at WM_NCCREATE. Messages that come earlier, or after WM_NCDESTROY
// has cleared it, find null and get the default treatment. Window_ is set here too, because Handle
// uses it while CreateWindowExW is still running.
LRESULT CALLBACK TMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creator =
        static_cast<TMain*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    creator->Window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* self = reinterpret_cast<TMain*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

// A case that returns has dealt with its message; one that breaks falls to DefWindowProcW at the
// end, so minimising, for example, is both noticed and carried out by the system.
LRESULT TMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kChannelSelector && code == CBN_SELCHANGE) ChannelSelectorChange();
      // A hint would stay up over the opened list.
      if (id == kChannelSelector && code == CBN_DROPDOWN) ::SendMessageW(Hints_, TTM_POP, 0, 0);
      if (id == kWatchChannel && code == BN_CLICKED) WatchChannelClick();
      if (id == kSwitchButton && code == BN_CLICKED) SwitchButtonClick();
      if (id == kMinimizeButton && code == BN_CLICKED) MinimizeButtonClick();
      if (id == kMenuButton && code == BN_CLICKED)
        ::PostMessageW(Window_, kMenuButtonMessage, 0, 0);
      return 0;
    }
    case kMenuButtonMessage: {
      // An open box or dialog is brought forward instead, so that no menu command runs beneath it.
      if (HWND modal = OpenModal()) {
        ::SetForegroundWindow(modal);
        return 0;
      }
      RECT button{};
      ::GetWindowRect(menuButton_, &button);
      PopupTrayMenu({button.right, button.top}, TPM_LEFTALIGN | TPM_TOPALIGN);
      return 0;
    }
    case WM_NOTIFY:
      return HandleNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == Content_) {
        ContentContextMenu(lParam);
        return 0;
      }
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      DrawFlatButton(item, item.hwndItem == SwitchButton_     ? SwitchPicture_
                           : item.hwndItem == MinimizeButton_ ? MinimizePicture_
                                                              : MenuPicture_);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Window_, &paint);
      RECT client{};
      ::GetClientRect(Window_, &client);
      // The bevel: lowered in normal mode, raised in tiny mode.
      ::DrawEdge(dc, &client, IsTiny() ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      ::EndPaint(Window_, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kInformerTimer) InformationerTimer(true);
      if (wParam == kStartupTimer) StartupTimer();
      if (wParam == kReminderTimer) ReminderTimer();
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) AppEventsMinimize();
      break;
    case kTrayMessage:
      TrayerClick(lParam);
      return 0;
    case WM_CLOSE:
      ::DestroyWindow(Window_);
      return 0;
    case WM_DESTROY:
      FormDestroy();
      ::PostQuitMessage(0);
      return 0;
    // The last message a window gets. The handle is kept in a local because Window_ is cleared, so
    // that the destructor does not destroy the window again, while DefWindowProcW still needs it.
    // The instance property must go while the handle is valid.
    case WM_NCDESTROY: {
      HWND window = Window_;
      if (!InstanceMark_.empty()) ::RemovePropW(window, InstanceMark_.c_str());
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      Window_ = nullptr;
      return ::DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      // These message numbers are known only at run time and so cannot be case labels. The zero
      // test matters because a failed registration gives 0, which is also the number of WM_NULL.
      if (message == TaskbarCreated_ && TaskbarCreated_ != 0) ShowTrayIcon();
      if (message == RaiseMessage()) RestoreWindow();
      break;
  }
  return ::DefWindowProcW(Window_, message, wParam, lParam);
}

LRESULT TMain::HandleNotify(const NMHDR& header, LPARAM lParam) {
  if (header.hwndFrom == DateSelector_ && header.code == DTN_DATETIMECHANGE) {
    // While ShowDate fills the field, a change is not the user's and must not reload the grid.
    if (!FillingDate_) DateSelectorChange();
    return 0;
  }
  if (header.hwndFrom == DateSelector_ && header.code == DTN_DROPDOWN) {
    ::SendMessageW(Hints_, TTM_POP, 0, 0);
    // The calendar exists only while it is dropped down, so its weekends are marked anew at each
    // opening.
    MarkWeekends(reinterpret_cast<HWND>(::SendMessageW(DateSelector_, DTM_GETMONTHCAL, 0, 0)));
    return 0;
  }
  if (header.hwndFrom == Content_ && header.code == LVN_GETINFOTIPW) {
    // The whole title of the row, which the column may cut.
    auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(lParam);
    // The list writes the title straight into the tip's own buffer, whose size limits it.
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = tip.pszText;
    item.cchTextMax = tip.cchTextMax;
    ::SendMessageW(Content_, LVM_GETITEMTEXTW, static_cast<WPARAM>(tip.iItem),
                   reinterpret_cast<LPARAM>(&item));
    // A marked row tells its reminder below the title.
    const core::TWindowTexts& texts = core::WindowTexts();
    const auto mark = static_cast<core::TMarkKind>(RowMark(Content_, tip.iItem));
    const std::string* hint = mark == core::TMarkKind::Reminder ? &texts.MarkReminderHint
                              : mark == core::TMarkKind::Series ? &texts.MarkSeriesHint
                                                                : nullptr;
    if (hint != nullptr) {
      // The joined text is cut to the buffer, terminator included. With room for 80 characters and
      // a title of 70, the line break takes 2 and 7 characters of the hint remain.
      std::wstring text = tip.pszText;
      text += L"\r\n" + Wide(*hint);
      lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
    }
    return 0;
  }
  if (header.hwndFrom == Content_ && header.code == NM_CUSTOMDRAW) {
    // The result tells the list which further drawing stages to report, so it must be returned
    // unchanged.
    return DrawGridCell(Content_, *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
  }
  return 0;
}

}  // namespace orvex::viewer::win32
