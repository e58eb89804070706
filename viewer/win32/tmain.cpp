#include "viewer/win32/tmain.h"

#include <commctrl.h>

#include "common/platform.h"
#include "viewer/core/errors.h"
#include "viewer/core/window_texts.h"
#include "viewer/win32/controls.h"
#include "viewer/win32/resource.h"
#include "viewer/win32/system_locale.h"
#include "viewer/win32/tsettings.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

constexpr wchar_t kClassName[] = L"OrvexvMain";
constexpr DWORD kNormalStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kTinyStyle = WS_POPUP | WS_CLIPCHILDREN;

// The menu button's menu opens once the button has finished its click.
constexpr UINT kMenuButtonMessage = WM_APP + 2;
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

constexpr int kHintDuration = 5000;
constexpr int kTimeColumn = 40;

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
  SubclassDateField(DateSelector_);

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
  SubclassGridHeading(Content_);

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
    return DrawGridCell(Content_, *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
  }
  return 0;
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
  HideTrayIcon();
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
