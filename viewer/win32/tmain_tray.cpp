// The main window's tray icon and its menu.
#include "viewer/win32/tmain.h"

#include <shellapi.h>

#include <string_view>

#include "viewer/core/window_texts.h"
#include "viewer/win32/tnow_next.h"
#include "viewer/win32/tsearch.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

// Command ids of the tray menu's designed items; built items follow from the base on.
enum : UINT {
  // Zero is left free, as TrackPopupMenu returns it when nothing is chosen.
  kMenuOrvex = 1,
  kMenuDiv1,
  kMenuSearch,
  kMenuNowNext,
  kMenuAbout,
  kMenuSettings,
  kMenuDiv3,
  kMenuQuit,
  kMenuDiv2,
  // Added items are numbered from here by their index in TrayTags_, well clear of the designed
  // ids.
  kTrayCommandBase = 1000,
};

ULONG_PTR ItemTag(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return 0;
  return info.dwItemData;
}

// A shown dialog or message box of this thread, other than the modeless windows.
struct TModalSearch {
  // Either entry may be nullptr when that window is closed; it then matches no enumerated window.
  HWND Skip[2];
  HWND Found;
};
BOOL CALLBACK FindDialog(HWND window, LPARAM search) {
  auto& modal = *reinterpret_cast<TModalSearch*>(search);
  wchar_t type[16] = {};
  ::GetClassNameW(window, type, 16);
  // "#32770" is the system's class name for dialogs, message boxes included. A longer class name
  // is cut to 15 characters by the buffer and still can't match.
  if (!::IsWindowVisible(window) || std::wstring_view(type) != L"#32770") return TRUE;
  if (window == modal.Skip[0] || window == modal.Skip[1]) return TRUE;
  modal.Found = window;
  // FALSE ends the enumeration at the first match.
  return FALSE;
}

}  // namespace

void TMain::BuildTrayMenu() {
  const core::TWindowTexts& texts = core::WindowTexts();
  TrayerMenu_ = ::CreatePopupMenu();
  const auto add = [this](UINT id, const std::string* caption) {
    // InsertMenuItemW copies the text, so this local string only has to outlive the call.
    const std::wstring text = caption != nullptr ? Wide(*caption) : std::wstring();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA;
    info.wID = id;
    // This tag is how ClearTrayItems tells the items to keep from those added later.
    info.dwItemData = core::kTrayTagDesigned;
    // A null caption stands for a separator.
    info.fType = caption == nullptr ? MFT_SEPARATOR : MFT_STRING;
    if (caption != nullptr) {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    }
    ::InsertMenuItemW(TrayerMenu_, ::GetMenuItemCount(TrayerMenu_), TRUE, &info);
  };
  add(kMenuOrvex, &texts.MenuOrvex);
  add(kMenuDiv1, nullptr);
  add(kMenuSearch, &texts.MenuSearch);
  add(kMenuNowNext, &texts.MenuNowNext);
  add(kMenuAbout, &texts.MenuAbout);
  add(kMenuSettings, &texts.MenuSettings);
  add(kMenuDiv3, nullptr);
  add(kMenuQuit, &texts.MenuQuit);
  add(kMenuDiv2, nullptr);
  ::SetMenuDefaultItem(TrayerMenu_, kMenuOrvex, FALSE);
}

void TMain::ShowTrayIcon() {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = Window_;
  icon.uID = kTrayIconId;
  icon.uFlags = NIF_ICON | NIF_MESSAGE;
  icon.uCallbackMessage = kTrayMessage;
  icon.hIcon = SmallIcon_;
  // Records whether the shell took the icon. While it is false, MinimizeToTray uses the taskbar
  // instead of hiding the window, and Notify shows no balloon.
  TrayShown_ = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
}

void TMain::HideTrayIcon() {
  if (!TrayShown_) return;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = Window_;
  icon.uID = kTrayIconId;
  ::Shell_NotifyIconW(NIM_DELETE, &icon);
  TrayShown_ = false;
}

HWND TMain::OpenModal() const {
  // The search and "now and next" windows are dialogs of the same class. Without leaving them out,
  // an open one would be taken for a modal dialog and block the tray icon.
  TModalSearch search{
      {Search_ ? Search_->Handle() : nullptr, NowNext_ ? NowNext_->Handle() : nullptr}, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

void TMain::TrayerClick(LPARAM mouse) {
  const UINT button = LOWORD(mouse);
  // While a dialog is open these clicks only bring it to the front, so no menu or second dialog is
  // started over it. Other mouse messages, such as moves, pass by and end in the default case.
  if (button == WM_LBUTTONUP || button == WM_LBUTTONDBLCLK || button == WM_RBUTTONUP ||
      button == NIN_BALLOONUSERCLICK) {
    if (HWND modal = OpenModal()) {
      ::SetForegroundWindow(modal);
      return;
    }
  }
  switch (button) {
    // The first click of a double click also ends in a button-up, so the window is restored before
    // the double click itself is handled.
    case WM_LBUTTONUP:
      RestoreWindow();
      break;
    case NIN_BALLOONUSERCLICK:
      BalloonClick();
      break;
    case WM_LBUTTONDBLCLK:
      menuOrvexClick();  // the menu's default item
      break;
    case WM_RBUTTONUP: {
      POINT at{};
      ::GetCursorPos(&at);
      // The menu's lower right corner is put at the pointer, so it opens upwards and to the left
      // of it.
      PopupTrayMenu(at, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN);
      break;
    }
    default:
      break;
  }
}

void TMain::PopupTrayMenu(POINT at, UINT alignment) {
  // The rebuild comes before the menu is shown, so the ids on screen match the TrayTags_ used
  // below to look up the choice.
  TrayerMenuPopup();
  // The menu closes when the user clicks elsewhere only while the window is in front.
  ::SetForegroundWindow(Window_);
  // The id comes back as the result instead of a WM_COMMAND. The empty message posted afterwards
  // makes the thread switch back to this window, which a notification area menu needs in order to
  // close properly when it is next opened.
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      TrayerMenu_, alignment | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, Window_, nullptr));
  ::PostMessageW(Window_, WM_NULL, 0, 0);
  switch (chosen) {
    case 0:
      return;
    case kMenuOrvex:
      menuOrvexClick();
      return;
    case kMenuAbout:
      menuAboutClick();
      return;
    case kMenuSettings:
      menuSettingsClick();
      return;
    case kMenuSearch:
      menuSearchClick();
      return;
    case kMenuNowNext:
      menuNowNextClick();
      return;
    case kMenuQuit:
      menuQuitClick();
      return;
    default:
      // The first test keeps the unsigned subtraction from wrapping round. Id 1002 gives index 2,
      // and an index past the end is ignored.
      if (chosen >= kTrayCommandBase && chosen - kTrayCommandBase < TrayTags_.size()) {
        TrayItemClick(TrayTags_[chosen - kTrayCommandBase]);
      }
      return;
  }
}

void TMain::TrayerMenuPopup() {
  Session_->RebuildTrayMenu(*this);
}

void TMain::ClearTrayItems() {
  // The position moves on only past a kept item. After a deletion the next item slides into the
  // same place, so stepping on would skip it; the count is read anew each time for the same
  // reason.
  for (int position = 0; position < ::GetMenuItemCount(TrayerMenu_);) {
    if (ItemTag(TrayerMenu_, position) == core::kTrayTagDesigned) {
      ++position;
    } else {
      ::DeleteMenu(TrayerMenu_, static_cast<UINT>(position), MF_BYPOSITION);
    }
  }
  // Deleting the first submenu's item destroyed the chain of submenus.
  MoreMenus_.clear();
  // Emptied together with the items, so the next ones are numbered from kTrayCommandBase again.
  TrayTags_.clear();
}

int TMain::TrayMenuRoom(int depth) const {
  RECT work{};
  // Without a work area the answer is over a million lines, in effect no limit.
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return 1 << 20;
  const int line = ::GetSystemMetrics(SM_CYMENUSIZE) + 1;
  // The designed items: six lines and three separators of about half a line.
  const int designed = depth == 0 ? 6 * line + 3 * (line / 2) : 0;
  // With a work area 1040 high, lines of 20 and an edge of 2, the top level loses 6 * 20 + 3 * 10
  // = 150 to the designed items and has room for (1040 - 4 - 150) / 20 = 44 lines. A submenu has
  // room for 1036 / 20 = 51.
  return (work.bottom - work.top - 2 * ::GetSystemMetrics(SM_CYEDGE) - designed) / line;
}

void TMain::AddTrayItem(const core::TTrayItem& item, int depth) {
  // MoreMenus_[0] is the submenu of depth 1, and each further one hangs at the end of the menu
  // before it. A first item at depth 2 thus creates two submenus, while one at depth 0 creates
  // none.
  while (static_cast<int>(MoreMenus_.size()) < depth) {
    HMENU above = MoreMenus_.empty() ? TrayerMenu_ : MoreMenus_.back();
    const std::wstring caption = Wide(core::WindowTexts().MenuMore);
    MENUITEMINFOW more{};
    more.cbSize = sizeof more;
    more.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
    more.hSubMenu = ::CreatePopupMenu();
    // Being tagged as something other than a designed item lets ClearTrayItems delete this entry,
    // and its submenu with it.
    more.dwItemData = core::kTrayTagSeparator;
    more.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    ::InsertMenuItemW(above, ::GetMenuItemCount(above), TRUE, &more);
    MoreMenus_.push_back(more.hSubMenu);
  }
  HMENU menu = depth == 0 ? TrayerMenu_ : MoreMenus_[static_cast<std::size_t>(depth) - 1];
  const std::wstring caption = Wide(item.Caption);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
  // The id is the base plus the index that the tag gets at the end of the method: the third item
  // has id 1002 and its tag at index 2. Separators take an id and a tag as well, which keeps the
  // two in step.
  info.wID = kTrayCommandBase + static_cast<UINT>(TrayTags_.size());
  info.dwItemData = static_cast<ULONG_PTR>(item.Tag);
  info.fType = item.Separator ? MFT_SEPARATOR : MFT_STRING;
  info.fState = item.Enabled ? MFS_ENABLED : MFS_DISABLED;
  if (!item.Separator) {
    info.fMask |= MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  }
  ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
  TrayTags_.push_back(item.Tag);
}

void TMain::TrayItemClick(int tag) {
  Session_->ChooseTrayItem(*this, tag);
}

}  // namespace orvex::viewer::win32
