#include "tmain.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "codepage.h"
#include "errors.h"
#include "platform.h"
#include "resource.h"
#include "system_locale.h"
#include "tsettings.h"
#include "wide_text.h"
#include "window_texts.h"

namespace orvex::viewer::win32 {

namespace {

constexpr wchar_t kClassName[] = L"OrvexvMain";
constexpr DWORD kNormalStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kTinyStyle = WS_POPUP | WS_CLIPCHILDREN;

constexpr UINT kTrayMessage = WM_APP + 1;
// The menu button's menu opens once the button has finished its click.
constexpr UINT kMenuButtonMessage = WM_APP + 2;
constexpr UINT kTrayIconId = 1;
constexpr UINT_PTR kInformerTimer = 1;
constexpr UINT_PTR kStartupTimer = 2;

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

// Command ids of the tray menu's designed items; built items follow from the base on.
enum : UINT {
  kMenuOrvex = 1,
  kMenuDiv1,
  kMenuAbout,
  kMenuSettings,
  kMenuDiv3,
  kMenuQuit,
  kMenuDiv2,
  kTrayCommandBase = 1000,
};

constexpr int kHintDuration = 5000;
constexpr int kTimeColumn = 40;

HFONT PixelFont(const wchar_t* family, int pitch) {
  // A Cyrillic face whatever the system's code page: the texts are shown through the
  // wide API.
  return ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, family);
}

// A PNG of the Qt viewer, compiled in as data, as an icon of the given size.
HICON Picture(HINSTANCE instance, int id, int size) {
  HRSRC resource = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = ::LoadResource(instance, resource);
  auto* bytes = static_cast<BYTE*>(::LockResource(loaded));
  if (bytes == nullptr) return nullptr;
  return ::CreateIconFromResourceEx(bytes, ::SizeofResource(instance, resource), TRUE, 0x00030000,
                                    size, size, LR_DEFAULTCOLOR);
}

RECT OuterRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// The outer size of a normal window around a client area.
SIZE NormalOuterSize(int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&rect, kNormalStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Saturdays and Sundays of a month as the calendar's bold days: bit d - 1 for day d.
MONTHDAYSTATE Weekends(int year, int month) {
  MONTHDAYSTATE days = 0;
  for (int day = 1; day <= 31 && core::IsValidDate({year, month, day}); ++day) {
    if (core::DayOfWeek({year, month, day}) >= 6) days |= 1u << (day - 1);
  }
  return days;
}

// Weekend marks for `count` months from the given one on.
void FillWeekends(const SYSTEMTIME& first, int count, MONTHDAYSTATE* states) {
  int year = first.wYear;
  int month = first.wMonth;
  for (int i = 0; i < count; ++i) {
    states[i] = Weekends(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
}

// The dropped calendar marks the weekends of the months it shows.
void MarkWeekends(HWND calendar) {
  if (calendar == nullptr) return;
  ::SetWindowLongW(calendar, GWL_STYLE, ::GetWindowLongW(calendar, GWL_STYLE) | MCS_DAYSTATE);
  SYSTEMTIME range[2] = {};
  const int count = static_cast<int>(
      ::SendMessageW(calendar, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
  if (count <= 0 || count > 12) return;
  MONTHDAYSTATE states[12] = {};
  FillWeekends(range[0], count, states);
  ::SendMessageW(calendar, MCM_SETDAYSTATE, count, reinterpret_cast<LPARAM>(states));
  ::InvalidateRect(calendar, nullptr, TRUE);
}

// The date field: chosen in the calendar only; typing, stepping and the wheel are refused.
// Its calendar asks it for the weekend marks of the months it turns to.
LRESULT CALLBACK DateFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_NOTIFY) {
    auto* request = reinterpret_cast<NMDAYSTATE*>(lParam);
    if (request->nmhdr.code == MCN_GETDAYSTATE) {
      FillWeekends(request->stStart, request->cDayState, request->prgDayState);
      return 0;
    }
  }
  if (message == WM_CHAR || message == WM_MOUSEWHEEL) return 0;
  if (message == WM_KEYDOWN && wParam != VK_TAB && wParam != VK_ESCAPE && wParam != VK_F4) {
    return 0;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// The grid's heading cells, drawn with the same narrow margin as its cells.
LRESULT CALLBACK ContentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
  if (message == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item.CtlType == ODT_HEADER) {
      wchar_t text[1024] = {};
      HDITEMW heading{};
      heading.mask = HDI_TEXT;
      heading.pszText = text;
      heading.cchTextMax = 1024;
      ::SendMessageW(item.hwndItem, HDM_GETITEMW, item.itemID, reinterpret_cast<LPARAM>(&heading));
      RECT rect = item.rcItem;
      ::FillRect(item.hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
      ::DrawEdge(item.hDC, &rect, BDR_RAISEDINNER, BF_RECT);
      rect.left += 2;
      ::SetBkMode(item.hDC, TRANSPARENT);
      ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
      ::DrawTextW(item.hDC, text, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      return TRUE;
    }
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

ULONG_PTR ItemTag(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return 0;
  return info.dwItemData;
}

}  // namespace

TMain::TMain(HINSTANCE instance) : Instance_(instance) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  TaskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  BuildForm();
  BuildTrayMenu();
}

TMain::~TMain() {
  if (Window_ != nullptr) ::DestroyWindow(Window_);
  if (TrayerMenu_ != nullptr) ::DestroyMenu(TrayerMenu_);
  for (HFONT font : {Font_, DateFont_, GridFont_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
  for (HICON icon : {AppIcon_, SmallIcon_, SwitchPicture_, MinimizePicture_, MenuPicture_}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
  if (RowHeight_ != nullptr) ::ImageList_Destroy(RowHeight_);
}

void TMain::BuildForm() {
  AppIcon_ = Picture(Instance_, IDP_ORVEXV, ::GetSystemMetrics(SM_CXICON));
  SmallIcon_ = Picture(Instance_, IDP_ORVEXV, ::GetSystemMetrics(SM_CXSMICON));
  SwitchPicture_ = Picture(Instance_, IDP_SWITCH, 16);
  MinimizePicture_ = Picture(Instance_, IDP_MINIMIZE, 16);
  MenuPicture_ = Picture(Instance_, IDP_MENU, 16);

  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = Instance_;
  type.hIcon = AppIcon_;
  type.hIconSm = SmallIcon_;
  type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kClassName;
  ::RegisterClassExW(&type);

  const core::TWindowTexts& texts = core::WindowTexts();
  const SIZE outer = NormalOuterSize(core::kClientWidth, core::kDesignedClientHeight);
  Window_ = ::CreateWindowExW(0, kClassName, Wide(texts.MainCaption).c_str(), kNormalStyle,
                              core::kDesignedLeft, core::kDesignedTop, outer.cx, outer.cy, nullptr,
                              nullptr, Instance_, this);

  Font_ = PixelFont(L"MS Sans Serif", DEFAULT_PITCH | FF_SWISS);
  DateFont_ = PixelFont(L"Courier New", FIXED_PITCH | FF_MODERN);
  GridFont_ = PixelFont(L"Courier", FIXED_PITCH | FF_MODERN);

  const auto child = [this](const wchar_t* type, DWORD style, int x, int y, int w, int h, int id,
                            DWORD extended = 0) {
    HWND control =
        ::CreateWindowExW(extended, type, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, Window_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance_, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), FALSE);
    return control;
  };

  DateSelector_ =
      child(DATETIMEPICK_CLASSW, WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 99, 21, kDateSelector);
  ::SendMessageW(DateSelector_, WM_SETFONT, reinterpret_cast<WPARAM>(DateFont_), FALSE);
  ::SendMessageW(DateSelector_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"dd.MM.yyyy"));
  ::SetWindowSubclass(DateSelector_, DateFieldProc, 1, 0);

  WatchChannel_ = child(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 113, 12, 15, 17, kWatchChannel);
  // The list is as tall as its items so that it can drop down.
  ChannelSelector_ = child(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 130, 10, 151,
                           300, kChannelSelector);
  ::SendMessageW(ChannelSelector_, CB_SETITEMHEIGHT, 0, 13);
  Informer_ = std::make_unique<TInformer>(Window_, 280, 10, 190, 21, Font_);
  SwitchButton_ = child(L"BUTTON", BS_OWNERDRAW, 470, 10, 41, 21, kSwitchButton);
  MinimizeButton_ = child(L"BUTTON", BS_OWNERDRAW, 510, 10, 41, 21, kMinimizeButton);
  menuButton_ = child(L"BUTTON", BS_OWNERDRAW, 550, 10, 31, 21, kMenuButton);

  Content_ = child(
      WC_LISTVIEWW,
      WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
      10, 40, 571, 301, kContent);
  ::SendMessageW(Content_, WM_SETFONT, reinterpret_cast<WPARAM>(GridFont_), FALSE);
  ::SendMessageW(Content_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Rows are as high as the small images: 16 pixels.
  RowHeight_ = ::ImageList_Create(1, 16, ILC_COLOR, 1, 0);
  ::SendMessageW(Content_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(RowHeight_));
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_FMT;
  column.fmt = LVCFMT_LEFT;
  column.pszText = const_cast<wchar_t*>(L" ");
  HWND header = reinterpret_cast<HWND>(::SendMessageW(Content_, LVM_GETHEADER, 0, 0));
  for (int i = 0; i < 2; ++i) {
    column.cx = 100;
    ::SendMessageW(Content_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    HDITEMW heading{};
    heading.mask = HDI_FORMAT;
    heading.fmt = HDF_OWNERDRAW | HDF_LEFT;
    ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&heading));
  }
  ::SetWindowSubclass(Content_, ContentProc, 1, 0);

  Hints_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window_,
                             nullptr, Instance_, nullptr);
  ::SendMessageW(Hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kHintDuration);
  AddHint(DateSelector_, texts.DateHint);
  AddHint(WatchChannel_, texts.WatchHint);
  AddHint(ChannelSelector_, texts.ChannelHint);
  AddHint(Informer_->Handle(), texts.InformerHint);
  AddHint(SwitchButton_, texts.SwitchHint);
  AddHint(MinimizeButton_, texts.MinimizeHint);
  AddHint(menuButton_, texts.MenuHint);
}

void TMain::AddHint(HWND control, const std::string& hint) {
  const std::wstring text = Wide(hint);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(Hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TMain::BuildTrayMenu() {
  const core::TWindowTexts& texts = core::WindowTexts();
  TrayerMenu_ = ::CreatePopupMenu();
  const auto add = [this](UINT id, const std::string* caption) {
    const std::wstring text = caption != nullptr ? Wide(*caption) : std::wstring();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA;
    info.wID = id;
    info.dwItemData = core::kTrayTagDesigned;
    info.fType = caption == nullptr ? MFT_SEPARATOR : MFT_STRING;
    if (caption != nullptr) {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    }
    ::InsertMenuItemW(TrayerMenu_, ::GetMenuItemCount(TrayerMenu_), TRUE, &info);
  };
  add(kMenuOrvex, &texts.MenuOrvex);
  add(kMenuDiv1, nullptr);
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
  TrayShown_ = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
}

bool TMain::FormCreate() {
  const std::string ini = platform::FullPath("orvexv.ini");
  Session_ = std::make_unique<core::TViewerSession>(
      ini,
      [] {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        return core::TNow{{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute};
      },
      [this](const std::string& caption, const std::string& text) {
        Box(caption, text, MB_ICONERROR);
      },
      std::make_unique<TSystemLocale>());
  MeasureCaptionOffset();

  std::string error;
  if (!Session_->ReadControlFile(error)) {
    Box(core::ErrorCaption(), error, MB_ICONERROR);
    return false;
  }
  Created_ = true;
  Session_->StartWindow(*this);
  ShowTrayIcon();
  ::ShowWindow(Window_, SW_SHOW);
  ::UpdateWindow(Window_);
  // Only the message loop after start-up sees the first tick.
  ::SetTimer(Window_, kStartupTimer, core::kStartupInterval, nullptr);
  return true;
}

void TMain::ShowChannels(const std::vector<core::TChannel>& channels) {
  for (const core::TChannel& channel : channels) {
    ::SendMessageW(ChannelSelector_, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(channel.Title).c_str()));
  }
}

void TMain::SetColumnWidths() {
  RECT content{};
  ::GetWindowRect(Content_, &content);
  ::SendMessageW(Content_, LVM_SETCOLUMNWIDTH, 0, kTimeColumn);
  ::SendMessageW(Content_, LVM_SETCOLUMNWIDTH, 1, (content.right - content.left) - kTimeColumn - 6);
}

void TMain::StartInformer() {
  ::SetTimer(Window_, kInformerTimer, core::kInformerInterval, nullptr);
}

int TMain::Left() const {
  return OuterRect(Window_).left;
}

int TMain::Top() const {
  return OuterRect(Window_).top;
}

void TMain::MoveTo(int left, int top) {
  ::SetWindowPos(Window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMain::ShowInformer(bool shown) {
  ::ShowWindow(Informer_->Handle(), shown ? SW_SHOW : SW_HIDE);
}

void TMain::MeasureCaptionOffset() {
  RECT outer = OuterRect(Window_);
  RECT client{};
  ::GetClientRect(Window_, &client);
  CaptionOffset_ =
      (outer.bottom - outer.top) - (client.bottom - client.top) - ::GetSystemMetrics(SM_CYFRAME);
}

int TMain::Run() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreviewKey(message)) continue;
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) {
      if (::IsDialogMessageW(Window_, &message)) continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool TMain::PreviewKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !Created_) return false;
  if (message.hwnd != Window_ && !::IsChild(Window_, message.hwnd)) return false;
  FormKeyDown(message.wParam);
  if (message.hwnd == ChannelSelector_) ChannelSelectorKeyDown(message.wParam);
  if (message.hwnd == Content_) {
    ContentKeyDown(message.wParam);
    // The list's own Home and End would move the focus row again.
    return message.wParam == VK_HOME || message.wParam == VK_END;
  }
  return false;
}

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

LRESULT TMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kChannelSelector && code == CBN_SELCHANGE) ChannelSelectorChange();
      if (id == kWatchChannel && code == BN_CLICKED) WatchChannelClick();
      if (id == kSwitchButton && code == BN_CLICKED) SwitchButtonClick();
      if (id == kMinimizeButton && code == BN_CLICKED) MinimizeButtonClick();
      if (id == kMenuButton && code == BN_CLICKED)
        ::PostMessageW(Window_, kMenuButtonMessage, 0, 0);
      return 0;
    }
    case kMenuButtonMessage: {
      RECT button{};
      ::GetWindowRect(menuButton_, &button);
      PopupTrayMenu({button.right, button.top}, TPM_LEFTALIGN | TPM_TOPALIGN);
      return 0;
    }
    case WM_NOTIFY:
      return Notify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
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
    case WM_NCDESTROY: {
      HWND window = Window_;
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      Window_ = nullptr;
      return ::DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      if (message == TaskbarCreated_ && TaskbarCreated_ != 0) ShowTrayIcon();
      break;
  }
  return ::DefWindowProcW(Window_, message, wParam, lParam);
}

LRESULT TMain::Notify(const NMHDR& header, LPARAM lParam) {
  if (header.hwndFrom == DateSelector_ && header.code == DTN_DATETIMECHANGE) {
    if (!FillingDate_) DateSelectorChange();
    return 0;
  }
  if (header.hwndFrom == DateSelector_ && header.code == DTN_DROPDOWN) {
    MarkWeekends(reinterpret_cast<HWND>(::SendMessageW(DateSelector_, DTM_GETMONTHCAL, 0, 0)));
    return 0;
  }
  if (header.hwndFrom == Content_ && header.code == NM_CUSTOMDRAW) {
    return DrawContent(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
  }
  return 0;
}

void TMain::DrawButton(const DRAWITEMSTRUCT& item) const {
  // A flat button: its picture, and an edge only while the mouse presses it.
  RECT rect = item.rcItem;
  ::FillRect(item.hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  if (pressed) ::DrawEdge(item.hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
  HICON picture = item.hwndItem == SwitchButton_     ? SwitchPicture_
                  : item.hwndItem == MinimizeButton_ ? MinimizePicture_
                                                     : MenuPicture_;
  const int offset = pressed ? 1 : 0;
  ::DrawIconEx(item.hDC, (rect.right - rect.left - 16) / 2 + offset,
               (rect.bottom - rect.top - 16) / 2 + offset, picture, 16, 16, 0, nullptr, DI_NORMAL);
}

LRESULT TMain::DrawContent(NMLVCUSTOMDRAW& draw) const {
  // Cells drawn as the designed grid draws them: a narrow margin, the time column in the
  // colours of a fixed column, and of a selected row only the programme cell marked.
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  const int column = draw.iSubItem;
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  ::SendMessageW(Content_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  if (column == 0) {
    cell.right = cell.left + static_cast<int>(::SendMessageW(Content_, LVM_GETCOLUMNWIDTH, 0, 0));
  }
  const bool selected =
      (::SendMessageW(Content_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const int background = column == 0 ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int foreground = column == 0 ? COLOR_BTNTEXT
                         : selected  ? COLOR_HIGHLIGHTTEXT
                                     : COLOR_WINDOWTEXT;
  RECT inside = cell;
  --inside.right;  // the grid lines stay
  --inside.bottom;
  ::FillRect(draw.nmcd.hdc, &inside, ::GetSysColorBrush(background));
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 1024;
  ::SendMessageW(Content_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  inside.left += 2;
  ::SetBkMode(draw.nmcd.hdc, TRANSPARENT);
  ::SetTextColor(draw.nmcd.hdc, ::GetSysColor(foreground));
  ::DrawTextW(draw.nmcd.hdc, text, -1, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return CDRF_SKIPDEFAULT;
}

void TMain::Box(const std::string& caption, const std::string& text, UINT icon) const {
  HWND owner = Window_ != nullptr && ::IsWindowVisible(Window_) ? Window_ : nullptr;
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

void TMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const core::TSettingsWriteError& error) {
    // The text carries the file's path as the system names it.
    HWND owner = Window_ != nullptr && ::IsWindowVisible(Window_) ? Window_ : nullptr;
    ::MessageBoxW(owner, WideFromAnsi(error.what()).c_str(),
                  Wide(core::WindowTexts().MainCaption).c_str(), MB_OK | MB_ICONERROR);
  }
}

void TMain::FormDestroy() {
  ::KillTimer(Window_, kInformerTimer);
  ::KillTimer(Window_, kStartupTimer);
  if (TrayShown_) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = Window_;
    icon.uID = kTrayIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
    TrayShown_ = false;
  }
  if (!Created_) return;
  const RECT outer = OuterRect(Window_);
  Guarded([&] { Session_->StorePosition(outer.top, outer.left); });
  Created_ = false;
}

bool TMain::IsTiny() const {
  return (::GetWindowLongW(Window_, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
}

void TMain::SetTiny(bool tiny) {
  if (tiny == IsTiny()) return;
  const RECT outer = OuterRect(Window_);
  const int width = outer.right - outer.left;
  ::ShowWindow(Window_, SW_HIDE);
  const int channel = SelectedChannel();
  const DWORD visible = ::GetWindowLongW(Window_, GWL_STYLE) & WS_VISIBLE;
  if (tiny) {
    ::SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>(kTinyStyle | visible));
    ::SetWindowPos(Window_, nullptr, outer.left, outer.top + CaptionOffset_, width,
                   core::kTinyClientHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::ShowWindow(Informer_->Handle(), SW_SHOW);
  } else {
    ::SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>(kNormalStyle | visible));
    const SIZE size = NormalOuterSize(core::kClientWidth, core::kNormalClientHeight);
    ::SetWindowPos(Window_, nullptr, outer.left, outer.top - CaptionOffset_, width, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ShowInformer(Session_->InformerShown());
  }
  ::EnableWindow(Content_, !tiny);
  ::EnableWindow(DateSelector_, !tiny);
  ::EnableWindow(WatchChannel_, Session_->WatchChannelEnabled(tiny));
  SelectChannel(channel);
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

void TMain::FormKeyDown(WPARAM key) {
  if (key == VK_ESCAPE) MinimizeToTray();
}

void TMain::ChannelSelectorKeyDown(WPARAM key) {
  if (key != VK_SPACE || !Session_->SpaceTogglesWatch(IsTiny())) return;
  const bool checked = ::SendMessageW(WatchChannel_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  ::SendMessageW(WatchChannel_, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
  WatchChannelClick();
}

void TMain::ContentKeyDown(WPARAM key) {
  if (key == VK_HOME) SelectContentRow(1);
  if (key == VK_END) SelectContentRow(ContentRowCount() - 1);
}

void TMain::DateSelectorChange() {
  ShowDay();
}

void TMain::ChannelSelectorChange() {
  ShowDay();
  const int channel = SelectedChannel();
  if (channel >= 0) {
    ::SendMessageW(WatchChannel_, BM_SETCHECK,
                   Session_->Channel(channel).Watched ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (IsTiny()) {
    Informer_->SetActive(false);
    InformationerTimer(false);
  }
}

void TMain::WatchChannelClick() {
  const int channel = SelectedChannel();
  if (channel < 0 || !Created_) return;
  const bool checked = ::SendMessageW(WatchChannel_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  Guarded([&] { Session_->SetWatched(channel, checked); });
}

void TMain::SwitchButtonClick() {
  SetTiny(!IsTiny());
}

void TMain::MinimizeButtonClick() {
  MinimizeToTray();
}

void TMain::StartupTimer() {
  ::KillTimer(Window_, kStartupTimer);
  if (Created_ && Session_->StartMinimized()) MinimizeToTray();
}

void TMain::menuOrvexClick() {
  RestoreWindow();
}

void TMain::menuAboutClick() {
  const core::TWindowTexts& texts = core::WindowTexts();
  Box(texts.AboutCaption, texts.AboutText, MB_ICONINFORMATION);
}

void TMain::menuSettingsClick() {
  RestoreWindow();
  TSettings dialog(*this);
  if (dialog.ShowModal()) Guarded([&] { dialog.SaveSettings(); });
}

void TMain::menuQuitClick() {
  ::SendMessageW(Window_, WM_CLOSE, 0, 0);
}

void TMain::TrayerClick(LPARAM mouse) {
  switch (LOWORD(mouse)) {
    case WM_LBUTTONUP:
      RestoreWindow();
      break;
    case WM_LBUTTONDBLCLK:
      menuOrvexClick();  // the menu's default item
      break;
    case WM_RBUTTONUP: {
      POINT at{};
      ::GetCursorPos(&at);
      PopupTrayMenu(at, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN);
      break;
    }
    default:
      break;
  }
}

void TMain::PopupTrayMenu(POINT at, UINT alignment) {
  TrayerMenuPopup();
  // The menu closes when the user clicks elsewhere only while the window is in front.
  ::SetForegroundWindow(Window_);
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
    case kMenuQuit:
      menuQuitClick();
      return;
    default:
      if (chosen >= kTrayCommandBase && chosen - kTrayCommandBase < TrayTags_.size()) {
        TrayItemClick(TrayTags_[chosen - kTrayCommandBase]);
      }
      return;
  }
}

void TMain::TrayerMenuPopup() {
  for (int position = 0; position < ::GetMenuItemCount(TrayerMenu_);) {
    if (ItemTag(TrayerMenu_, position) < 1) {
      ++position;
    } else {
      ::DeleteMenu(TrayerMenu_, static_cast<UINT>(position), MF_BYPOSITION);
    }
  }
  TrayTags_.clear();
  for (const core::TTrayItem& item : Session_->TrayItems()) AddTrayItem(item);
}

void TMain::AddTrayItem(const core::TTrayItem& item) {
  const std::wstring caption = Wide(item.Caption);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
  info.wID = kTrayCommandBase + static_cast<UINT>(TrayTags_.size());
  info.dwItemData = static_cast<ULONG_PTR>(item.Tag);
  info.fType = item.Separator ? MFT_SEPARATOR : MFT_STRING;
  info.fState = item.Enabled ? MFS_ENABLED : MFS_DISABLED;
  if (!item.Separator) {
    info.fMask |= MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
  }
  ::InsertMenuItemW(TrayerMenu_, ::GetMenuItemCount(TrayerMenu_), TRUE, &info);
  TrayTags_.push_back(item.Tag);
}

void TMain::TrayItemClick(int tag) {
  if (tag == core::kTrayTagDesigned || tag == core::kTrayTagSeparator) return;
  ShowDate(Session_->Now().Date);
  SelectChannel(tag - 1);
  ChannelSelectorChange();
  SetTiny(false);
  RestoreWindow();
}

void TMain::InformationerTimer(bool byTimer) {
  if (Informer_->Active() || !Created_) return;
  const int channel = Session_->InformerChannel(SelectedChannel(), byTimer, IsTiny());
  if (channel < 0) return;
  Informer_->SetLine(Session_->InformerLine(channel));
  Informer_->SetActive(true);
}

void TMain::ShowDay() {
  const int channel = SelectedChannel();
  if (channel < 0 || !Session_) return;
  const core::TDayGrid grid = Session_->DayGrid(channel, SelectedDate());
  ::SendMessageW(Content_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(Content_, LVM_DELETEALLITEMS, 0, 0);
  const std::wstring headings[2] = {Wide(grid.TimeHeading), Wide(grid.TitleHeading)};
  HWND header = reinterpret_cast<HWND>(::SendMessageW(Content_, LVM_GETHEADER, 0, 0));
  for (int i = 0; i < 2; ++i) {
    HDITEMW heading{};
    heading.mask = HDI_TEXT | HDI_FORMAT;
    heading.fmt = HDF_OWNERDRAW | HDF_LEFT;
    heading.pszText = const_cast<wchar_t*>(headings[i].c_str());
    ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&heading));
  }
  for (std::size_t row = 0; row < grid.Rows.size(); ++row) {
    const std::wstring time = Wide(grid.Rows[row].Time);
    const std::wstring title = Wide(grid.Rows[row].Title);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(row);
    item.iImage = I_IMAGENONE;
    item.pszText = const_cast<wchar_t*>(time.c_str());
    ::SendMessageW(Content_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.mask = LVIF_TEXT;
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(title.c_str());
    ::SendMessageW(Content_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  }
  ::SendMessageW(Content_, WM_SETREDRAW, TRUE, 0);
  SelectContentRow(core::TViewerSession::RowToSelect(grid.SelectRow, ContentRowCount()));
  ::InvalidateRect(Content_, nullptr, TRUE);
}

int TMain::ContentRowCount() const {
  return static_cast<int>(::SendMessageW(Content_, LVM_GETITEMCOUNT, 0, 0)) + 1;
}

void TMain::SelectContentRow(int row) {
  if (row < 1 || row >= ContentRowCount()) return;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(Content_, LVM_SETITEMSTATE, row - 1, reinterpret_cast<LPARAM>(&state));
  ::SendMessageW(Content_, LVM_ENSUREVISIBLE, row - 1, FALSE);
}

int TMain::SelectedChannel() const {
  const LRESULT index = ::SendMessageW(ChannelSelector_, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TMain::SelectChannel(int index) {
  ::SendMessageW(ChannelSelector_, CB_SETCURSEL, index, 0);
}

core::TDate TMain::SelectedDate() const {
  SYSTEMTIME date{};
  if (::SendMessageW(DateSelector_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) !=
      GDT_VALID) {
    return Session_->Now().Date;  // an empty or invalid date counts as today
  }
  return {date.wYear, date.wMonth, date.wDay};
}

void TMain::ShowDate(const core::TDate& date) {
  SYSTEMTIME day{};
  day.wYear = static_cast<WORD>(date.Year);
  day.wMonth = static_cast<WORD>(date.Month);
  day.wDay = static_cast<WORD>(date.Day);
  FillingDate_ = true;
  ::SendMessageW(DateSelector_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  FillingDate_ = false;
}

}  // namespace orvex::viewer::win32
