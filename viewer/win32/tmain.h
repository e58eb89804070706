// The main window over the Win32 API: the top row of controls, the programme grid, the
// informer, the tray icon with its menu, and tiny mode. Handlers carry the names of the
// window's design; what they do alike with the Qt face comes from the core's session.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/core/reminder_session.h"
#include "viewer/core/viewer_session.h"
#include "viewer/win32/informer.h"

namespace orvex::viewer::win32 {

class TSearch;
class TNowNext;

class TMain final : private core::TReminderWindow {
 public:
  explicit TMain(HINSTANCE instance);
  ~TMain();
  TMain(const TMain&) = delete;
  TMain& operator=(const TMain&) = delete;

  // Start-up; false when the control file failed and the viewer must end.
  bool FormCreate();
  // Marks the window as the one a later start in the same folder finds.
  void MarkInstance(const std::wstring& key);
  // The message loop until the main window has been closed; the program's exit code.
  int Run();

  bool IsTiny() const override;
  void SetTiny(bool tiny);
  void RestoreWindow() override;
  void MinimizeToTray() override;

  HWND Handle() const { return Window_; }
  core::TViewerSession& Session() { return *Session_; }
  TInformer& Informer() { return *Informer_; }
  HWND WatchChannel() const { return WatchChannel_; }
  HFONT Font() const { return Font_; }
  core::TReminderSession& Reminders() { return *Reminders_; }

  // The search window and the "now and next" window: opened, or brought forward.
  void OpenSearch();
  void OpenNowNext();
  // A line of theirs chosen: its day and channel in the main window.
  void ChooseSearchRow(const core::TSearchRow& row);
  void ChooseNowNextRow(const core::TNowNextRow& row);

  // A box of this window, texts in 1251.
  void Box(const std::string& caption, const std::string& text, UINT icon) const;

 private:
  // The tray icon's mouse messages.
  static constexpr UINT kTrayMessage = WM_APP + 1;
  static constexpr UINT kTrayIconId = 1;
  // The longest balloon title and text the shell takes, terminator included.
  static constexpr std::size_t kBalloonTitleSize = 64;
  static constexpr std::size_t kBalloonTextSize = 256;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleNotify(const NMHDR& header, LPARAM lParam);
  void BuildForm();
  void BuildTrayMenu();
  void AddHint(HWND control, const std::string& hint);
  void ShowTrayIcon();
  void HideTrayIcon();
  void MeasureCaptionOffset();
  // Key preview: true when the key is taken.
  bool PreviewKey(const MSG& message);

  void FormDestroy();
  void FormKeyDown(WPARAM key);
  void ChannelSelectorKeyDown(WPARAM key);
  void ContentKeyDown(WPARAM key);
  void DateSelectorChange();
  void ChannelSelectorChange() override;
  void WatchChannelClick();
  void SwitchButtonClick();
  void MinimizeButtonClick();
  void AppEventsMinimize();
  void StartupTimer();
  void menuOrvexClick();
  void menuAboutClick();
  void menuSettingsClick();
  void menuQuitClick();
  void TrayerClick(LPARAM mouse);
  // The message box or dialog open over the viewer, or nullptr: tray and menu commands
  // wait until it has closed and bring it forward instead.
  HWND OpenModal() const;
  void TrayerMenuPopup();
  void ClearTrayItems() override;
  int TrayMenuRoom(int depth) const override;
  void AddTrayItem(const core::TTrayItem& item, int depth) override;
  void TrayItemClick(int tag);
  void menuSearchClick();
  void menuNowNextClick();

  // Reminders: the grid's marks, its context menu and Insert, the timer, the balloon.
  core::TDate GridDate() const override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void ShowMarks(const std::vector<core::TMark>& marks) override;
  void Notify(const core::TNotification& notification) override;
  void ShowReminderError(const std::string& caption, const std::string& text) override;
  void ContentContextMenu(LPARAM at);
  void ToggleReminder(bool series);
  void ReminderTimer();
  // Another program (orvexq) has written the reminders' file since the last look.
  void WatchRemindersFile();
  void BalloonClick();
  void InformationerTimer(bool byTimer);
  void ShowDay();
  // Drops the tray menu at a screen point and carries out the chosen item.
  void PopupTrayMenu(POINT at, UINT alignment);

  // Steps of the session's actions.
  void ShowChannels(const std::vector<core::TChannel>& channels) override;
  void SetColumnWidths() override;
  void ShowDate(const core::TDate& date) override;
  void StartInformer() override;
  int Left() const override;
  int Top() const override;
  void MoveTo(int left, int top) override;
  void ShowInformer(bool shown) override;
  int CurrentCaptionOffset() override;
  void HideWindow() override;
  void SetFrame(bool tiny, int left, int top) override;
  void EnableControls(bool dayControls, bool watch) override;
  void ShowWindow() override;

  int SelectedChannel() const override;
  void SelectChannel(int index) override;
  core::TDate SelectedDate() const;
  void SelectContentRow(int row);
  // The programme column beside the list's vertical scroll bar, if it has one.
  void FitTitleColumn();
  int ContentRowCount() const;
  // Runs a handler; a refused settings write shows its text and skips the rest.
  void Guarded(const std::function<void()>& handler);

  HINSTANCE Instance_;
  std::unique_ptr<core::TViewerSession> Session_;
  std::unique_ptr<core::TReminderSession> Reminders_;
  std::unique_ptr<TSearch> Search_;
  std::unique_ptr<TNowNext> NowNext_;
  // The notification the balloon shows, for a click on it.
  std::optional<core::TNotification> Balloon_;
  FILETIME RemindersWritten_{};
  HWND Window_ = nullptr;
  HWND DateSelector_ = nullptr;
  HWND WatchChannel_ = nullptr;
  HWND ChannelSelector_ = nullptr;
  std::unique_ptr<TInformer> Informer_;
  HWND SwitchButton_ = nullptr;
  HWND MinimizeButton_ = nullptr;
  HWND menuButton_ = nullptr;
  HWND Content_ = nullptr;
  HWND Hints_ = nullptr;
  HMENU TrayerMenu_ = nullptr;
  HFONT Font_ = nullptr;
  HFONT DateFont_ = nullptr;
  HFONT GridFont_ = nullptr;
  HICON AppIcon_ = nullptr;
  HICON SmallIcon_ = nullptr;
  HICON SwitchPicture_ = nullptr;
  HICON MinimizePicture_ = nullptr;
  HICON MenuPicture_ = nullptr;
  HIMAGELIST RowHeight_ = nullptr;  // the list's own
  UINT TaskbarCreated_ = 0;
  std::wstring InstanceMark_;
  int CaptionOffset_ = 0;
  bool TrayShown_ = false;
  bool Created_ = false;
  bool FillingDate_ = false;
  std::vector<HMENU> MoreMenus_;  // the "Ещё" submenus, each the last item of the one before
  std::vector<int> TrayTags_;     // the tag of each menu command id from kTrayCommandBase on
};

}  // namespace orvex::viewer::win32
