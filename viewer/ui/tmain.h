// The main window: the top row of controls, the programme grid, the tray icon and its
// menu, the informer and the tiny mode. The tray's handlers are defined in
// tmain_tray.cpp, the informer's in tmain_informer.cpp.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QMargins>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "viewer/core/reminder_session.h"
#include "viewer/ui/date_field.h"
#include "viewer/ui/informer_panel.h"
#include "viewer/ui/notifier.h"
#include "viewer/ui/start_warmup.h"
#include "viewer/ui/tsearch.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

// Items of one fixed height in a list, whatever the style would give them.
class TFixedItemHeight : public QStyledItemDelegate {
 public:
  TFixedItemHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int height_;
};

class TMain : public QWidget, private core::TReminderWindow {
  Q_OBJECT

 public:
  struct TOptions {
    // "now" for the date selector, the grid and the informer; the system clock when empty.
    std::function<QDateTime()> Clock;
    // Whether a notification area exists; QSystemTrayIcon's answer when empty.
    std::function<bool()> TrayAvailable;
  };

  explicit TMain(TOptions options = {});
  ~TMain() override;

  // The font families of the window's design, with their stand-ins' order: the window's,
  // the date selector's and the grid's.
  static std::vector<TFontRequest> DesignedFonts();
  // The pictures the window shows from its start: its icon first, then its buttons'.
  static QStringList StartPictures();

  // Start-up; false when the control file failed and the viewer must end. askControlFile,
  // the per-user start: a failed control file opens the settings dialog for its path
  // instead, until one reads or the dialog is cancelled, and a relative TARGET lies beside
  // the control file.
  bool FormCreate(bool askControlFile = false);

  bool IsTiny() const override;
  void SetTiny(bool tiny);
  void RestoreWindow() override;
  void MinimizeToTray() override;

  int CaptionOffset() const { return normalFrame_.top(); }
  // The window's outer top-left, as Top and Left are stored.
  QPoint OuterPos() const;
  core::TViewerSession& Session() { return *session_; }
  bool TrayAvailable() const;

  // Grid rows as the user sees them: 0 is the heading, 1 the first programme.
  int ContentRowCount() const;
  int ContentSelectedRow() const;
  QString ContentCell(int column, int row) const;
  // The mark drawn in a grid row (1: the first programme), as the core gives it.
  core::TMarkKind ContentMark(int row) const;

  // Reminders, the search and "now and next"; null before start-up.
  core::TReminderSession* Reminders() { return reminders_.get(); }
  TNotifier& Notifier() { return notifier_; }
  TSearch* SearchWindow() { return search_.get(); }
  TNowNext* NowNextWindow() { return nowNext_.get(); }
  // The reminder timer's step, as its tick takes it.
  void ReminderTimer();

 signals:
  // The main window was closed: the program ends.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The dialog applies part of what it saves to the informer and the watch box.
  friend class TSettings;

  // The window's font, set before any component exists: each then lays its text out in
  // it once, and the toolkit's default font is never loaded for them.
  struct TWindowFont {
    explicit TWindowFont(QWidget& window);
  } windowFont_{*this};

  // Components, named as in the window's design; each has its member name as object name,
  // by which the tests find it.
  QFrame Bevel;
  TDateField DateSelector;
  QCheckBox WatchChannel;
  QComboBox ChannelSelector;
  TInformerPanel Informer;
  QToolButton SwitchButton;
  QToolButton MinimizeButton;
  QToolButton menuButton;
  QTableWidget Content;
  QAction menuOrvex;
  QAction menuDiv1;
  QAction menuAbout;
  QAction menuSettings;
  QAction menuDiv3;
  QAction menuQuit;
  QAction menuDiv2;
  QTimer Informationer;
  QTimer Startup;
  // Reminders: the grid's context menu, the tray menu's windows, the timer.
  QMenu ContentMenu;
  QAction menuRemind;
  QAction menuRemindSeries;
  QAction menuSearch;
  QAction menuNowNext;
  QTimer Reminder;
  QFileSystemWatcher RemindersWatcher;

  void DateSelectorChange();
  void ChannelSelectorChange() override;
  void menuOrvexClick();
  void TrayerClick(QSystemTrayIcon::ActivationReason reason);
  void TrayerMenuPopup();
  // bySender: false when called directly, not by the timer.
  void InformationerTimer(bool bySender);
  void WatchChannelClick();
  void SwitchButtonClick();
  void MinimizeButtonClick();
  void AppEventsMinimize();
  void StartupTimer();
  void menuAboutClick();
  void menuSettingsClick();
  void menuQuitClick();
  void TrayItemClick(QAction* item);
  void ShowDay();
  void SelectContentRow(int row);
  // The programme column beside the grid's vertical scroll bar, if it has one.
  void FitTitleColumn();

  // The session's steps: the selectors and the grid,
  void ShowChannels(const std::vector<core::TChannel>& channels) override;
  int SelectedChannel() const override;
  void SelectChannel(int index) override;
  void ShowDate(const core::TDate& date) override;
  void SetColumnWidths() override;
  // the place and the frames,
  int Left() const override;
  int Top() const override;
  void MoveTo(int left, int top) override;
  int CurrentCaptionOffset() override;
  void SetFrame(bool tiny, int left, int top) override;
  void HideWindow() override;
  void ShowWindow() override;
  void EnableControls(bool dayControls, bool watch) override;
  // the informer and the tray menu.
  void StartInformer() override;
  void ShowInformer(bool shown) override;
  void ClearTrayItems() override;
  int TrayMenuRoom(int depth) const override;
  void AddTrayItem(const core::TTrayItem& item, int depth) override;
  // and the reminders (tmain_reminders.cpp).
  core::TDate GridDate() const override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void ShowMarks(const std::vector<core::TMark>& marks) override;
  void Notify(const core::TNotification& notification) override;
  void ShowReminderError(const std::string& caption, const std::string& text) override;

  void BuildReminders();
  void StartReminders();
  void ContentContextMenu(const QPoint& at);
  void ToggleMark(bool series);
  void menuSearchClick();
  void menuNowNextClick();
  void WatchRemindersFile();

  // The frame of the normal window, for CaptionOffset: measured once at start-up, after
  // the stored position is applied and before the window may turn tiny.
  void MeasureCaptionOffset();
  void NameComponents();
  void BuildForm();
  // The tray menu and the tray icon, children of the window made at their first use: the
  // icon at least costs the desktop bus a call, which the first frame does not wait for.
  QMenu& TrayerMenu() const;
  QSystemTrayIcon& Trayer();
  // The icon in the notification area, once: on the loop's turn after the window's first
  // paint, which it does not hold up, or before the window leaves for the tray.
  void ShowTrayIcon();
  void Connect();
  void FormDestroy();
  void FormKeyDown(int key);
  void ChannelSelectorKeyDown(int key);
  void ContentKeyDown(int key);
  void ShowError(const QString& caption, const QString& text);
  // The settings dialog for the control file's path, stored after OK; false on Cancel.
  bool AskControlFile();
  // Runs a handler; a refused settings write shows its text and skips the rest.
  void Guarded(const std::function<void()>& handler);
  QDate Today() const;

  TOptions options_;
  std::unique_ptr<core::TViewerSession> session_;
  TFixedItemHeight channelItems_{core::kChannelItemHeight, nullptr};
  std::vector<std::unique_ptr<QAction>> trayItems_;
  // The "Ещё" submenus, each the last item of the one before.
  std::vector<std::unique_ptr<QMenu>> moreMenus_;
  // The frame of the normal (captioned) window, as the window manager draws it.
  QMargins normalFrame_;
  bool captionOffsetUsed_ = false;
  bool trayIconAsked_ = false;
  bool trayIconShown_ = false;
  bool created_ = false;
  mutable QMenu* trayerMenu_ = nullptr;
  QSystemTrayIcon* trayer_ = nullptr;
  TNotifier notifier_;
  std::unique_ptr<core::TReminderSession> reminders_;
  std::unique_ptr<TSearch> search_;
  std::unique_ptr<TNowNext> nowNext_;
  std::vector<core::TMark> marks_;
  // reminders.ini's time and size at its last reading through the folder's watch.
  QString remindersStamp_;
};

}  // namespace orvex::viewer
