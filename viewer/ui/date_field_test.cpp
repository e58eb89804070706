// The date field of the main window and its calendar, as the keyboard and the eye meet them.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "viewer/ui/tmain.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

using test::Find;
using test::TFixture;

namespace {

// Gives null when the window can't be created or activated, because QVERIFY can only leave the
// function it stands in; callers check the pointer themselves.
std::unique_ptr<TMain> Started(TFixture& fixture) {
  fixture.WriteChannels({QStringLiteral("CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +")});
  fixture.WriteTopic(7, 2, QStringLiteral("ort"),
                     {{QStringLiteral("06.00"), QStringLiteral("Доброе утро")}});
  auto main = test::MakeMain();
  if (!main->FormCreate()) return nullptr;
  main->show();
  if (!QTest::qWaitForWindowActive(main.get())) return nullptr;
  return main;
}

// Keys as the window system hands them over: to the window, not to a chosen widget.
void Press(TMain& main, Qt::Key key) {
  // windowHandle() is null until the window has been created, so main must have been shown before.
  QTest::keyClick(main.windowHandle(), key);
}

}  // namespace

class TDateFieldTest : public test::TGuardedTest {
  Q_OBJECT

 private slots:
  // Each row runs the test once, with that many switches into tiny mode and back before the
  // calendar is opened.
  void CalendarTakesTheKeys_data() {
    QTest::addColumn<int>("tinyTrips");
    QTest::newRow("at start") << 0;
    QTest::newRow("after tiny mode and back") << 1;
    QTest::newRow("after two trips") << 2;
  }
  void CalendarTakesTheKeys() {
    QFETCH(int, tinyTrips);
    auto main = Started(Fixture());
    QVERIFY(main);
    for (int trip = 0; trip < tinyTrips; ++trip) {
      main->SetTiny(true);
      main->SetTiny(false);
    }
    // The keys go through the window to whatever has the focus, so it must be active again after
    // the trips.
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    Find<TDateField>(*main, "DateSelector").setFocus();
    QCalendarWidget* calendar = Find<TDateField>(*main, "DateSelector").calendarWidget();
    Press(*main, Qt::Key_F4);
    QTRY_VERIFY(calendar->isVisible());
    // Right moves from 2 to 3 July and Down a week on to 10 July. Had the calendar no focus, the
    // date would stay.
    Press(*main, Qt::Key_Right);
    Press(*main, Qt::Key_Down);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 7, 10));
    Press(*main, Qt::Key_Return);
    // Closing may take some turns of the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(Find<TDateField>(*main, "DateSelector").date(), QDate(2026, 7, 10));
    QCOMPARE(main->ContentCell(1, 0), QStringLiteral(" "));  // no file for that day
  }

  void CalendarSpeaksAsTheGridHeading() {
    const QLocale system;
    // With English as the default locale, Russian names in the calendar can't come from the
    // locale. The guard restores the default even when a QVERIFY leaves early.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(system); });
    auto main = Started(Fixture());
    QVERIFY(main);
    QCOMPARE(main->ContentCell(1, 0), QStringLiteral("Первый канал, июль, 2, четверг"));
    // Built when first dropped down, not for the first frame; dressed all the same.
    QVERIFY(!main->findChild<QCalendarWidget*>());
    Find<TDateField>(*main, "DateSelector").OpenCalendar();
    // calendarWidget() builds the calendar if there is none, so it may be called only after the
    // check that none exists.
    QCalendarWidget* calendar = Find<TDateField>(*main, "DateSelector").calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    // The button is found by the object name Qt gives it inside the calendar.
    const auto* month =
        calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("июль"));
    const auto* days = calendar->findChild<QAbstractItemView*>();
    QVERIFY(days);
    QStringList heading;
    // Row 0 of the calendar's model holds the names of the weekdays; seven columns also mean that
    // no week numbers are shown.
    for (int column = 0; column < days->model()->columnCount(); ++column)
      heading += days->model()->index(0, column).data().toString();
    QCOMPARE(heading, QStringList({"пн", "вт", "ср", "чт", "пт", "сб", "вс"}));
    // The calendar sits in a pop-up window of its own, which is closed here rather than left open.
    calendar->window()->close();
  }

  void FieldShowsNeitherCaretNorSelectedPart() {
    auto main = Started(Fixture());
    QVERIFY(main);
    auto* text = Find<TDateField>(*main, "DateSelector").findChild<QLineEdit*>();
    QVERIFY(text);
    // The focus is moved away first, so that the picture shows the field at rest.
    Find<QTableWidget>(*main, "Content").setFocus();
    const QImage unfocused = text->grab().toImage();
    // Focus gained by Tab is the case in which a date field would normally select a part of its
    // text.
    Find<TDateField>(*main, "DateSelector").setFocus(Qt::TabFocusReason);
    QVERIFY(Find<TDateField>(*main, "DateSelector").hasFocus());
    QVERIFY(!text->hasSelectedText());
    // Comparing pictures also reveals a caret, which hasSelectedText() can't report.
    QCOMPARE(text->grab().toImage(), unfocused);

    // A click on the text or a double click selects nothing either.
    QTest::mouseDClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
    QVERIFY(!text->hasSelectedText());
    // Setting a date rewrites the text, which must not leave a part selected either.
    Find<TDateField>(*main, "DateSelector").setDate(QDate(2026, 7, 3));
    QVERIFY(!text->hasSelectedText());
  }
};

}  // namespace orvex::viewer

// Supplies main() with a QApplication. The .moc file is included because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(orvex::viewer::TDateFieldTest)
#include "date_field_test.moc"
