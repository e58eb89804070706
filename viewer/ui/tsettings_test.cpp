/*
 * Runs the settings dialog against a main window and settings files in a scratch folder, and
 * checks both the widgets and the lines left on disk. Before each test a control file with two
 * channels is written, because the main window loads it when it starts. Some tests build the
 * dialog themselves and call SaveSettings; others open it through the menu or the first start,
 * where the call returns only after the dialog is closed. For those, the answers have to be queued
 * before the call, in the order in which the windows will appear.
 */
#include "viewer/ui/tsettings.h"

#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include "viewer/ui/tmain.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

using test::Find;
using test::TFixture;
using test::TModalAnswerer;

namespace {

// Two channels make the valid list rows 0 and 1. The first has a second, longer title, and that is
// the one the dialog lists.
void WriteStore(TFixture& fixture) {
  fixture.WriteChannels({QStringLiteral("CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +"),
                         QStringLiteral("CHANNEL + \"ntv\" \"НТВ\"")});
}

// Returns null when the start fails, so each test checks the pointer before using it. Files that
// the start itself should read must be written before this call.
std::unique_ptr<TMain> Started() {
  auto main = test::MakeMain();
  if (!main->FormCreate()) return nullptr;
  main->show();
  return main;
}

// Queues an answer that lets `edit` work on the settings dialog; `edit` closes it.
void AnswerSettings(TModalAnswerer& answerer, const std::function<void(TSettings&)>& edit) {
  // The function is captured by value because it runs later, from the answerer's timer. A failed
  // check inside it returns from this function only; the dialog then stays open until the
  // answerer's watchdog rejects it.
  answerer.Then([edit](QWidget* widget) {
    auto* dialog = qobject_cast<TSettings*>(widget);
    QVERIFY(dialog != nullptr);
    edit(*dialog);
  });
}

// Collects the lines after the section's heading up to the next line starting with a bracket, or
// to the end of the file. The heading is matched with exactly this spelling; without it the result
// is empty.
QStringList GeneralLines(const TFixture& fixture) {
  const QStringList lines = fixture.IniLines();
  const qsizetype start = lines.indexOf(QStringLiteral("[General]"));
  if (start < 0) return {};
  QStringList general;
  for (qsizetype i = start + 1; i < lines.size() && !lines[i].startsWith('['); ++i) {
    general += lines[i];
  }
  return general;
}

}  // namespace

// QTest calls init before and cleanup after each test function and each data row, so no test sees
// the files of another.
class TSettingsTest : public test::TGuardedTest {
  Q_OBJECT

 private slots:
  void init() {
    // The base class creates the fixture that WriteStore writes into, so it has to go first.
    TGuardedTest::init();
    WriteStore(Fixture());
  }

  void FillsFromDefaultsWithoutASettingsFile() {
    auto main = Started();
    QVERIFY(main);
    TSettings dialog(*main);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
    // The designed size and a row below for the reminder lead.
    QCOMPARE(dialog.size(), QSize(420, 240));
    QCOMPARE(Find<QListWidget>(dialog, "DefaultChannel").count(), 2);
    QCOMPARE(Find<QListWidget>(dialog, "DefaultChannel").item(0)->text(),
             QStringLiteral("Первый канал"));
    QCOMPARE(Find<QListWidget>(dialog, "DefaultChannel").currentRow(), 0);
    QVERIFY(!Find<QCheckBox>(dialog, "StartMinimized").isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "StartRolled").isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "EnableInformer").isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "OneChannelWhileRoll").isChecked());
    QCOMPARE(Find<QLineEdit>(dialog, "Orvexctl").text(), QStringLiteral("orvex.ctl"));
    // Filling the path field sets the edit mark on the way, so this shows that the mark was
    // cleared afterwards.
    QVERIFY(!dialog.PathEdited());
    QVERIFY(Find<QPushButton>(dialog, "OkButton").isDefault());
  }

  void FillsFromTheSettingsFile() {
    auto main = Started();
    QVERIFY(main);
    // Written after start-up: the path would be used by the load.
    Fixture().WriteIni(
        "[general]\r\ndefaultchannel=1\r\nStartMinimized=1\r\nStartRolled=2\r\nInformer=0\r\n"
        "OneChannelWhileRoll=0\r\norvex.ctl=\"d:\\tv\\orvex.ctl\"\r\n");
    // The dialog reads the file when it is built, not when the viewer starts, so it sees what was
    // just written. The text also covers looser forms: a section and key in lower case, 2 as a
    // checked option, and a path in quotes that shows without them.
    TSettings dialog(*main);
    QCOMPARE(Find<QListWidget>(dialog, "DefaultChannel").currentRow(), 1);
    QVERIFY(Find<QCheckBox>(dialog, "StartMinimized").isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "StartRolled").isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "EnableInformer").isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "OneChannelWhileRoll").isChecked());
    QCOMPARE(Find<QLineEdit>(dialog, "Orvexctl").text(), QStringLiteral("d:\\tv\\orvex.ctl"));
    QVERIFY(!dialog.PathEdited());
  }

  // The whole section is compared, so order and number of lines count too: a reminder lead left
  // untouched adds no seventh line.
  void OkWithoutChangesWritesTheSixKeys() {
    auto main = Started();
    QVERIFY(main);
    main->MinimizeToTray();
    test::TModalAnswerer& answerer = Answerer();
    AnswerSettings(answerer,
                   [](TSettings& dialog) { Find<QPushButton>(dialog, "OkButton").click(); });
    Find<QAction>(*main, "menuSettings").trigger();
    QVERIFY(main->isVisible());  // the dialog brings the window back first
    QCOMPARE(answerer.Seen.size(), 1u);
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
    QCOMPARE(GeneralLines(Fixture()),
             QStringList({"DefaultChannel=0", "StartMinimized=0", "StartRolled=0", "Informer=1",
                          "OneChannelWhileRoll=1", "orvex.ctl=orvex.ctl"}));
  }

  // The edit is undone before OK, so the path is the same as before, and the restart message still
  // comes because the mark records the change and not the difference.
  void EditedPathAsksForARestart() {
    auto main = Started();
    QVERIFY(main);
    test::TModalAnswerer& answerer = Answerer();
    AnswerSettings(answerer, [](TSettings& dialog) {
      Find<QLineEdit>(dialog, "Orvexctl").setFocus();
      Find<QLineEdit>(dialog, "Orvexctl").end(false);
      // The letter travels as the event's text under an unknown key, since it is the text that the
      // line edit inserts.
      QTest::sendKeyEvent(QTest::Click, &Find<QLineEdit>(dialog, "Orvexctl"), Qt::Key_unknown,
                          QStringLiteral("ж"), Qt::NoModifier);
      QCOMPARE(Find<QLineEdit>(dialog, "Orvexctl").text(), QStringLiteral("orvex.ctlж"));
      QTest::keyClick(&Find<QLineEdit>(dialog, "Orvexctl"), Qt::Key_Backspace);
      QCOMPARE(Find<QLineEdit>(dialog, "Orvexctl").text(), QStringLiteral("orvex.ctl"));
      Find<QPushButton>(dialog, "OkButton").click();
    });
    // One ThenOk closes the restart message, the next accepts the settings dialog itself. Three
    // windows in all, dialog, message, dialog, show that the second save brought no message.
    answerer.ThenOk();
    Find<QAction>(*main, "menuSettings").trigger();
    answerer.ThenOk();
    Find<QAction>(*main, "menuSettings").trigger();  // a second time: the mark starts clear again
    QCOMPARE(answerer.Seen.size(), 3u);
    QCOMPARE(answerer.Seen[1].Caption, QStringLiteral("Внимание"));
    QCOMPARE(
        answerer.Seen[1].Text,
        QStringLiteral("Для вступления изменений в силу вы должны перезапустить Orvex viewer."));
    QCOMPARE(answerer.Seen[2].Caption, QStringLiteral("Настройки"));
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
  }

  void CancelChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
  }
  // Runs once for each data row. Three values are changed before leaving, so a save by mistake
  // would show in the file, and a hidden informer would show in the window.
  void CancelChangesNothing() {
    QFETCH(bool, escape);
    auto main = Started();
    QVERIFY(main);
    const QStringList before = Fixture().IniLines();
    test::TModalAnswerer& answerer = Answerer();
    AnswerSettings(answerer, [escape](TSettings& dialog) {
      Find<QCheckBox>(dialog, "EnableInformer").setChecked(false);
      Find<QListWidget>(dialog, "DefaultChannel").setCurrentRow(1);
      Find<QLineEdit>(dialog, "Orvexctl").setText("other.ctl");
      if (escape) {
        // Sent to the dialog itself, where QDialog turns Escape into reject, as the Cancel button
        // does.
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else {
        Find<QPushButton>(dialog, "CancelButton").click();
      }
    });
    Find<QAction>(*main, "menuSettings").trigger();
    QCOMPARE(answerer.Seen.size(), 1u);
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
    QCOMPARE(Fixture().IniLines(), before);
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
  }

  // Switching the option off hides the informer at once in normal mode. In tiny mode the informer
  // is shown in spite of the stored option, and a save there leaves it visible until the window
  // returns to normal.
  void InformerOptionActsAtOnceOnlyInNormalMode() {
    auto main = Started();
    QVERIFY(main);
    TSettings normal(*main);
    Find<QCheckBox>(normal, "EnableInformer").setChecked(false);
    normal.SaveSettings();
    QVERIFY(!Find<TInformerPanel>(*main, "Informer").isVisible());

    main->SetTiny(true);
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
    // A second dialog, filled anew after the switch. SaveSettings asks the main window for its
    // mode at the moment of saving.
    TSettings tiny(*main);
    Find<QCheckBox>(tiny, "EnableInformer").setChecked(false);
    tiny.SaveSettings();
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
    main->SetTiny(false);
    QVERIFY(!Find<TInformerPanel>(*main, "Informer").isVisible());
  }

  // Starts with the option off, so the watch box is enabled in tiny mode; the save must then
  // disable it without another change of mode.
  void OneChannelOptionDisablesTheWatchBoxInTinyMode() {
    Fixture().WriteIni("[General]\r\nOneChannelWhileRoll=0\r\n");
    auto main = Started();
    QVERIFY(main);
    main->SetTiny(true);
    QVERIFY(Find<QCheckBox>(*main, "WatchChannel").isEnabled());
    TSettings dialog(*main);
    Find<QCheckBox>(dialog, "OneChannelWhileRoll").setChecked(true);
    dialog.SaveSettings();
    QVERIFY(!Find<QCheckBox>(*main, "WatchChannel").isEnabled());
  }

  // Index 5 is beyond the two rows, so nothing is selected, and saving without a selection writes
  // -1 in place of the stored 5.
  void StoredChannelBeyondTheListStoresMinusOne() {
    Fixture().WriteIni("[General]\r\nDefaultChannel=5\r\n");
    auto main = Started();
    QVERIFY(main);
    TSettings dialog(*main);
    QVERIFY(Find<QListWidget>(dialog, "DefaultChannel").selectedItems().isEmpty());
    dialog.SaveSettings();
    QVERIFY(GeneralLines(Fixture()).contains(QStringLiteral("DefaultChannel=-1")));
  }

  void AFirstStartAsksForTheControlFileUntilOneReads() {
    // The control file gets another name, so the start finds none under the default one and the
    // second answer has a real file to point to.
    QVERIFY(QFile::rename(Fixture().Path(QStringLiteral("orvex.ctl")),
                          Fixture().Path(QStringLiteral("tv.ctl"))));
    test::TModalAnswerer& answerer = Answerer();
    const auto choose = [&answerer](const QString& path) {
      // The path is copied into the answer, which runs only inside FormCreate further down, long
      // after this call has returned.
      AnswerSettings(answerer, [path](TSettings& dialog) {
        // The answerer calls this while the dialog is on screen, so isVisible tells whether the
        // button was really shown.
        QVERIFY(Find<QToolButton>(dialog, "BrowseButton").isVisible());
        QVERIFY(!Find<QListWidget>(dialog, "DefaultChannel").isEnabled());
        Find<QLineEdit>(dialog, "Orvexctl").setText(path);
        Find<QPushButton>(dialog, "OkButton").click();
      });
    };
    // The answers follow the windows one by one: a path that cannot be opened, the error box, then
    // the dialog again with a path that can.
    choose(QStringLiteral("absent.ctl"));
    answerer.ThenOk();  // the error box, then the dialog again
    choose(QStringLiteral("tv.ctl"));
    auto main = test::MakeMain();
    QVERIFY(main->FormCreate(true));
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
    QCOMPARE(answerer.Seen.size(), 3u);
    QCOMPARE(answerer.Seen[1].Caption, QStringLiteral("Ошибка"));
    QCOMPARE(answerer.Seen[1].Text, QStringLiteral("absent.ctl(0): не смогли открыть"));
    QVERIFY(Find<QComboBox>(*main, "ChannelSelector").count() > 0);  // started on it
    // The viewer is destroyed first, so the check sees the file as it stands after the viewer has
    // gone.
    main.reset();
    QVERIFY(GeneralLines(Fixture()).contains(QStringLiteral("orvex.ctl=tv.ctl")));
  }

  // Without a control file and without an answer FormCreate gives false. A single window seen
  // means that no error box follows the cancelled question.
  void CancellingTheFirstStartsQuestionEndsTheViewer() {
    QVERIFY(QFile::remove(Fixture().Path(QStringLiteral("orvex.ctl"))));
    test::TModalAnswerer& answerer = Answerer();
    AnswerSettings(answerer,
                   [](TSettings& dialog) { Find<QPushButton>(dialog, "CancelButton").click(); });
    auto main = test::MakeMain();
    QVERIFY(!main->FormCreate(true));
    QCOMPARE(answerer.Seen.size(), 1u);
  }

  void RefusedWriteShowsTheErrorAndSkipsTheRest() {
    // A second fixture on top of the base class's: it makes its own folder the current one, and
    // its destructor returns to the first.
    TFixture fixture("настройки");  // the path shows as named
    WriteStore(fixture);
    auto main = Started();
    QVERIFY(main);
    const QString ini = fixture.Path(QStringLiteral("orvexv.ini"));
    // Succeeds only if the file exists, so the start must already have left one. Without the
    // owner's write permission the save is refused.
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QStringList before = fixture.IniLines();
    test::TModalAnswerer& answerer = Answerer();
    AnswerSettings(answerer, [](TSettings& dialog) {
      Find<QCheckBox>(dialog, "EnableInformer").setChecked(false);
      Find<QLineEdit>(dialog, "Orvexctl").setText("other.ctl");
      Find<QPushButton>(dialog, "OkButton").click();
    });
    // Answers the error box. Seeing two windows shows that the restart message was skipped,
    // although the path was edited.
    answerer.ThenOk();
    Find<QAction>(*main, "menuSettings").trigger();
    // Given back before the checks, because a failed check returns at once and would leave the
    // file read-only.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
    QCOMPARE(answerer.Seen.size(), 2u);
    QCOMPARE(answerer.Seen[1].Caption, QStringLiteral("Orvex viewer"));
    QCOMPARE(answerer.Seen[1].Text, QStringLiteral("Unable to write to ") + ini);
    QVERIFY2(answerer.Failures.isEmpty(), qPrintable(answerer.Failures.join(" | ")));
    QCOMPARE(fixture.IniLines(), before);
    // The option was off in the dialog, but the refused write ends SaveSettings before it reaches
    // the informer.
    QVERIFY(Find<TInformerPanel>(*main, "Informer").isVisible());
  }
};

}  // namespace orvex::viewer

// Supplies main with a QApplication, which widgets need. The test class has Q_OBJECT in a source
// file, so its moc output must be included below.
QTEST_MAIN(orvex::viewer::TSettingsTest)
#include "tsettings_test.moc"
