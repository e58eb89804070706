/*
 * Drives the main window through its components as a user would, and checks what it shows and what
 * it leaves in the settings file. Before each test the store is filled with three channels, and a
 * helper builds the window over it, runs its start-up and shows it; tests that need another clock
 * or an earlier look take those steps themselves. Settings have to be written before start-up,
 * which reads them, and the window's place is stored when the window is destroyed, so tests reset
 * it before reading the place back. A modal box blocks its caller, so its answer is queued before
 * the action that opens it.
 */
#include "viewer/ui/tmain.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QColorSpace>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>

#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

using test::Choose;
using test::Find;
using test::TFixture;
using test::Tick;

namespace {

// A line's place is the channel's index: 0, 1 and 2. The first quoted word is the key used in
// programme file names and under [Watches], and the last one is the name shown. The closing plus
// on the first line makes that channel watched when no settings say otherwise.
const QStringList kChannels{
    QStringLiteral("CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +"),
    QStringLiteral("CHANNEL + \"ntv\" \"НТВ\""),
    QStringLiteral("CHANNEL + \"rtr\" \"РТР\""),
};

// Times are written with a dot or a colon, and the grid shows both with a colon. The 00.15 entry
// at the end of 2 July's list falls after midnight, so it appears first in the grid of 3 July. The
// third channel gets no file, for the case of a day without a programme.
void WriteStore(TFixture& fixture) {
  fixture.WriteChannels(kChannels);
  fixture.WriteTopic(7, 2, QStringLiteral("ort"),
                     {{QStringLiteral("06.00"), QStringLiteral("Доброе утро")},
                      {QStringLiteral("21.00"), QStringLiteral("Время")},
                      {QStringLiteral("21:40"), QStringLiteral("Кино")},
                      {QStringLiteral("00.15"), QStringLiteral("Ночные новости")}});
  fixture.WriteTopic(7, 3, QStringLiteral("ort"),
                     {{QStringLiteral("06.00"), QStringLiteral("Доброе утро")},
                      {QStringLiteral("09.00"), QStringLiteral("Новости")}});
  fixture.WriteTopic(7, 2, QStringLiteral("ntv"),
                     {{QStringLiteral("07.00"), QStringLiteral("Сегодня")},
                      {QStringLiteral("20.00"), QStringLiteral("Футбол")}});
}

// Gives null when a step fails, because Qt Test's checks return without a value and cannot stand
// in a function that returns one. Callers therefore check the pointer first.
std::unique_ptr<TMain> Started(bool trayAvailable = true) {
  auto main = test::MakeMain(trayAvailable);
  if (!main->FormCreate() || !test::ShowWithTray(*main)) return nullptr;
  return main;
}

// Includes row 0, the heading, so the expected lists begin with the heading's text.
QStringList Column(const TMain& main, int column) {
  QStringList cells;
  for (int row = 0; row < main.ContentRowCount(); ++row) cells += main.ContentCell(column, row);
  return cells;
}

}  // namespace

// Each private slot is a test that Qt Test runs by itself, and a slot whose name ends in _data
// supplies the rows for the test of the same name.
class TMainTest : public test::TGuardedTest {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test and each data row. It hides the base's slot of the same
  // name, so the base's is called by hand, and first, before the store is written through the
  // fixture.
  void init() {
    TGuardedTest::init();
    WriteStore(Fixture());
  }

  void ComponentsStandWhereDesigned() {
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(main->size(), QSize(589, 351));
    QCOMPARE(main->windowTitle(), QStringLiteral("Orvex viewer"));
    QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Neighbours in the top row may share one pixel column: the channel selector is 151 wide from
    // 130, so its last column is 280, where the informer begins. The same holds between the three
    // buttons, at 510 and 550.
    const std::pair<QWidget*, QRect> places[] = {
        {&Find<QFrame>(*main, "Bevel"), QRect(0, 0, 589, 351)},
        {&Find<TDateField>(*main, "DateSelector"), QRect(10, 10, 99, 21)},
        {&Find<QCheckBox>(*main, "WatchChannel"), QRect(113, 12, 15, 17)},
        {&Find<QComboBox>(*main, "ChannelSelector"), QRect(130, 10, 151, 21)},
        {&Find<TInformerPanel>(*main, "Informer"), QRect(280, 10, 190, 21)},
        {&Find<QToolButton>(*main, "SwitchButton"), QRect(470, 10, 41, 21)},
        {&Find<QToolButton>(*main, "MinimizeButton"), QRect(510, 10, 41, 21)},
        {&Find<QToolButton>(*main, "menuButton"), QRect(550, 10, 31, 21)},
        {&Find<QTableWidget>(*main, "Content"), QRect(10, 40, 571, 301)},
    };
    for (const auto& [widget, place] : places) QCOMPARE(widget->geometry(), place);
    // The two columns take 40 + 525 = 565 of the grid's 571 pixels.
    QCOMPARE(Find<QTableWidget>(*main, "Content").columnWidth(0), 40);
    QCOMPARE(Find<QTableWidget>(*main, "Content").columnWidth(1), 525);
    QCOMPARE(Find<QFrame>(*main, "Bevel").frameShadow(), QFrame::Sunken);
    QVERIFY(!Find<QToolButton>(*main, "SwitchButton").icon().isNull());
    QVERIFY(!Find<QToolButton>(*main, "MinimizeButton").icon().isNull());
    QVERIFY(!Find<QToolButton>(*main, "menuButton").icon().isNull());
    QCOMPARE(Find<QTimer>(*main, "Informationer").interval(), 1000);
    QVERIFY(Find<QTimer>(*main, "Informationer").isActive());
  }

  // Whatever name the window gives the toolkit for a designed family, each control lays
  // its text out in the face the toolkit itself picks for that family (the window's through
  // its substitutes), at 11 pixels.
  void ControlsHaveTheFacesOfTheDesignedFamilies() {
    auto main = Started();
    QVERIFY(main);
    const QTableWidget& content = Find<QTableWidget>(*main, "Content");
    const struct {
      const QWidget* Widget;
      const char* Family;
      QFont::StyleHint Hint;
    } cases[] = {
        {main.get(), "MS Sans Serif", QFont::SansSerif},
        {&Find<QComboBox>(*main, "ChannelSelector"), "MS Sans Serif", QFont::SansSerif},
        {&Find<TDateField>(*main, "DateSelector"), "Courier New", QFont::TypeWriter},
        {&content, "Courier", QFont::TypeWriter},
        {content.horizontalHeader(), "Courier", QFont::TypeWriter},
    };
    for (const auto& [widget, family, hint] : cases) {
      // The expected face is not written down, since it depends on the fonts installed: the
      // toolkit is asked for the designed family and its pick is compared with the control's.
      QFont designed(QString::fromLatin1(family));
      designed.setStyleHint(hint);
      designed.setPixelSize(11);
      // QFontInfo describes the font really used, while the widget's QFont merely holds the
      // request.
      const QFontInfo shown(widget->font());
      // The family as the toolkit names it, less the foundry it adds where the family has
      // several: the window may pick another foundry's outline face of the same design.
      const auto named = [](const QFontInfo& info) {
        // A family given as "Courier [Adobe]" becomes "Courier"; one without a foundry stays
        // whole.
        return info.family().section(QStringLiteral(" ["), 0, 0);
      };
      QCOMPARE(named(shown), named(QFontInfo(designed)));
      QCOMPARE(shown.pixelSize(), 11);
      QVERIFY(!shown.bold());
    }
  }

  // Read past the toolkit's image reader, the pictures have the pixels it reads (its reader
  // also notes the files' colour space, which nothing here draws by).
  void PicturesHaveTheToolkitsPixels() {
    for (const char* name : {"orvexv", "switch", "minimize", "menu"}) {
      const QString resource = QStringLiteral(":/orvexv/%1.png").arg(QString::fromLatin1(name));
      // Images of different formats never compare equal, so both are brought to one format first.
      QImage read = PictureImage(resource).convertToFormat(QImage::Format_ARGB32);
      QImage expected = QImage(resource, "PNG").convertToFormat(QImage::Format_ARGB32);
      // Two null images would compare equal, so a missing resource would pass unnoticed without
      // this check.
      QVERIFY(!expected.isNull());
      read.setColorSpace(QColorSpace());
      expected.setColorSpace(QColorSpace());
      QCOMPARE(read, expected);
    }
  }

  // The icon is no part of the first frame: it comes on the turn after the window's
  // first paint.
  void TheTrayIconComesRightAfterTheWindow() {
    auto main = test::MakeMain();
    QVERIFY(main->FormCreate());
    main->show();
    // No turn of the event loop has run since show, so neither the icon nor its menu may exist
    // yet. The later check runs the loop until the icon appears.
    QVERIFY(!main->findChild<QSystemTrayIcon*>(QStringLiteral("Trayer")));
    QVERIFY(!main->findChild<QMenu*>(QStringLiteral("TrayerMenu")));
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QTRY_VERIFY(main->findChild<QSystemTrayIcon*>(QStringLiteral("Trayer")));
    const QSystemTrayIcon& tray = Find<QSystemTrayIcon>(*main, "Trayer");
    QVERIFY(tray.isVisible());
    QVERIFY(!tray.icon().isNull());
    QVERIFY(tray.toolTip().isEmpty());
    QCOMPARE(tray.contextMenu(), &Find<QMenu>(*main, "TrayerMenu"));
  }

  void StartsWithoutSettingsFileAndStoresThePositionAtTheEnd() {
    auto main = Started();
    QVERIFY(main);
    // With no settings file the window takes its built-in place, and the watch box follows the
    // plus sign on the first channel's line.
    QCOMPARE(main->pos(), QPoint(191, 137));
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").count(), 3);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").itemText(0), QStringLiteral("Первый канал"));
    QCOMPARE(Find<TDateField>(*main, "DateSelector").date(), QDate(2026, 7, 2));
    QVERIFY(Find<QCheckBox>(*main, "WatchChannel").isChecked());
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
    QVERIFY(!main->IsTiny());
    // StartMinimized is not set here, so once the start-up timer has run, the window must still be
    // on the screen.
    QTest::qWait(50);  // the start-up tick
    QVERIFY(main->isVisible());
    QVERIFY(!main->isMinimized());
    QVERIFY(!Find<QTimer>(*main, "Startup").isActive());
    main.reset();
    // The comparison covers the order of the lines as well as their values: a flag for each
    // channel, taken from the signs, and then the window's place.
    QCOMPARE(Fixture().IniLines(), QStringList({"[Watches]", "ort=1", "ntv=0", "rtr=0", "[General]",
                                                "Top=137", "Left=191"}));
  }

  void StartsFromTheSettingsFile() {
    // Top is hexadecimal, and 0x1F is read as 31. ORT differs in case from the channel's key and
    // still applies to it. Both stored flags contradict the signs in the channel list, which shows
    // which of the two wins.
    Fixture().WriteIni(
        "[General]\r\nDefaultChannel=1\r\nTop=0x1F\r\nLeft=200\r\nInformer=0\r\n"
        "[Watches]\r\nORT=0\r\nntv=1\r\n");
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(main->pos(), QPoint(200, 31));
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 1);
    // The selected channel is number 1, whose stored flag is 1 although its line has no plus.
    QVERIFY(Find<QCheckBox>(*main, "WatchChannel").isChecked());
    QVERIFY(!main->Session().Channel(0).Watched);  // the stored flag wins over the line's sign
    QVERIFY(!Find<TInformerPanel>(*main, "Informer").isVisible());
  }

  void StoredChannelBeyondTheListSelectsTheFirst() {
    // The list has indexes 0 to 2, so 7 falls back to 0. The grid cell is checked too, because the
    // day shown must belong to the same channel as the selector.
    Fixture().WriteIni("[General]\r\nDefaultChannel=7\r\n");
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 0);
    QCOMPARE(main->ContentCell(1, 2), QStringLiteral("Время"));
  }

  // The flag says whether a notification area exists, which decides where the window goes when it
  // leaves the screen.
  void StartsTinyThenGoesToTheTray_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
  }
  void StartsTinyThenGoesToTheTray() {
    QFETCH(bool, tray);
    Fixture().WriteIni("[General]\r\nStartRolled=1\r\nStartMinimized=1\r\n");
    auto main = test::MakeMain(tray);
    QVERIFY(main->FormCreate());
    // Tiny mode is set during start-up, before the window is first shown; leaving for the tray
    // waits for the start-up timer.
    QVERIFY(main->IsTiny());
    main->show();
    QCOMPARE(main->height(), 40);
    QTRY_VERIFY(!Find<QTimer>(*main, "Startup").isActive());
    // Gone to the tray at once, the window leaves the icon there to come back by.
    QVERIFY(Find<QSystemTrayIcon>(*main, "Trayer").isVisible());
    if (tray) {
      QVERIFY(main->isHidden());
    } else {
      // No notification area: the taskbar entry is the way back.
      QVERIFY(main->isMinimized());
      QVERIFY(main->isVisible());
    }
    // The way back is the same for a hidden window and for a minimised one.
    main->RestoreWindow();
    QVERIFY(main->isVisible());
    QVERIFY(!main->isMinimized());
  }

  void ControlFileFailureEndsTheViewer() {
    QVERIFY(QFile::remove(Fixture().Path(QStringLiteral("orvex.ctl"))));
    test::TModalAnswerer& answerer = Answerer();
    // Start-up opens the error box itself and waits in it, so the answer has to be queued before
    // FormCreate.
    answerer.ThenOk();
    auto main = test::MakeMain();
    QVERIFY(!main->FormCreate());
    // Called without askControlFile, so the failure shows one box and no settings dialog follows.
    QCOMPARE(answerer.Seen.size(), 1u);
    QCOMPARE(answerer.Seen[0].Caption, QStringLiteral("Ошибка"));
    QCOMPARE(answerer.Seen[0].Text, QStringLiteral("orvex.ctl(0): не смогли открыть"));
    QVERIFY(answerer.Failures.isEmpty());
    // A window whose start failed must store nothing when destroyed, not even its place.
    main.reset();
    QVERIFY(!Fixture().IniExists());
  }

  void GridShowsTheDayWithTheProgrammeOnNow() {
    auto main = Started();
    QVERIFY(main);
    // Four entries were written for this day, but 00.15 belongs to the night after it, so the
    // heading and three programmes remain, sorted by time.
    QCOMPARE(Column(*main, 0), QStringList({"Время", "06:00", "21:00", "21:40"}));
    QCOMPARE(Column(*main, 1),
             QStringList({"Первый канал, июль, 2, четверг", "Доброе утро", "Время", "Кино"}));
    // The programme on now is the one that began last: 21:00 has begun and 21:40 has not, so row 2
    // is selected.
    QCOMPARE(main->ContentSelectedRow(), 2);

    // Another date: no row is on now.
    Find<TDateField>(*main, "DateSelector").setDate(QDate(2026, 7, 3));
    QCOMPARE(Column(*main, 0), QStringList({"Время", "00:15", "06:00", "09:00"}));
    QCOMPARE(main->ContentCell(1, 0), QStringLiteral("Первый канал, июль, 3, пятница"));
    // With nothing on now, the selection goes to the first programme and not to the heading.
    QCOMPARE(main->ContentSelectedRow(), 1);

    Find<TDateField>(*main, "DateSelector").setDate(QDate(2026, 7, 2));
    // A real key press takes the path of a user's choice, with the handlers that follow it.
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"),
                    Qt::Key_Down);  // the user picks НТВ
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 1);
    QCOMPARE(main->ContentCell(1, 0), QStringLiteral("НТВ, июль, 2, четверг"));
    // Here the second row is the programme that began at 20:00, the last of this channel's day.
    QCOMPARE(main->ContentSelectedRow(), 2);
    QVERIFY(!Find<QCheckBox>(*main, "WatchChannel").isChecked());

    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Down);  // РТР has no file
    // A day without a file still has a heading, made of blanks, and one row that holds the notice
    // with no time beside it.
    QCOMPARE(Column(*main, 0), QStringList({" ", ""}));
    QCOMPARE(Column(*main, 1), QStringList({" ", "Нет программы на этот день."}));
    QCOMPARE(main->ContentSelectedRow(), 1);
  }

  void DamagedProgrammeFileIsReportedAndAFolderIsMissing() {
    // Today's file opens but its first read fails: a link to the process's own memory,
    // whose time is always now. Yesterday's is a folder, which is no file at all.
    const QDateTime now = QDateTime::currentDateTime();
    // Builds the path the viewer looks for, with month and day padded to two digits: 2 July gives
    // 07/02.rtr under the store.
    const auto rtrFile = [this](const QDate& date) {
      return QStringLiteral("%1/%2/%3.rtr")
          .arg(Fixture().StoreDir())
          .arg(date.month(), 2, 10, QLatin1Char('0'))
          .arg(date.day(), 2, 10, QLatin1Char('0'));
    };
    QVERIFY(QDir().mkpath(QFileInfo(rtrFile(now.date())).path()));
    // Reading starts at address 0 of the process, which is not mapped, so opening succeeds and the
    // first read fails.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), rtrFile(now.date())));
    QVERIFY(QDir().mkpath(rtrFile(now.date().addDays(-1))));
    // The window's clock gets the same moment the links were made for, so its date selector starts
    // on the day with the damaged file.
    auto main = test::MakeMain(true, now);
    QVERIFY(main->FormCreate());
    main->show();
    test::TModalAnswerer& answerer = Answerer();
    // Start-up shows the first channel, which has no damaged file; the box comes only when the
    // third one is chosen.
    answerer.ThenOk();
    Choose(Find<QComboBox>(*main, "ChannelSelector"), 2);
    QCOMPARE(main->ContentCell(1, 1), QStringLiteral("Нет программы на этот день."));
    QCOMPARE(answerer.Seen.size(), 1u);
    QCOMPARE(answerer.Seen[0].Caption, QStringLiteral("Ошибка"));
    QCOMPARE(answerer.Seen[0].Text,
             QStringLiteral("Невозможно обработать программу ") + rtrFile(now.date()));

    Find<TDateField>(*main, "DateSelector").setDate(now.date().addDays(-1));
    QCOMPARE(main->ContentCell(1, 1), QStringLiteral("Нет программы на этот день."));
    // The count stays at one: a folder in the file's place is treated as a missing day, with the
    // notice in the grid and no further box.
    QCOMPARE(answerer.Seen.size(), 1u);
  }

  void SpaceInTheChannelSelectorTogglesWatching() {
    auto main = Started();
    QVERIFY(main);
    // The first channel starts watched, so the first press clears the flag and the second sets it
    // again. The settings file is read while the window lives, because each change is written at
    // once.
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Space);
    QVERIFY(!Find<QCheckBox>(*main, "WatchChannel").isChecked());
    QVERIFY(!main->Session().Channel(0).Watched);
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("ort=0")));
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Space);
    QVERIFY(Find<QCheckBox>(*main, "WatchChannel").isChecked());
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("ort=1")));
  }

  void RefusedWatchWriteShowsTheError() {
    auto main = Started();
    QVERIFY(main);
    const QString ini = Fixture().Path(QStringLiteral("orvexv.ini"));
    // The file exists by now, since start-up has written it; taking away the write permission
    // makes the next write fail.
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    test::TModalAnswerer& answerer = Answerer();
    answerer.ThenOk();
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Space);
    QCOMPARE(answerer.Seen.size(), 1u);
    QCOMPARE(answerer.Seen[0].Caption, QStringLiteral("Orvex viewer"));
    QCOMPARE(answerer.Seen[0].Text, QStringLiteral("Unable to write to ") + ini);
    QVERIFY(main->Session().Channel(0).Watched);  // the flag stays as stored
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("ort=1")));
    // The window is destroyed after this line and stores its place then, so the file must be
    // writable again or that write would be refused as well.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
  }

  void AFullDayKeepsTheTimeColumnInView() {
    std::vector<std::pair<QString, QString>> day;
    // Programme i starts i * 37 minutes after midnight: 34 at 20.58, 35 at 21.35 and the last, 37,
    // at 22.49, so the times never pass midnight. Programme 36 has a title too long for its
    // column, with characters that markup would treat specially.
    for (int i = 0; i < 38; ++i) {
      day.push_back({QStringLiteral("%1.%2")
                         .arg(i * 37 / 60 % 24, 2, 10, QChar('0'))
                         .arg(i * 37 % 60, 2, 10, QChar('0')),
                     i == 36 ? QStringLiteral("Кино: очень длинное название, которое не помещается "
                                              "в колонку целиком & <ещё> больше")
                             : QStringLiteral("Передача %1").arg(i)});
    }
    Fixture().WriteTopic(7, 2, QStringLiteral("ort"), day);
    auto main = Started();
    QVERIFY(main);
    const auto& grid = Find<QTableWidget>(*main, "Content");
    // The heading and 38 programmes. At 16 pixels a row they need 608, about twice the grid's
    // height, so the vertical scroll bar must appear.
    QCOMPARE(main->ContentRowCount(), 39);
    QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
    QVERIFY(main->ContentSelectedRow() > 20);  // scrolled down to the programme on now
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
    // Scrolling down to the current programme must not also scroll sideways towards the long
    // title, which would push the times out of view.
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    QCOMPARE(grid.columnViewportPosition(0), 0);
    QCOMPARE(grid.columnWidth(0), 40);
    // The title takes what is left beside the scroll bar.
    QCOMPARE(grid.columnViewportPosition(1) + grid.columnWidth(1), grid.viewport()->width());
    QCOMPARE(main->ContentCell(0, 0), QStringLiteral("Время"));
  }

  void TabLeavesTheGridForTheNextControl() {
    auto main = Started();
    QVERIFY(main);
    // A widget has the focus only while its window is active, so the focus checks would fail
    // before this.
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto& content = Find<QTableWidget>(*main, "Content");
    auto& channels = Find<QComboBox>(*main, "ChannelSelector");
    content.setFocus();
    QTRY_VERIFY(content.hasFocus());
    // A table view normally uses Tab and Shift+Tab to step between its cells; here both must leave
    // the grid.
    QTest::keyClick(&content, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(channels.hasFocus());
    QTest::keyClick(&channels, Qt::Key_Space);  // the key reaches the channel selector
    QVERIFY(!Find<QCheckBox>(*main, "WatchChannel").isChecked());
    content.setFocus();
    QTest::keyClick(&content, Qt::Key_Tab);
    QTRY_VERIFY(Find<TDateField>(*main, "DateSelector").hasFocus());
  }

  // The second column says whether Space should still change the watch flag. The row without
  // settings writes no file at all, and must behave like the one with the setting off.
  void SpaceInTinyMode_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("one channel while tiny") << "[General]\r\nOneChannelWhileRoll=1\r\n" << false;
    QTest::newRow("setting absent") << "" << true;
    QTest::newRow("setting off") << "[General]\r\nOneChannelWhileRoll=0\r\n" << true;
  }
  void SpaceInTinyMode() {
    QFETCH(QString, ini);
    QFETCH(bool, toggles);
    if (!ini.isEmpty()) Fixture().WriteIni(ini);
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    // The box is enabled exactly when the key may change the flag, so mouse and keyboard follow
    // one rule.
    QCOMPARE(Find<QCheckBox>(*main, "WatchChannel").isEnabled(), toggles);
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Space);
    // The channel starts watched, so a working key leaves the box clear and an ignored one leaves
    // it ticked.
    QCOMPARE(Find<QCheckBox>(*main, "WatchChannel").isChecked(), !toggles);
    QCOMPARE(Fixture().IniLines().contains(QStringLiteral("ort=0")), toggles);
  }

  void HomeAndEndInTheGrid() {
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(main->ContentSelectedRow(), 2);
    // In a plain table view Home and End move along the row. Here they go to the first and the
    // last programme, 1 and 3, while the current column stays 1 and the heading is never selected.
    QTest::keyClick(&Find<QTableWidget>(*main, "Content"), Qt::Key_End);
    QCOMPARE(main->ContentSelectedRow(), 3);
    QCOMPARE(Find<QTableWidget>(*main, "Content").currentColumn(), 1);
    QTest::keyClick(&Find<QTableWidget>(*main, "Content"), Qt::Key_Home);
    QCOMPARE(main->ContentSelectedRow(), 1);
    QCOMPARE(Find<QTableWidget>(*main, "Content").currentColumn(), 1);
  }

  // Four controls, each with and without a notification area, make eight rows.
  void EscapeMinimisesFromAnyControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("tray");
    for (const char* control : {"DateSelector", "ChannelSelector", "Content", "WatchChannel"}) {
      QTest::addRow("%s, tray", control) << QString::fromLatin1(control) << true;
      QTest::addRow("%s, no tray", control) << QString::fromLatin1(control) << false;
    }
  }
  void EscapeMinimisesFromAnyControl() {
    QFETCH(QString, control);
    QFETCH(bool, tray);
    auto main = Started(tray);
    QVERIFY(main);
    // The branches have different widget types, and the casts give the conditional a common one.
    QWidget* target =
        control == "DateSelector" ? static_cast<QWidget*>(&Find<TDateField>(*main, "DateSelector"))
        : control == "ChannelSelector" ? &Find<QComboBox>(*main, "ChannelSelector")
        : control == "Content" ? static_cast<QWidget*>(&Find<QTableWidget>(*main, "Content"))
                               : &Find<QCheckBox>(*main, "WatchChannel");
    QTest::keyClick(target, Qt::Key_Escape);
    // Gone to the tray at once, the window leaves the icon there to come back by.
    QVERIFY(Find<QSystemTrayIcon>(*main, "Trayer").isVisible());
    if (tray) {
      QVERIFY(main->isHidden());
    } else {
      QVERIFY(main->isMinimized());
      QVERIFY(main->isVisible());
    }
    // The tray menu's own item brings the window back from either state.
    Find<QAction>(*main, "menuOrvex").trigger();
    QVERIFY(main->isVisible());
    QVERIFY(!main->isMinimized());
  }

  void DateCannotBeTyped() {
    auto main = Started();
    QVERIFY(main);
    // Digits and both stepping keys must leave the date as it was; a spin-type date editor would
    // take them.
    QTest::keyClicks(&Find<TDateField>(*main, "DateSelector"), "15");
    QTest::keyClick(&Find<TDateField>(*main, "DateSelector"), Qt::Key_Up);
    QTest::keyClick(&Find<TDateField>(*main, "DateSelector"), Qt::Key_PageDown);
    QCOMPARE(Find<TDateField>(*main, "DateSelector").date(), QDate(2026, 7, 2));

    // The calendar is the way to another date; the grid follows.
    QTest::keyClick(&Find<TDateField>(*main, "DateSelector"), Qt::Key_F4);
    QCalendarWidget* calendar = Find<TDateField>(*main, "DateSelector").calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    // This merely marks a day in the calendar; Return then chooses it. The key goes to the inner
    // widget that has the focus, if there is one.
    calendar->setSelectedDate(QDate(2026, 7, 3));
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    QTRY_COMPARE(Find<TDateField>(*main, "DateSelector").date(), QDate(2026, 7, 3));
    QCOMPARE(main->ContentCell(1, 0), QStringLiteral("Первый канал, июль, 3, пятница"));
    QCOMPARE(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(Qt::red));
    QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
  }

  void TinyModeThereAndBack() {
    auto main = Started();
    QVERIFY(main);
    // A channel other than the first is chosen so that a selection lost while the frame changes
    // would show.
    Choose(Find<QComboBox>(*main, "ChannelSelector"), 1);
    const QPoint normal = main->pos();
    const int offset = main->CaptionOffset();
    QVERIFY(offset > 0);
    const int outerWidth = main->frameGeometry().width();

    QTest::mouseClick(&Find<QToolButton>(*main, "SwitchButton"), Qt::LeftButton);
    QVERIFY(main->IsTiny());
    QVERIFY(main->isVisible());
    QCOMPARE(main->height(), 40);
    QCOMPARE(main->width(), outerWidth);  // frameless: outer and client are one
    // The tiny window has no caption, so it starts lower by the caption's height: with a 20-pixel
    // caption, a top of 137 becomes 157. The row of controls thus stays at the same place on the
    // screen.
    QCOMPARE(main->OuterPos(), normal + QPoint(0, offset));
    QCOMPARE(main->geometry().topLeft(), normal + QPoint(0, offset));
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 1);
    QCOMPARE(Find<QFrame>(*main, "Bevel").frameShadow(), QFrame::Raised);
    QCOMPARE(Find<QFrame>(*main, "Bevel").height(), 40);
    QVERIFY(!Find<QTableWidget>(*main, "Content").isEnabled());
    QVERIFY(!Find<TDateField>(*main, "DateSelector").isEnabled());
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());

    QTest::mouseClick(&Find<QToolButton>(*main, "SwitchButton"), Qt::LeftButton);
    QVERIFY(!main->IsTiny());
    QVERIFY(main->isVisible());
    // One pixel less than the 351 of start-up; the width and the place return exactly.
    QCOMPARE(main->height(), 350);
    QCOMPARE(main->width(), 589);
    QCOMPARE(main->pos(), normal);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 1);
    QCOMPARE(Find<QFrame>(*main, "Bevel").frameShadow(), QFrame::Sunken);
    QVERIFY(Find<QTableWidget>(*main, "Content").isEnabled());
    QVERIFY(Find<TDateField>(*main, "DateSelector").isEnabled());
  }

  void StartsTinyWithTheNormalFrameMeasured() {
    QSize normalOuter;
    int offset = 0;
    {
      // The inner block destroys the first window, which stores its place, before the settings for
      // the second start are written.
      auto normal = Started();
      QVERIFY(normal);
      normalOuter = normal->frameGeometry().size();
      normal->SetTiny(true);  // measured on the frame as shown
      offset = normal->CaptionOffset();
    }
    QVERIFY(offset > 0);
    Fixture().WriteIni("[General]\r\nStartRolled=1\r\nTop=200\r\nLeft=300\r\n");
    auto main = Started();
    QVERIFY(main);
    QVERIFY(main->IsTiny());
    QCOMPARE(main->CaptionOffset(), offset);
    // The stored Top is that of the normal window, so a tiny start adds the caption's height to
    // 200. The width is the normal window's outer one, borders included, as the tiny frame has
    // none.
    const QRect tiny(300, 200 + offset, normalOuter.width(), 40);
    QCOMPARE(main->geometry(), tiny);

    // The row of controls stays where it is, both ways.
    main->SetTiny(false);
    QCOMPARE(main->pos(), QPoint(300, 200));
    QCOMPARE(main->geometry().top(), tiny.top());
    // Leaving tiny mode gives a client height of 350 where the normal start gave 351, hence the
    // one taken off.
    QCOMPARE(main->frameGeometry().size(), QSize(normalOuter.width(), normalOuter.height() - 1));
    main->SetTiny(true);
    QCOMPARE(main->geometry(), tiny);
  }

  void RowsStandAsDesigned() {
    auto main = Started();
    QVERIFY(main);
    // The distance between two rows equals the height of one, so there is no gap for grid lines.
    QCOMPARE(Find<QTableWidget>(*main, "Content").rowViewportPosition(1) -
                 Find<QTableWidget>(*main, "Content").rowViewportPosition(0),
             16);
    QCOMPARE(Find<QTableWidget>(*main, "Content").rowHeight(0), 16);

    // The list is laid out when its popup is shown, so the item positions are read after that.
    Find<QComboBox>(*main, "ChannelSelector").showPopup();
    QAbstractItemView* list = Find<QComboBox>(*main, "ChannelSelector").view();
    QTRY_VERIFY(list->isVisible());
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QCOMPARE(second.top() - first.top(), 13);
    Find<QComboBox>(*main, "ChannelSelector").hidePopup();
  }

  void LeavingTinyModeShowsTheInformerAsTheSettingsSay() {
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    // Written straight to the settings, past the dialog, so the visible informer does not change
    // at once. Leaving tiny mode reads the setting anew.
    main->Session().Settings().WriteBool(core::kGeneral, core::kInformerKey, false);
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
    main->SetTiny(false);
    QVERIFY(!Find<TInformerPanel>(*main, "Informer").isVisible());
  }

  void QuittingAfterATripToTinyModeStoresTheNormalTop() {
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    main->SetTiny(false);
    // The caption's height added on the way in must be taken off on the way out, or the stored Top
    // would grow with each trip.
    QCOMPARE(main->OuterPos(), QPoint(191, 137));
    main.reset();
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("Top=137")));
  }

  void QuittingWhileTinyStoresTheNormalTop() {
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    const int offset = main->CaptionOffset();
    // The spy has to be attached before the action runs, as it counts just the signals sent after
    // it is made.
    QSignalSpy closed(main.get(), &TMain::Closed);
    Find<QAction>(*main, "menuQuit").trigger();
    QCOMPARE(closed.count(), 1);
    main.reset();
    QVERIFY(offset > 0);
    // The window stood at 137 plus the caption when it closed, but the stored Top is the normal
    // window's.
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("Top=137")));
    QVERIFY(Fixture().IniLines().contains(QStringLiteral("Left=191")));
    // Started tiny from there, the window stands where it stood, start after start.
    Fixture().WriteIni("[General]\r\nStartRolled=1\r\nTop=137\r\nLeft=191\r\n");
    // Three starts in a row, because a caption added or taken off once too often would move the
    // window a little further each time. The pointer is empty at each pass, so two windows never
    // share the settings file.
    for (int start = 0; start < 3; ++start) {
      main = Started();
      QVERIFY(main);
      QCOMPARE(main->OuterPos(), QPoint(191, 137 + offset));
      main.reset();
      QVERIFY(Fixture().IniLines().contains(QStringLiteral("Top=137")));
    }
  }

  void MinimizeButtonAndCaptionMinimiseGoToTheTray() {
    auto main = Started();
    QVERIFY(main);
    QTest::mouseClick(&Find<QToolButton>(*main, "MinimizeButton"), Qt::LeftButton);
    QVERIFY(main->isHidden());
    // The signal is sent by hand in place of a click on the icon; a single and a double click both
    // bring the window back.
    emit Find<QSystemTrayIcon>(*main, "Trayer").activated(QSystemTrayIcon::Trigger);
    QVERIFY(main->isVisible());
    main->showMinimized();  // the caption's button
    // The button's handler hides the window at once, while minimising by the caption is answered
    // through the event loop, so this check waits.
    QTRY_VERIFY(main->isHidden());
    emit Find<QSystemTrayIcon>(*main, "Trayer").activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(main->isVisible());
    QVERIFY(!main->isMinimized());
  }

  void AboutBox() {
    auto main = Started();
    QVERIFY(main);
    test::TModalAnswerer& answerer = Answerer();
    answerer.ThenOk();
    Find<QAction>(*main, "menuAbout").trigger();
    QCOMPARE(answerer.Seen.size(), 1u);
    QCOMPARE(answerer.Seen[0].Caption, QStringLiteral("Об авторе"));
    // Just the beginning is compared, so the rest of the text may change freely.
    QVERIFY(answerer.Seen[0].Text.startsWith(QStringLiteral("Orvex viewer\nversion 2.03\n\n")));
    QVERIFY(answerer.Failures.isEmpty());
  }

  void MenuButtonDropsTheTrayMenu() {
    auto main = Started();
    QVERIFY(main);
    QTest::mouseClick(&Find<QToolButton>(*main, "menuButton"), Qt::LeftButton);
    QTRY_VERIFY(Find<QMenu>(*main, "TrayerMenu").isVisible());
    // The designed nine (the search and "now and next" among them) and one channel.
    QCOMPARE(Find<QMenu>(*main, "TrayerMenu").actions().size(), 10);
    // The first channel is the only one watched, so it alone has an item, placed last: its name,
    // the programme on now and the time it began.
    QCOMPARE(Find<QMenu>(*main, "TrayerMenu").actions().last()->text(),
             QStringLiteral("Первый канал: Время (21:00)"));
    Find<QMenu>(*main, "TrayerMenu").close();
  }
};

}  // namespace orvex::viewer

// Makes the application object, runs the tests and returns their result as the exit code. A
// Q_OBJECT class declared in a .cpp needs its generated code included in that same file, after the
// class.
QTEST_MAIN(orvex::viewer::TMainTest)
#include "tmain_test.moc"
