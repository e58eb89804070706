/*
 * Builds the main window, starts the session behind it, and carries the user's clicks, keys and
 * timer ticks to that session. The constructor makes every control while the window is still
 * hidden; FormCreate then reads the control file, shows the window and sets the timers. Most
 * handlers read the controls' state, pass it to Session_, and leave the grid to ShowDay. Created_
 * separates a started viewer from one being built or taken down, and handlers that need a started
 * session test it first. FormDestroy runs while the window is being destroyed and stores its
 * position last.
 */
#include "viewer/win32/tmain.h"

#include <commctrl.h>

#include <ctime>

#include "common/platform.h"
#include "viewer/core/errors.h"
#include "viewer/core/local_instants.h"
#include "viewer/core/window_texts.h"
#include "viewer/win32/controls.h"
#include "viewer/win32/resource.h"
#include "viewer/win32/tmain_parts.h"
#include "viewer/win32/tnow_next.h"
#include "viewer/win32/tsearch.h"
#include "viewer/win32/tsettings.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

using namespace tmain;

TMain::TMain(HINSTANCE instance) : Instance_(instance) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  // The shell broadcasts this message when the taskbar is created anew, for example after Explorer
  // restarts; the icon is lost by then and Handle shows it again.
  TaskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  BuildForm();
  BuildTrayMenu();
}

// After an ordinary close WM_NCDESTROY has already set Window_ to null. Otherwise DestroyWindow
// runs FormDestroy from here, which still finds the session and the other members alive. Fonts and
// icons go after the window because its controls and class use them until then.
TMain::~TMain() {
  if (Window_ != nullptr) ::DestroyWindow(Window_);
  if (TrayerMenu_ != nullptr) ::DestroyMenu(TrayerMenu_);
  for (HFONT font : {Font_, DateFont_, GridFont_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
  for (HICON icon : {AppIcon_, SmallIcon_, SwitchPicture_, MinimizePicture_, MenuPicture_}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

void TMain::BuildForm() {
  // The pictures come first, since the window class below takes two of them.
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
  // A system colour given as a class brush must be its index plus one, so that index 0 is not
  // taken for no brush.
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kClassName;
  ::RegisterClassExW(&type);

  const core::TWindowTexts& texts = core::WindowTexts();
  // The core gives the size of the client area, while CreateWindowExW wants the outer size with
  // caption and frame.
  const SIZE outer = NormalOuterSize(core::kClientWidth, core::kDesignedClientHeight);
  // The last argument hands this object to WindowProc, which sets Window_ at WM_NCCREATE, before
  // this call returns. The style has no WS_VISIBLE, so the window stays hidden until FormCreate
  // shows it.
  Window_ = ::CreateWindowExW(0, kClassName, Wide(texts.MainCaption).c_str(), kNormalStyle,
                              core::kDesignedLeft, core::kDesignedTop, outer.cx, outer.cy, nullptr,
                              nullptr, Instance_, this);

  Font_ = PixelFont(L"MS Sans Serif", DEFAULT_PITCH | FF_SWISS);
  DateFont_ = PixelFont(L"Courier New", FIXED_PITCH | FF_MODERN);
  GridFont_ = PixelFont(L"Courier", FIXED_PITCH | FF_MODERN);

  // The id travels in the menu parameter, as child windows require, and comes back in WM_COMMAND.
  // Each control starts with Font_; the date field and the grid are given their own fonts
  // afterwards.
  const auto child = [this](const wchar_t* type, DWORD style, const core::TPlace& place, int id) {
    HWND control =
        ::CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, place.Left, place.Top,
                          place.Width, place.Height, Window_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance_, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), FALSE);
    return control;
  };

  DateSelector_ = child(DATETIMEPICK_CLASSW, WS_TABSTOP | DTS_SHORTDATEFORMAT,
                        core::kDateSelectorPlace, kDateSelector);
  ::SendMessageW(DateSelector_, WM_SETFONT, reinterpret_cast<WPARAM>(DateFont_), FALSE);
  ::SendMessageW(DateSelector_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"dd.MM.yyyy"));
  SubclassDateField(DateSelector_);

  WatchChannel_ =
      child(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, core::kWatchChannelPlace, kWatchChannel);
  // The list is as tall as its items so that it can drop down.
  core::TPlace channels = core::kChannelSelectorPlace;
  channels.Height = 300;
  ChannelSelector_ =
      child(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, channels, kChannelSelector);
  ::SendMessageW(ChannelSelector_, CB_SETITEMHEIGHT, 0, core::kChannelItemHeight);
  const core::TPlace& informer = core::kInformerPlace;
  Informer_ = std::make_unique<TInformer>(Window_, informer.Left, informer.Top, informer.Width,
                                          informer.Height, Font_);
  // The three picture buttons have no WS_TABSTOP, so Tab passes them by. They draw nothing
  // themselves: each sends WM_DRAWITEM, where Handle picks its picture.
  SwitchButton_ = child(L"BUTTON", BS_OWNERDRAW, core::kSwitchButtonPlace, kSwitchButton);
  MinimizeButton_ = child(L"BUTTON", BS_OWNERDRAW, core::kMinimizeButtonPlace, kMinimizeButton);
  menuButton_ = child(L"BUTTON", BS_OWNERDRAW, core::kMenuButtonPlace, kMenuButton);

  Content_ = child(
      WC_LISTVIEWW,
      WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
      core::kContentPlace, kContent);
  ::SendMessageW(Content_, WM_SETFONT, reinterpret_cast<WPARAM>(GridFont_), FALSE);
  ::SendMessageW(Content_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // Rows are as high as the small images: 16 pixels. The list owns the image list and
  // destroys it with itself.
  RowHeight_ = ::ImageList_Create(1, core::kGridRowHeight, ILC_COLOR, 1, 0);
  ::SendMessageW(Content_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(RowHeight_));
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_FMT;
  column.fmt = LVCFMT_LEFT;
  column.pszText = const_cast<wchar_t*>(L" ");
  HWND header = reinterpret_cast<HWND>(::SendMessageW(Content_, LVM_GETHEADER, 0, 0));
  for (int i = 0; i < 2; ++i) {
    // Only a provisional width; SetColumnWidths and FitTitleColumn set the real ones.
    column.cx = 100;
    ::SendMessageW(Content_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    HDITEMW heading{};
    heading.mask = HDI_FORMAT;
    heading.fmt = HDF_OWNERDRAW | HDF_LEFT;
    ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&heading));
  }
  // An owner-drawn header sends WM_DRAWITEM to its parent, which is the list and not this window,
  // so the drawing has to be caught at the list.
  SubclassGridHeading(Content_);

  Hints_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window_,
                             nullptr, Instance_, nullptr);
  ::SendMessageW(Hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, core::kHintDuration);
  AddHint(DateSelector_, texts.DateHint);
  AddHint(WatchChannel_, texts.WatchHint);
  AddHint(ChannelSelector_, texts.ChannelHint);
  AddHint(Informer_->Handle(), texts.InformerHint);
  AddHint(SwitchButton_, texts.SwitchHint);
  AddHint(MinimizeButton_, texts.MinimizeHint);
  AddHint(menuButton_, texts.MenuHint);
}

// TTF_IDISHWND makes uId the control's handle instead of a number, and TTF_SUBCLASS lets the
// tooltip watch the control's mouse messages itself, so the message loop relays nothing. Hints_
// must exist before the first call.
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

// On failure Created_ stays false, so the later teardown stores no window position. The order
// matters: the session must exist before the control file is read, and Reminders_ before
// StartWindow, because ShowDay adds reminder marks only when Reminders_ is set.
bool TMain::FormCreate() {
  const std::string ini = platform::FullPath("orvexv.ini");
  Session_ = std::make_unique<core::TViewerSession>(
      ini,
      // The instant too: the hour that autumn repeats is told apart by it alone.
      [] { return core::NowAt(std::time(nullptr)); },
      [this](const std::string& caption, const std::string& text) {
        Box(caption, text, MB_ICONERROR);
      },
      core::SystemLocale());
  MeasureCaptionOffset();

  std::string error;
  if (!Session_->ReadControlFile(error)) {
    Box(core::ErrorCaption(), error, MB_ICONERROR);
    return false;
  }
  Created_ = true;
  Reminders_ = std::make_unique<core::TReminderSession>(*Session_);
  Session_->StartWindow(*this);
  ShowTrayIcon();
  ::ShowWindow(Window_, SW_SHOW);
  ::UpdateWindow(Window_);
  // Only the message loop after start-up sees the first tick.
  ::SetTimer(Window_, kStartupTimer, core::kStartupInterval, nullptr);
  ::SetTimer(Window_, kReminderTimer, core::kReminderCheckMs, nullptr);
  return true;
}

// The key is kept because the property must be removed under the same name at WM_NCDESTROY. The
// value 1 only has to differ from null, which GetPropW returns for a missing property.
void TMain::MarkInstance(const std::wstring& key) {
  InstanceMark_ = key;
  ::SetPropW(Window_, InstanceMark_.c_str(), reinterpret_cast<HANDLE>(1));
}

// The combo box does not sort, so an item's index equals the channel's index in the session;
// SelectedChannel and Session_->Channel rely on this. Items are appended without clearing the
// list, so it should be empty before the call.
void TMain::ShowChannels(const std::vector<core::TChannel>& channels) {
  for (const core::TChannel& channel : channels) {
    ::SendMessageW(ChannelSelector_, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(channel.Title).c_str()));
  }
}

void TMain::StartInformer() {
  ::SetTimer(Window_, kInformerTimer, core::kInformerInterval, nullptr);
}

void TMain::ShowInformer(bool shown) {
  ::ShowWindow(Informer_->Handle(), shown ? SW_SHOW : SW_HIDE);
}

// A hidden window is not made the owner, as when the control file fails before the window was ever
// shown; the box then stands alone.
void TMain::Box(const std::string& caption, const std::string& text, UINT icon) const {
  HWND owner = Window_ != nullptr && ::IsWindowVisible(Window_) ? Window_ : nullptr;
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

// Only TSettingsWriteError stops here; other exceptions pass on to the caller.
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

// Called at WM_DESTROY, when the window and its controls still exist, so the position can still be
// read. The timers stop first and the two extra windows close before the session is used for the
// last time. The tray icon is removed even when start-up failed, hence before the test of
// Created_.
void TMain::FormDestroy() {
  ::KillTimer(Window_, kInformerTimer);
  ::KillTimer(Window_, kStartupTimer);
  ::KillTimer(Window_, kReminderTimer);
  Search_.reset();
  NowNext_.reset();
  HideTrayIcon();
  if (!Created_) return;
  Guarded([&] { Session_->StoreWindowPosition(*this); });
  Created_ = false;
}

void TMain::FormKeyDown(WPARAM key) {
  if (key == VK_ESCAPE) MinimizeToTray();
}

// BM_SETCHECK sends no BN_CLICKED, so the click handler is called by hand to store the new state.
void TMain::ChannelSelectorKeyDown(WPARAM key) {
  if (key != VK_SPACE || !Session_->SpaceTogglesWatch(IsTiny())) return;
  const bool checked = ::SendMessageW(WatchChannel_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  ::SendMessageW(WatchChannel_, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
  WatchChannelClick();
}

// Rows count from 1 here, as the heading is row 0. With 10 programmes ContentRowCount gives 11, so
// End selects row 10, the last one.
void TMain::ContentKeyDown(WPARAM key) {
  if (key == VK_HOME) SelectContentRow(1);
  if (key == VK_END) SelectContentRow(ContentRowCount() - 1);
  if (key == VK_INSERT) ToggleReminder(false);
}

void TMain::DateSelectorChange() {
  ShowDay();
}

// The check box follows the newly chosen channel. Setting it by message raises no click, so
// nothing is written to the settings.
void TMain::ChannelSelectorChange() {
  ShowDay();
  const int channel = SelectedChannel();
  if (channel >= 0) {
    ::SendMessageW(WatchChannel_, BM_SETCHECK,
                   Session_->Channel(channel).Watched ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // In tiny mode the running line belongs to the previous channel. Making the informer inactive
  // first lets InformationerTimer past its test, so the new line starts at once instead of at the
  // next tick.
  if (IsTiny()) {
    Informer_->SetActive(false);
    InformationerTimer(false);
  }
}

// The automatic check box has already changed when its click arrives, so the state read here is
// the new one.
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

// Killing the timer first makes this a single tick, even if StartupTick takes long or opens a box.
void TMain::StartupTimer() {
  ::KillTimer(Window_, kStartupTimer);
  if (!Created_) return;
  Session_->StartupTick(*this);
  // A reminder missed while the viewer was not running, its programme still on.
  ReminderTimer();
}

void TMain::menuOrvexClick() {
  RestoreWindow();
}

void TMain::menuAboutClick() {
  const core::TWindowTexts& texts = core::WindowTexts();
  Box(texts.AboutCaption, texts.AboutText, MB_ICONINFORMATION);
}

// The settings are saved only when the dialog reports acceptance, and a refused write shows its
// box through Guarded.
void TMain::menuSettingsClick() {
  RestoreWindow();
  TSettings dialog(*this);
  if (dialog.ShowModal()) Guarded([&] { dialog.SaveSettings(); });
}

// Quitting takes the same way as the close button: WM_CLOSE destroys the window, FormDestroy
// stores its position, and the quit message ends Run.
void TMain::menuQuitClick() {
  ::SendMessageW(Window_, WM_CLOSE, 0, 0);
}

// The reminders' file is looked at before the early return, so a timer tick checks it even while a
// line is still running. An active informer keeps its line to the end, and a negative channel
// means there is nothing to show.
void TMain::InformationerTimer(bool byTimer) {
  if (byTimer && Created_) WatchRemindersFile();
  if (Informer_->Active() || !Created_) return;
  const int channel = Session_->InformerChannel(SelectedChannel(), byTimer, IsTiny());
  if (channel < 0) return;
  Informer_->SetLine(Session_->InformerLine(channel));
  Informer_->SetActive(true);
}

}  // namespace orvex::viewer::win32
