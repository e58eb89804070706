// The main window's reminders: the grid's marks and context menu, Insert, the timer and
// the watch on reminders.ini, the notifications, and the search and "now and next"
// windows. What each step does is the core's reminder session's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "viewer/core/window_texts.h"
#include "viewer/ui/tmain.h"

namespace orvex::viewer {

namespace {

const core::TWindowTexts& Texts() {
  return core::WindowTexts();
}

// A small bell: yellow for one programme, orange for every time on the channel.
QIcon Bell(const QColor& colour) {
  QPixmap picture(12, 12);
  // A new pixmap holds undefined pixels, so it is cleared before anything is drawn; otherwise
  // noise would show around the bell.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(colour);
  QPainterPath body;
  // The outline climbs from (2, 9) to its top at (6, 2) and falls to (10, 9), and closing it draws
  // the flat rim. The clapper below is centred at 10.5 with radius 1.3, so it reaches 11.8 and
  // just fits the 12 pixels.
  body.moveTo(2, 9);
  body.cubicTo(3, 8, 3, 2, 6, 2);
  body.cubicTo(9, 2, 9, 8, 10, 9);
  body.closeSubpath();
  painter.drawPath(body);
  painter.drawEllipse(QPointF(6, 10.5), 1.3, 1.3);
  return QIcon(picture);
}

}  // namespace

// Sets up the menus, the timer and the watcher without needing the session, which StartReminders
// makes. The handlers connected here can therefore meet a null reminders_, and test for it.
void TMain::BuildReminders() {
  menuRemind.setText(Shown(Texts().MenuRemind));
  menuRemindSeries.setText(Shown(Texts().MenuRemindSeries));
  menuSearch.setText(Shown(Texts().MenuSearch));
  menuNowNext.setText(Shown(Texts().MenuNowNext));
  menuRemind.setCheckable(true);
  menuRemindSeries.setCheckable(true);
  for (const auto& [component, name] :
       {std::pair<QObject*, const char*>{&ContentMenu, "ContentMenu"},
        {&menuRemind, "menuRemind"},
        {&menuRemindSeries, "menuRemindSeries"},
        {&menuSearch, "menuSearch"},
        {&menuNowNext, "menuNowNext"},
        {&Reminder, "Reminder"},
        {&RemindersWatcher, "RemindersWatcher"}})
    component->setObjectName(QString::fromLatin1(name));
  ContentMenu.addAction(&menuRemind);
  ContentMenu.addAction(&menuRemindSeries);
  Content.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&Content, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ContentContextMenu(at); });
  // Choosing a checkable action flips its own tick, but the handlers ignore that state: ToggleMark
  // asks the session, and ContentContextMenu sets both ticks afresh before its popup.
  connect(&menuRemind, &QAction::triggered, this, [this] { ToggleMark(false); });
  connect(&menuRemindSeries, &QAction::triggered, this, [this] { ToggleMark(true); });
  connect(&menuSearch, &QAction::triggered, this, [this] { menuSearchClick(); });
  connect(&menuNowNext, &QAction::triggered, this, [this] { menuNowNextClick(); });
  Reminder.setInterval(core::kReminderCheckMs);
  connect(&Reminder, &QTimer::timeout, this, [this] { ReminderTimer(); });
  notifier_.OnChosen = [this](const core::TNotification& notification) {
    if (reminders_) reminders_->ChooseNotification(*this, notification);
  };
  // The watcher drops a file that was removed or replaced, so the watch is renewed before the
  // session hears of the change; without that, later writes would no longer arrive by this signal.
  connect(&RemindersWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
    WatchRemindersFile();
    if (reminders_) reminders_->FileChanged(*this);
  });
  // The file is replaced whole at every write: its folder tells of the new one, and of
  // every write of orvexv.ini beside it, which changes nothing here.
  connect(&RemindersWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
    if (!reminders_) return;
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(reminders_->Path())));
    // Modification time, size and metadata change time together form the stamp, so a rewrite of
    // equal length still differs by its times. A missing file has an empty stamp, which makes its
    // removal one change, and further folder events are ignored until it returns.
    const QString stamp =
        file.exists()
            ? QStringLiteral("%1 %2 %3")
                  .arg(file.lastModified().toMSecsSinceEpoch())
                  .arg(file.size())
                  .arg(file.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch())
            : QString();
    if (stamp == remindersStamp_) return;
    remindersStamp_ = stamp;
    WatchRemindersFile();
    reminders_->FileChanged(*this);
  });
}

// The session must exist first: WatchRemindersFile and ReminderTimer both return at once while
// reminders_ is null.
void TMain::StartReminders() {
  reminders_ = std::make_unique<core::TReminderSession>(*session_);
  WatchRemindersFile();
  // At once: a reminder missed while the viewer was not running, its programme still on.
  ReminderTimer();
  Reminder.start();
}

// May be called any number of times, as it adds just what is not yet watched. The folder is
// watched even when the file does not exist, so the file's first appearance is noticed and this
// runs again to add it.
void TMain::WatchRemindersFile() {
  if (!reminders_) return;
  const QString path = QFile::decodeName(QByteArray::fromStdString(reminders_->Path()));
  const QString folder = QFileInfo(path).absolutePath();
  if (!RemindersWatcher.directories().contains(folder)) RemindersWatcher.addPath(folder);
  if (QFileInfo::exists(path) && !RemindersWatcher.files().contains(path))
    RemindersWatcher.addPath(path);
}

void TMain::ReminderTimer() {
  if (reminders_) reminders_->Tick(*this);
}

core::TDate TMain::GridDate() const {
  return DateOf(DateSelector.date());
}

int TMain::SelectedRow() const {
  return ContentSelectedRow();
}

void TMain::SelectRow(int row) {
  SelectContentRow(row);
}

// The marks are stored before the loop because ContentMark reads them. The two icons are made at
// the first call, when the application that pixmaps need is running, and are reused afterwards.
void TMain::ShowMarks(const std::vector<core::TMark>& marks) {
  marks_ = marks;
  static const QIcon reminder = Bell(QColor(255, 215, 0));
  static const QIcon series = Bell(QColor(255, 140, 0));
  for (int row = 0; row < Content.rowCount(); ++row) {
    QTableWidgetItem* title = Content.item(row, 1);
    if (title == nullptr) continue;
    // Table rows count from 0 and ContentMark's from 1: table row 0 asks for row 1, which reads
    // marks_[0].
    const core::TMarkKind kind = ContentMark(row + 1);
    // An unmarked row gets an empty icon, which removes a bell left from an earlier call.
    title->setIcon(kind == core::TMarkKind::Reminder ? reminder
                   : kind == core::TMarkKind::Series ? series
                                                     : QIcon());
    const QString hint = kind == core::TMarkKind::Reminder ? Shown(Texts().MarkReminderHint)
                         : kind == core::TMarkKind::Series ? Shown(Texts().MarkSeriesHint)
                                                           : QString();
    // The tooltip carries the whole title, so one cut off by the column can still be read; a
    // marked row has the hint on a second line.
    title->setToolTip(hint.isEmpty() ? title->text() : title->text() + "\n" + hint);
  }
}

core::TMarkKind TMain::ContentMark(int row) const {
  // With two marks, rows 1 and 2 have entries, while the heading's 0 and row 3 give None. A list
  // shorter than the grid is therefore no error.
  if (row < 1 || row > static_cast<int>(marks_.size())) return core::TMarkKind::None;
  return marks_[static_cast<std::size_t>(row) - 1].Kind;
}

void TMain::Notify(const core::TNotification& notification) {
  ShowTrayIcon();  // the balloon's anchor
  notifier_.Show(notification);
}

void TMain::ShowReminderError(const std::string& caption, const std::string& text) {
  ShowError(Shown(caption), QFile::decodeName(QByteArray::fromStdString(text)));
}

void TMain::ContentContextMenu(const QPoint& at) {
  if (!reminders_) return;
  const QModelIndex index = Content.indexAt(at);
  // The clicked row is selected before the session is asked, since SelectedMark is given the
  // window and no row. A click below the last row has no index and leaves the selection alone.
  if (index.isValid()) SelectContentRow(index.row() + 1);
  const core::TMark mark = reminders_->SelectedMark(*this);
  menuRemind.setChecked(mark.Kind == core::TMarkKind::Reminder);
  menuRemindSeries.setChecked(mark.Kind == core::TMarkKind::Series);
  ContentMenu.popup(Content.viewport()->mapToGlobal(at));
}

// The session decides whether the mark may change. A refusal comes back as a text, shown as a
// tooltip under the current cell instead of a dialog that would need an answer.
void TMain::ToggleMark(bool series) {
  if (!reminders_) return;
  const core::TMarkResult result =
      series ? reminders_->ToggleSeries(*this) : reminders_->ToggleReminder(*this);
  const std::string refused = core::TReminderSession::MarkResultText(result);
  if (!refused.empty()) {
    const QRect cell = Content.visualItemRect(Content.currentItem());
    QToolTip::showText(Content.viewport()->mapToGlobal(cell.bottomLeft()), Shown(refused), &Content,
                       {}, core::kHintDuration);
  }
}

void TMain::menuSearchClick() {
  if (!reminders_) return;
  // The window is made at the first use and kept for later ones. It is given the session by
  // reference; search_ is declared after reminders_ and so is destroyed before it.
  if (!search_)
    search_ = std::make_unique<TSearch>(*reminders_, [this](const core::TSearchRow& row) {
      reminders_->ChooseSearchRow(*this, row);
    });
  search_->Open();
}

void TMain::menuNowNextClick() {
  if (!reminders_) return;
  // Made once and kept, in the same way as the search window, with its own handler for a chosen
  // row.
  if (!nowNext_)
    nowNext_ = std::make_unique<TNowNext>(*reminders_, [this](const core::TNowNextRow& row) {
      reminders_->ChooseNowNextRow(*this, row);
    });
  nowNext_->Open();
}

}  // namespace orvex::viewer
