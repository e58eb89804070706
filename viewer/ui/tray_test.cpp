/*
 * Checks the tray menu's channel lines and the informer's running line against channel and
 * programme data written by the fixture. Each test writes its channel list before Started()
 * creates and shows the window. Menu tests then emit aboutToShow, which rebuilds the lines without
 * a real pop-up, and compare the entries as plain values: the designed ones first, the built ones
 * after them. Informer tests mostly tick the timer by hand, so the order of passes doesn't depend
 * on real time.
 */
#include <QScreen>
#include <QTest>

#include "viewer/ui/tmain.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

using test::Choose;
using test::Find;
using test::TFixture;
using test::Tick;

namespace {

// A copy of what matters in a menu entry. It holds no pointer to the action, so it stays valid
// after the next pop-up destroys the built items, and the defaulted comparison lets QCOMPARE work
// on whole lists.
struct TItem {
  QString Text;
  int Tag;
  bool Separator;
  bool Enabled;
  friend bool operator==(const TItem&, const TItem&) = default;
};

// Reads the top menu alone and doesn't rebuild it, so a test must emit aboutToShow first to see
// current channel lines. Items inside submenus are not visited.
QList<TItem> Items(const TMain& main) {
  QList<TItem> items;
  for (const QAction* item : Find<QMenu>(main, "TrayerMenu").actions()) {
    items += {item->text(), item->data().toInt(), item->isSeparator(), item->isEnabled()};
  }
  return items;
}

// The entries in the order TrayerMenu() adds them, each with the designed tag, 0. An ampersand
// marks the access key, and the text after a tab is shown in the shortcut column.
QList<TItem> Designed() {
  return {{"&Orvex", 0, false, true},
          {"", 0, true, true},
          {"&Поиск...\tCtrl+F", 0, false, true},
          {"&Сейчас и далее...", 0, false, true},
          {"&Об авторе...", 0, false, true},
          {"&Настройки...", 0, false, true},
          {"", 0, true, true},
          {"Закр&ыть...", 0, false, true},
          {"", 0, true, true}};
}

// QCOMPARE finds this overload through the argument's namespace and prints the entries with it
// when lists differ. QtTest frees the returned buffer, so it has to come from QTest::toString.
char* toString(const TItem& item) {
  return QTest::toString(QStringLiteral("%1 [%2]%3%4")
                             .arg(item.Text)
                             .arg(item.Tag)
                             .arg(item.Separator ? " separator" : "")
                             .arg(item.Enabled ? "" : " disabled"));
}

// The tag is the channel's place in the whole channel list counted from one, not its place among
// the watched ones: the channel at index 2 has tag 3 even if index 1 is unwatched.
TItem Channel(const QString& text, int tag) {
  return {text, tag, false, true};
}
TItem Divider() {
  return {"", 729, true, true};
}

// Returns null if the window can't be created or shown, so callers verify the pointer before using
// it. The timer is stopped after FormCreate and before the window is shown, which keeps an
// automatic pass from slipping in between.
std::unique_ptr<TMain> Started() {
  auto main = test::MakeMain(true);
  if (!main->FormCreate()) return nullptr;
  Find<QTimer>(*main, "Informationer").stop();  // the tests drive the informer themselves
  if (!test::ShowWithTray(*main)) return nullptr;
  return main;
}

// Lines the informer starts, one pass after another.
QStringList Rotation(TMain& main, int passes) {
  QStringList lines;
  for (int i = 0; i < passes; ++i) {
    Tick(Find<QTimer>(main, "Informationer"));
    // Joining with a bar turns a pass into one string, so a pass that wrongly started two lines
    // would not match the expected text.
    lines += Find<TInformerPanel>(main, "Informer").Lines().join('|');
    // Without this the next tick would find the line still running and leave it in place.
    Find<TInformerPanel>(main, "Informer").SetActive(false);  // the pass ends
  }
  return lines;
}

// Writes channels c0 to c5 and one programme for each. The string lists the digits of the watched
// ones: "025" marks c0, c2 and c5 with a plus and the others with a minus. The start time carries
// the channel's number too, so c2 has "Передача 2" at 21.02, and a mixed-up channel shows in both
// title and time.
void WriteSixChannels(TFixture& fixture, const QString& watched) {
  QStringList lines;
  for (int i = 0; i < 6; ++i) {
    lines += QStringLiteral("CHANNEL + \"c%1\" \"Канал %1\" \"Канал %1\" %2")
                 .arg(i)
                 .arg(watched.contains(QChar('0' + i)) ? '+' : '-');
    fixture.WriteTopic(7, 2, QStringLiteral("c%1").arg(i),
                       {{QStringLiteral("21.0%1").arg(i), QStringLiteral("Передача %1").arg(i)}});
  }
  fixture.WriteChannels(lines);
}

}  // namespace

class TrayTest : public test::TGuardedTest {
  Q_OBJECT

 private slots:
  // The second pop-up must replace the lines of the first, not add to them, and must pick up
  // changes made while the program runs.
  void MenuAfterTwoPopups() {
    Fixture().WriteChannels({QStringLiteral("CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +"),
                             QStringLiteral("CHANNEL + \"ntv\" \"НТВ\""),
                             QStringLiteral("CHANNEL + \"rtr\" \"РТР\" \"РТР\" +")});
    Fixture().WriteTopic(7, 2, QStringLiteral("ort"),
                         {{QStringLiteral("06.00"), QStringLiteral("Доброе утро")},
                          {QStringLiteral("21.00"), QStringLiteral("Время")}});
    auto main = Started();
    QVERIFY(main);
    // Before the first pop-up the menu holds nothing but the designed entries.
    QCOMPARE(Items(*main), Designed());
    QCOMPARE(Find<QMenu>(*main, "TrayerMenu").defaultAction(), &Find<QAction>(*main, "menuOrvex"));
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    // Index 1 is the second channel, "ntv", which started unwatched. Its new line takes the middle
    // place with tag 2, so lines follow the channel list and not the order in which watching was
    // switched on.
    main->Session().SetWatched(1, true);
    Fixture().WriteTopic(7, 2, QStringLiteral("ntv"),
                         {{QStringLiteral("21.15"), QStringLiteral("Футбол")}});
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    // Of the first channel's two programmes the 21.00 one is shown, not the 06.00 one. The third
    // channel is watched but has no programme data, and still gets a line that says so.
    const QList<TItem> expected = Designed() + QList<TItem>{
                                                   Channel("Первый канал: Время (21:00)", 1),
                                                   Channel("НТВ: Футбол (21:15)", 2),
                                                   Channel("РТР: нет программы", 3),
                                               };
    QCOMPARE(Items(*main), expected);
  }

  void ALongTitleIsCutWithItsTimeKeptAndShownWholeAsAHint() {
    // The sample is at least 300 characters long, beyond both the menu's and the informer's
    // limits. Its ampersand and angle brackets have to come through the hints unchanged.
    QString title;
    while (title.size() < 300) title += QStringLiteral("Очень длинное название & <передачи> ");
    title = title.trimmed();
    Fixture().WriteChannels({QStringLiteral("CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +")});
    Fixture().WriteTopic(7, 2, QStringLiteral("ort"), {{QStringLiteral("21.00"), title}});
    auto main = Started();
    QVERIFY(main);
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    const QAction* line = Find<QMenu>(*main, "TrayerMenu").actions().last();
    // The cut part takes 60 characters including the ellipsis, and " (21:00)" adds 8, for 68 in
    // all.
    QCOMPARE(line->text().size(), 60 + 8);
    QVERIFY(line->text().endsWith(QStringLiteral("… (21:00)")));
    QCOMPARE(line->toolTip(),
             QStringLiteral("Первый канал: ") + title + QStringLiteral(" (21:00)"));
    // The grid's row carries the whole title too; the informer's line is cut to 200.
    const auto& grid = Find<QTableWidget>(*main, "Content");
    QCOMPARE(grid.item(0, 1)->toolTip(), title);
    QCOMPARE(grid.item(0, 0)->toolTip(), title);
    Tick(Find<QTimer>(*main, "Informationer"));
    const QString informer = Find<TInformerPanel>(*main, "Informer").Lines().value(0);
    // Here the limit covers the title alone: 199 characters and the ellipsis make 200, with the
    // channel's name and the time in front not counted.
    QCOMPARE(informer,
             QStringLiteral("Первый канал: 21:00 - ") + title.left(199) + QStringLiteral("…"));
  }

  void ManyWatchedChannelsGoIntoMoreSubmenusThatFitTheScreen() {
    QStringList lines;
    QList<int> watched;
    for (int i = 1; i <= 2000; ++i) {
      // This picks 1, 4, 7 and so on up to 1999, which makes 667 watched channels, far more than
      // one menu can show. Channel i is at index i - 1, so its tag is i and the tags can be
      // compared with this list directly.
      const bool watch = i % 3 == 1 && watched.size() < 668;
      if (watch) watched += i;
      lines += QStringLiteral("CHANNEL + \"к%1\" \"Канал %1\" \"Канал %1\"%2")
                   .arg(i)
                   .arg(watch ? QStringLiteral(" +") : QString());
    }
    Fixture().WriteChannels(lines);
    auto main = Started();
    QVERIFY(main);
    QMenu& menu = Find<QMenu>(*main, "TrayerMenu");
    emit menu.aboutToShow();
    const int screen = menu.screen()->availableGeometry().height();
    // Every menu fits the screen's height; the channels follow each other, in their
    // order, down the chain of "Ещё" submenus.
    QList<int> reached;
    int submenus = 0;
    // Follows the chain from the tray menu into each submenu until a menu has none. Within a menu
    // the submenu's entry must come last, so reading the tags in this order gives the order the
    // user sees.
    for (const QMenu* shown = &menu; shown != nullptr;) {
      QVERIFY2(shown->sizeHint().height() <= screen, qPrintable(QString::number(submenus)));
      // The long list must not make a menu wide either; each stays under half the screen's width.
      QVERIFY(shown->sizeHint().width() < menu.screen()->availableGeometry().width() / 2);
      const QMenu* next = nullptr;
      for (const QAction* item : shown->actions()) {
        if (item->menu() != nullptr) {
          QCOMPARE(item, shown->actions().last());
          QCOMPARE(item->text(), QStringLiteral("Ещё"));
          next = item->menu();
        } else if (item->data().toInt() > 0 && item->data().toInt() != 729) {
          reached += item->data().toInt();
        }
      }
      if (next != nullptr) ++submenus;
      shown = next;
    }
    // Guards against a pass without meaning: on a screen tall enough for all the lines the
    // submenus would go untested.
    QVERIFY(submenus >= 1);
    QCOMPARE(reached, watched);
    QCOMPARE(menu.actions().at(0), &Find<QAction>(*main, "menuOrvex"));  // designed ones stay
  }

  // The divider names the channel it follows. After "a" it separates two lines and is shown; after
  // "b" it would end the menu with nothing below it and is left out.
  void Dividers_data() {
    QTest::addColumn<QString>("divider");
    QTest::addColumn<bool>("between");
    QTest::newRow("after the first") << "a" << true;
    QTest::newRow("after the last") << "b" << false;
  }
  void Dividers() {
    QFETCH(QString, divider);
    QFETCH(bool, between);
    // B's one programme starts at 22.00 and its line reads "ничего", which differs from the "нет
    // программы" of a channel without programme data.
    QList<TItem> channels{Channel("A: Кино (21:00)", 1), Channel("B: ничего", 2)};
    if (between) channels.insert(1, Divider());
    Fixture().WriteChannels({QStringLiteral("CHANNEL + \"a\" \"A\" \"A\" +"),
                             QStringLiteral("CHANNEL + \"b\" \"B\" \"B\" +"),
                             QStringLiteral("DIVIDER \"%1\"").arg(divider)});
    Fixture().WriteTopic(7, 2, "a", {{"21.00", "Кино"}});
    Fixture().WriteTopic(7, 2, "b", {{"22.00", "Новости"}});
    auto main = Started();
    QVERIFY(main);
    // Popping up twice shows that dividers, like channel lines, are rebuilt and don't pile up.
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    QCOMPARE(Items(*main), Designed() + channels);
  }

  void NothingWatched() {
    Fixture().WriteChannels(
        {QStringLiteral("CHANNEL + \"a\" \"A\""), QStringLiteral("CHANNEL + \"b\" \"B\"")});
    auto main = Started();
    QVERIFY(main);
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    // The notice is disabled, so it can't be chosen, and has the dividers' tag instead of a
    // channel's.
    const QList<TItem> expected =
        Designed() + QList<TItem>{{"наблюдение отключено", 729, false, false}};
    QCOMPARE(Items(*main), expected);
    // The informer falls back to the selected channel.
    Find<QComboBox>(*main, "ChannelSelector").setCurrentIndex(1);
    // With one channel to show, the second pass repeats it.
    QCOMPARE(Rotation(*main, 2), QStringList({"B: нет программы", "B: нет программы"}));
  }

  // Starts from a state that differs in every respect from the expected one: another date, tiny
  // mode, a hidden window and channel 0 selected. Choosing the line has to undo all of it.
  void ChannelItemBringsBackTheNormalWindow() {
    WriteSixChannels(Fixture(), "024");
    auto main = Started();
    QVERIFY(main);
    Find<TDateField>(*main, "DateSelector").setDate(QDate(2026, 7, 20));
    main->SetTiny(true);
    main->MinimizeToTray();
    // MinimizeToTray hides the window just when a notification area is available; otherwise it
    // would be minimized and this check would fail.
    QVERIFY(main->isHidden());
    emit Find<QMenu>(*main, "TrayerMenu").aboutToShow();
    // Positions 0 to 8 are the designed entries, channel 0 is at 9 and channel 2, the next watched
    // one, at 10.
    QAction* item = Find<QMenu>(*main, "TrayerMenu").actions().at(10);
    QCOMPARE(item->text(), QStringLiteral("Канал 2: Передача 2 (21:02)"));
    item->trigger();
    QVERIFY(!main->IsTiny());
    QVERIFY(main->isVisible());
    QCOMPARE(main->height(), 350);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 2);
    // The date returns from July 20 to July 2, the day WriteSixChannels writes programmes for.
    QCOMPARE(Find<TDateField>(*main, "DateSelector").date(), QDate(2026, 7, 2));
    QCOMPARE(main->ContentCell(1, 1), QStringLiteral("Передача 2"));
    QVERIFY(Find<QCheckBox>(*main, "WatchChannel").isChecked());
  }

  // Six passes over three watched channels go round twice, which checks both the skipping of
  // unwatched ones and the return to the first.
  void InformerRotatesOverTheWatchedChannels() {
    WriteSixChannels(Fixture(), "025");
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(Rotation(*main, 6),
             QStringList({"Канал 0: 21:00 - Передача 0", "Канал 2: 21:02 - Передача 2",
                          "Канал 5: 21:05 - Передача 5", "Канал 0: 21:00 - Передача 0",
                          "Канал 2: 21:02 - Передача 2", "Канал 5: 21:05 - Передача 5"}));
  }

  void InformerWaitsForTheRunningLine() {
    WriteSixChannels(Fixture(), "025");
    auto main = Started();
    QVERIFY(main);
    Tick(Find<QTimer>(*main, "Informationer"));
    Tick(Find<QTimer>(*main, "Informationer"));  // the first line still scrolls
    QVERIFY(Find<TInformerPanel>(*main, "Informer").Active());
    QCOMPARE(Find<TInformerPanel>(*main, "Informer").Lines(),
             QStringList{"Канал 0: 21:00 - Передача 0"});
    // The ignored tick must not advance the rotation either, or channel 2 would be passed over
    // once the first line ends.
    QCOMPARE(main->Session().RotationIndex(), 0);
  }

  // The selected channel, 0, is unwatched, so the first line has to come from the watched list and
  // not from the selection.
  void FirstLineIsTheOnlyWatchedChannel() {
    WriteSixChannels(Fixture(), "2");
    auto main = Started();
    QVERIFY(main);
    QCOMPARE(Find<QComboBox>(*main, "ChannelSelector").currentIndex(), 0);
    QCOMPARE(Rotation(*main, 2),
             QStringList({"Канал 2: 21:02 - Передача 2", "Канал 2: 21:02 - Передача 2"}));
  }

  // Both rows expect the same result: a missing setting works as if it were 1.
  void TinyModeShowsTheSelectedChannel_data() {
    QTest::addColumn<QString>("ini");
    QTest::newRow("set") << "[General]\r\nOneChannelWhileRoll=1\r\n";
    QTest::newRow("absent") << "";
  }
  void TinyModeShowsTheSelectedChannel() {
    QFETCH(QString, ini);
    WriteSixChannels(Fixture(), "025");
    if (!ini.isEmpty()) Fixture().WriteIni(ini);
    auto main = Started();
    QVERIFY(main);
    // Channel 3 is not among the watched ones, so its line can come only from the selection.
    Choose(Find<QComboBox>(*main, "ChannelSelector"), 3);
    main->SetTiny(true);
    QCOMPARE(Rotation(*main, 2),
             QStringList({"Канал 3: 21:03 - Передача 3", "Канал 3: 21:03 - Передача 3"}));
    // Another channel replaces the running line at once.
    Tick(Find<QTimer>(*main, "Informationer"));
    QVERIFY(Find<TInformerPanel>(*main, "Informer").Active());
    // The key moves the selection from 3 to 4 while a line runs. No tick follows, so the new line
    // must have been started by the change itself, and offset 0 shows that it begins anew.
    QTest::keyClick(&Find<QComboBox>(*main, "ChannelSelector"), Qt::Key_Down);
    QVERIFY(Find<TInformerPanel>(*main, "Informer").Active());
    QCOMPARE(Find<TInformerPanel>(*main, "Informer").Offset(), 0);
    QCOMPARE(Find<TInformerPanel>(*main, "Informer").Lines(),
             QStringList{"Канал 4: 21:04 - Передача 4"});
  }

  // With the setting at 0, tiny mode keeps the normal rotation over the watched channels.
  void TinyModeWithTheSettingOffRotates() {
    WriteSixChannels(Fixture(), "025");
    Fixture().WriteIni("[General]\r\nOneChannelWhileRoll=0\r\n");
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    QCOMPARE(Rotation(*main, 3),
             QStringList({"Канал 0: 21:00 - Передача 0", "Канал 2: 21:02 - Передача 2",
                          "Канал 5: 21:05 - Передача 5"}));
  }

  void InformerRunsFromItsTimer() {
    WriteSixChannels(Fixture(), "5");
    auto main = Started();
    QVERIFY(main);
    // Started() stopped this timer, so it is started again here to show that its own timeout
    // begins a line. The check polls while events are processed and gives up after five seconds.
    Find<QTimer>(*main, "Informationer").start();
    QTRY_VERIFY_WITH_TIMEOUT(Find<TInformerPanel>(*main, "Informer").Active(), 5000);
    QCOMPARE(Find<TInformerPanel>(*main, "Informer").Lines(),
             QStringList{"Канал 5: 21:05 - Передача 5"});
  }
};

}  // namespace orvex::viewer

// QTEST_MAIN creates the application object that widgets need and runs the private slots as tests.
// The class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(orvex::viewer::TrayTest)
#include "tray_test.moc"
