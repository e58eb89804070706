// The Qt face's reminders, search and "now and next" over the core's session, with a
// clock the tests move.
#include <QSpinBox>
#include <QTest>

#include "viewer/core/codepage.h"
#include "viewer/core/reminders.h"
#include "viewer/ui/tmain.h"
#include "viewer/ui/tsettings.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

using test::Choose;
using test::Find;
using test::Tick;

namespace {

// Thursday 2 July: every half hour from 06:00, the news twice, one title with &<>.
void WriteStore(test::TFixture& fixture) {
  fixture.WriteChannels({QStringLiteral("CHANNEL + \"первый\" \"ОРТ\" \"Первый канал\" +"),
                         QStringLiteral("CHANNEL + \"ntv\" \"НТВ\"")});
  std::vector<std::pair<QString, QString>> day;
  // Runs to 23:30, which makes 36 rows. The minute in the title keeps the others apart, so the
  // news is the one title that a series can match twice in this day.
  for (int minute = 6 * 60; minute < 24 * 60; minute += 30) {
    QString title = QStringLiteral("Передача %1").arg(minute);
    if (minute == 13 * 60 || minute == 22 * 60) title = QStringLiteral("Новости");
    if (minute == 21 * 60 + 30) title = QStringLiteral("Том & Джерри <мульт>");
    day.emplace_back(QStringLiteral("%1.%2")
                         .arg(minute / 60, 2, 10, QLatin1Char('0'))
                         .arg(minute % 60, 2, 10, QLatin1Char('0')),
                     title);
  }
  fixture.WriteTopic(7, 2, QStringLiteral("первый"), day);
  fixture.WriteTopic(7, 3, QStringLiteral("первый"),
                     {{QStringLiteral("06.00"), QStringLiteral("Доброе утро")},
                      {QStringLiteral("22.00"), QStringLiteral("Новости")}});
  // Times off the half-hour grid: Row does not apply to this channel, whose rows are 1 for 21:00
  // and 2 for 21:50.
  fixture.WriteTopic(7, 2, QStringLiteral("ntv"),
                     {{QStringLiteral("21.00"), QStringLiteral("Сегодня")},
                      {QStringLiteral("21.50"), QStringLiteral("Футбол")}});
}

// The grid row of a time on 2 July: 06:00 is the first.
int Row(int hour, int minute) {
  // Counted from 1, as ContentMark takes it: 22:00 gives (1320 - 360) / 30 + 1 = 33. The table
  // widget counts from 0, hence the - 1 where a row goes to it.
  return (hour * 60 + minute - 6 * 60) / 30 + 1;
}

}  // namespace

// Runs the main window over a store written at each start, with the clock and the tray's
// availability supplied by the test. A test acts through the widgets or the reminders file, moves
// now_ where time matters, fires the timer by hand and reads back marks, counts and selections.
class RemindersUiTest : public test::TGuardedTest {
  Q_OBJECT

 private:
  // One object runs all the tests in their order here, and nothing in this class sets the clock
  // back: once the notification test has moved it by 15 minutes, the later ones start at 21:45.
  // The window's clock reads this member at each call.
  QDateTime now_ = test::FixedNow();  // 21:30
  std::unique_ptr<TMain> main_;

  // Throws where a test would use QVERIFY, because that macro returns without a value and this
  // function has to return a reference. Reminders that must be known at start have to be in the
  // file before the call.
  TMain& Start() {
    WriteStore(Fixture());
    TMain::TOptions options;
    options.Clock = [this] { return now_; };
    options.TrayAvailable = [] { return true; };
    main_ = std::make_unique<TMain>(std::move(options));
    if (!main_->FormCreate()) throw std::logic_error("no start");
    Find<QTimer>(*main_, "Informationer").stop();
    if (!test::ShowWithTray(*main_)) throw std::logic_error("no tray icon");
    return *main_;
  }

  void Select(int row) { Find<QTableWidget>(*main_, "Content").setCurrentCell(row - 1, 1); }
  void Insert() { QTest::keyClick(&Find<QTableWidget>(*main_, "Content"), Qt::Key_Insert); }
  int Stored() {
    return static_cast<int>(
        core::TReminderFile(Fixture().Path("reminders.ini").toStdString()).Read().Reminders.size());
  }

 private slots:
  void initTestCase() {
    // No desktop's service in the tests: the notifications go the tray's way.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvexv-test-bus");
  }

  void InsertMarksAndUnmarksAndAProgrammeOverStaysUnmarked() {
    TMain& main = Start();
    Select(Row(22, 0));
    Insert();
    QCOMPARE(main.ContentMark(Row(22, 0)), core::TMarkKind::Reminder);
    QCOMPARE(main.ContentMark(Row(13, 0)), core::TMarkKind::None);
    QCOMPARE(Stored(), 1);
    QVERIFY(!Find<QTableWidget>(main, "Content").item(Row(22, 0) - 1, 1)->icon().isNull());
    Insert();
    QCOMPARE(main.ContentMark(Row(22, 0)), core::TMarkKind::None);
    QCOMPARE(Stored(), 0);
    Select(Row(20, 0));  // over at 20:30
    Insert();
    QCOMPARE(main.ContentMark(Row(20, 0)), core::TMarkKind::None);
    QCOMPARE(Stored(), 0);
  }

  void TheContextMenuSetsASeriesThatMarksEveryMatch() {
    TMain& main = Start();
    Select(Row(22, 0));
    Find<QAction>(main, "menuRemindSeries").trigger();
    QCOMPARE(main.ContentMark(Row(22, 0)), core::TMarkKind::Series);
    QCOMPARE(main.ContentMark(Row(13, 0)), core::TMarkKind::Series);
    // The next day's match too.
    Find<TDateField>(main, "DateSelector").setDate(QDate(2026, 7, 3));
    QCOMPARE(main.ContentMark(2), core::TMarkKind::Series);
    QCOMPARE(main.ContentMark(1), core::TMarkKind::None);
  }

  void OneNotificationPerProgrammeAlsoInTheTrayAndItsClickShowsTheDay() {
    TMain& main = Start();
    // The other channel's 21:50, set from orvexq's side: the watch on the file shows it.
    core::TReminderFile(Fixture().Path("reminders.ini").toStdString())
        .AddReminder("ntv", core::TDate{2026, 7, 2}, 21 * 60 + 50);
    Choose(Find<QComboBox>(main, "ChannelSelector"), 1);
    // The mark comes through the watch on the file, which needs the event loop, hence the waiting
    // form of the check.
    QTRY_COMPARE(main.ContentMark(2), core::TMarkKind::Reminder);
    main.MinimizeToTray();
    QVERIFY(!main.isVisible());
    now_ = now_.addSecs(14 * 60);  // 21:44, six minutes before
    Tick(Find<QTimer>(main, "Reminder"));
    QCOMPARE(main.Notifier().SentCount(), 0);
    // 21:45, exactly the five minutes of lead before 21:50. The second tick at the same time must
    // not send again.
    now_ = now_.addSecs(60);
    Tick(Find<QTimer>(main, "Reminder"));
    Tick(Find<QTimer>(main, "Reminder"));
    QCOMPARE(main.Notifier().SentCount(), 1);
    QCOMPARE(main.Notifier().LastRoute(), TNotifier::TRoute::Balloon);
    // Elsewhere meanwhile; the click leads back to the day and channel.
    Choose(Find<QComboBox>(main, "ChannelSelector"), 0);
    Find<TDateField>(main, "DateSelector").setDate(QDate(2026, 7, 3));
    // Stands for a click on the balloon: the notifier hands back the notification it kept last,
    // and the window returns from the tray with its day, channel and row.
    emit Find<QSystemTrayIcon>(main, "Trayer").messageClicked();
    QVERIFY(main.isVisible());
    QCOMPARE(Find<QComboBox>(main, "ChannelSelector").currentIndex(), 1);
    QCOMPARE(Find<TDateField>(main, "DateSelector").date(), QDate(2026, 7, 2));
    QCOMPARE(main.ContentSelectedRow(), 2);
  }

  void AReminderMissedAtStartIsShownWhileOnAndDroppedWhenOver() {
    WriteStore(Fixture());
    core::TReminderFile file(Fixture().Path("reminders.ini").toStdString());
    file.AddReminder("ntv", core::TDate{2026, 7, 2}, 21 * 60);              // on until 21:50
    file.AddReminder(core::W("первый"), core::TDate{2026, 7, 2}, 20 * 60);  // over
    TMain& main = Start();
    // Sent during the start itself, with no timer fired by the test: the 21:00 programme is still
    // on, while the one of 20:00 ended at 20:30 and leaves the file unsent.
    QCOMPARE(main.Notifier().SentCount(), 1);
    QCOMPARE(Stored(), 1);
    main.close();
    // Start builds the new TMain before its assignment destroys the old one, so without this reset
    // two windows would be alive at once over the same files.
    main_.reset();
    // Its notified state is kept: not again at the next start.
    TMain& again = Start();
    QCOMPARE(again.Notifier().SentCount(), 0);
  }

  void TheSettingsDialogHoldsTheLead() {
    TMain& main = Start();
    TSettings dialog(main);
    QSpinBox& lead = Find<QSpinBox>(dialog, "ReminderLead");
    QCOMPARE(lead.value(), 5);
    // A lead left at its default of 5 is not written to the settings; 0 differs from the default
    // and is written.
    dialog.SaveSettings();
    QVERIFY(!Fixture().IniLines().join('\n').contains(QStringLiteral("ReminderLead")));
    lead.setValue(0);
    dialog.SaveSettings();
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("ReminderLead=0")));
  }

  void CtrlFSearchesAndALineShowsItsDayAndChannel() {
    TMain& main = Start();
    QTest::keyClick(&Find<QTableWidget>(main, "Content"), Qt::Key_F, Qt::ControlModifier);
    TSearch* search = main.SearchWindow();
    QVERIFY(search != nullptr && search->isVisible());
    // Typed in lower case while the stored titles begin with a capital, so the three rows found
    // also show that case is ignored.
    Find<QLineEdit>(*search, "SearchText").setText(QStringLiteral("новости"));
    QCOMPARE(search->Rows().size(), std::size_t{3});  // 2 July 13:00 and 22:00, 3 July 22:00
    QTreeWidget& found = Find<QTreeWidget>(*search, "Found");
    QCOMPARE(found.topLevelItem(2)->text(0), QStringLiteral("2026-07-03"));
    QCOMPARE(found.topLevelItem(2)->text(1), QStringLiteral("22:00"));
    QCOMPARE(found.topLevelItem(2)->text(2), QStringLiteral("Первый канал"));
    emit found.itemActivated(found.topLevelItem(2), 0);
    QCOMPARE(Find<TDateField>(main, "DateSelector").date(), QDate(2026, 7, 3));
    QCOMPARE(main.ContentCell(1, main.ContentSelectedRow()), QStringLiteral("Новости"));
  }

  void NowAndNextIsRefreshedEachMinuteAndALineShowsItsChannel() {
    TMain& main = Start();
    Find<QAction>(main, "menuNowNext").trigger();
    TNowNext* window = main.NowNextWindow();
    QVERIFY(window != nullptr && window->isVisible());
    QTreeWidget& lines = Find<QTreeWidget>(*window, "Lines");
    QCOMPARE(lines.topLevelItemCount(), 2);
    QCOMPARE(lines.topLevelItem(1)->text(1), QStringLiteral("21:00 Сегодня"));
    QCOMPARE(lines.topLevelItem(1)->text(2), QStringLiteral("21:50 Футбол"));
    // From 21:30, or from 21:45 after the notification test, this reaches 21:50 or later, so the
    // second line must move on to the next programme.
    now_ = now_.addSecs(20 * 60);
    Tick(Find<QTimer>(*window, "Refresher"));
    QCOMPARE(lines.topLevelItem(1)->text(1), QStringLiteral("21:50 Футбол"));
    emit lines.itemActivated(lines.topLevelItem(1), 0);
    QCOMPARE(Find<QComboBox>(main, "ChannelSelector").currentIndex(), 1);
  }

  void init() { test::TGuardedTest::init(); }
  void cleanup() {
    // The window is destroyed before the base class cleans up, so it does not outlive its test.
    main_.reset();
    test::TGuardedTest::cleanup();
  }
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::RemindersUiTest)
#include "reminders_ui_test.moc"
