// orvexq remind, ics and search --ics run as built on a fixture store, all against the
// same reminders.ini; the calendars read back by Debian's Python icalendar.
#include <gtest/gtest.h>

#include "common/testing/testutil.h"
#include "viewer/core/dated_store_test_support.h"

namespace orvex::viewer::cli {
namespace {

using core::TDate;
using core::test_support::WriteDatedTopic;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::ShellQuoted;
using testutil::WriteFile;

using TResult = testutil::ShellResult;

// Reads a calendar as a phone's calendar would and prints one line per event: UID,
// start and end in UTC, place, title, the alarm's minutes before the start. Fails on
// anything the parser finds broken or a property the standard requires that is missing.
constexpr const char* kCalendarReader = R"(import sys
import icalendar
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
assert not calendar.errors, calendar.errors
assert calendar['VERSION'] == '2.0' and calendar['PRODID']
uids = set()
for event in calendar.walk('VEVENT'):
    assert not event.errors, event.errors
    assert event['UID'] not in uids
    uids.add(event['UID'])
    assert event.decoded('DTSTAMP').utcoffset().total_seconds() == 0
    start = event.decoded('DTSTART')
    assert start.utcoffset().total_seconds() == 0
    end = event.decoded('DTEND').strftime('%Y-%m-%d %H:%M') if 'DTEND' in event else '-'
    (alarm,) = event.walk('VALARM')
    assert alarm['ACTION'] == 'DISPLAY'
    lead = -int(alarm.decoded('TRIGGER').total_seconds() // 60)
    print(event['UID'], start.strftime('%Y-%m-%d %H:%M'), end, event['LOCATION'],
          event['SUMMARY'], lead, sep='\t')
)";

// Each test gets its own scratch directory with a control file, a small store and the calendar
// reader script, then runs the built orvexq there through the shell. State passes between runs
// only through files in that directory, such as reminders.ini, so the order of commands inside a
// test matters.
class RemindCliTest : public ::testing::Test {
 protected:
  RemindCliTest() : Dir_("remind_cli") {
    std::string control;
    for (const char* line : {"TARGET \"store\"", "CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +",
                             "CHANNEL + \"ntv\" \"НТВ\"", "CHANNEL - \"off\" \"Выкл\""}) {
      // The control file is written in code page 866 with CRLF line ends, while this source holds
      // UTF-8. The "off" channel carries a minus, and CommandLineErrors expects it to be refused
      // just like an id that does not exist.
      control += Cp866(line) + "\r\n";
    }
    WriteFile(Dir_ / "orvex.ctl", control);
    WriteFile(Dir_ / "read_calendar.py", kCalendarReader);
    // Around 31 March 2024, when summer time begins in Berlin.
    Topic({2024, 3, 29}, {"19:00 Новости", "23:30 Кино", "01:10 Ночные новости"});
    // An entry whose time is earlier than the one before it falls after midnight: 01:50 here is on
    // 31 March by the calendar, and the tests ask for it under that date.
    Topic({2024, 3, 30}, {"06:00 Утро", "12:00 Том & Джерри <мульт>", "19:00 Новости",
                          "23:50 \"Ночной\" сеанс, часть 1; Ёлки", "01:50 Ночь"});
    // Nothing follows 19:00 in the store for this channel, so that programme has no known end.
    Topic({2024, 3, 31}, {"07:00 Утро воскресенья", "19:00 НОВОСТИ"});
    // The three spaces and the capital are deliberate: the series title " новости ДНЯ" must still
    // match this entry, and the output must keep the spaces as stored.
    Topic({2024, 3, 30}, {"09:00 Сегодня", "19:00 Новости   дня"}, "ntv");
  }

  void Topic(const TDate& date, const std::vector<std::string>& entries,
             const std::string& id = "ort") {
    WriteDatedTopic(Dir_ / "store", date, id, entries);
  }

  TResult Shell(const std::string& command) const {
    // The zone is set for each command, so the UTC times expected below do not depend on the
    // machine's own zone.
    return testutil::RunShell(Dir_, "TZ=Europe/Berlin " + command);
  }

  // orvexq at the given moment.
  TResult Orvexq(const std::string& now, const std::vector<std::string>& args) const {
    // The clock comes from --now, which makes every expectation repeatable. Arguments are quoted
    // one by one because titles hold spaces and the ids and dates must arrive unchanged.
    std::string command = ShellQuoted(ORVEXQ_EXE) + " --now " + ShellQuoted(now);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    return Shell(command);
  }

  // The calendar file read back, one line per event.
  TResult ReadCalendar(const std::string& file) const {
    // A failed assert in the script ends Python with a non-zero exit and a traceback, which
    // ExpectOutput then shows.
    return Shell("/usr/bin/python3 read_calendar.py " + ShellQuoted(file));
  }

  ScratchDir Dir_;
};

// Standard error must be empty too, so a stray warning fails the test even when the output is
// right.
void ExpectOutput(const TResult& result, const std::string& out) {
  EXPECT_EQ(result.Exit, 0) << result.Err;
  EXPECT_EQ(result.Out, out);
  EXPECT_EQ(result.Err, "");
}

// Before the first programme of the fixture, 19:00 on 29 March, so nothing in the store is over
// yet.
constexpr const char* kNow = "2024-03-29 12:00";

TEST_F(RemindCliTest, RemindAddSeriesListRemoveShareOneFile) {
  ExpectOutput(Orvexq(kNow, {"remind", "add", "ort", "2024-03-30", "23:50"}),
               "1\treminder\t2024-03-30\t23:50\tПервый канал\t\"Ночной\" сеанс, часть 1; Ёлки\n");
  // Not in the store (no file for the day): kept, and said so.
  ExpectOutput(Orvexq(kNow, {"remind", "add", "ntv", "2024-04-01", "21:00"}),
               "2\tmissing\t2024-04-01\t21:00\tНТВ\t\n");
  // The title is echoed as typed, leading space and capitals included; folding happens only when
  // titles are compared.
  ExpectOutput(Orvexq(kNow, {"remind", "series", "ntv", " новости ДНЯ"}),
               "3\tseries\t\t\tНТВ\t новости ДНЯ\n");
  // The same again gives the same ids.
  ExpectOutput(Orvexq(kNow, {"remind", "add", "ort", "2024-03-30", "23:50"}),
               "1\treminder\t2024-03-30\t23:50\tПервый канал\t\"Ночной\" сеанс, часть 1; Ёлки\n");
  // Found in the topic of 30 March, although the date given is the 31st. The id is 4 because the
  // repeated add above used none up.
  ExpectOutput(Orvexq(kNow, {"remind", "add", "ort", "2024-03-31", "01:50"}),
               "4\treminder\t2024-03-31\t01:50\tПервый канал\tНочь\n");
  // The order is by start, not by id, with the series last: 1, 4, 2, 3.
  ExpectOutput(Orvexq(kNow, {"remind", "list"}),
               "1\treminder\t2024-03-30\t23:50\tПервый канал\t\"Ночной\" сеанс, часть 1; Ёлки\n"
               "4\treminder\t2024-03-31\t01:50\tПервый канал\tНочь\n"
               "2\tmissing\t2024-04-01\t21:00\tНТВ\t\n"
               "3\tseries\t\t\tНТВ\t новости ДНЯ\n");
  ExpectOutput(Orvexq(kNow, {"remind", "remove", "2"}), "");
  const TResult again = Orvexq(kNow, {"remind", "remove", "2"});
  EXPECT_EQ(again.Exit, 2);
  EXPECT_EQ(again.Err, "orvexq: no reminder or series has the id 2\n");
  // Ids are never given twice.
  ExpectOutput(Orvexq(kNow, {"remind", "add", "ntv", "2024-03-30", "09:00"}),
               "5\treminder\t2024-03-30\t09:00\tНТВ\tСегодня\n");
  // A programme that is over leaves the list (and the file).
  ExpectOutput(Orvexq("2024-03-30 19:00", {"remind", "list"}),
               "1\treminder\t2024-03-30\t23:50\tПервый канал\t\"Ночной\" сеанс, часть 1; Ёлки\n"
               "4\treminder\t2024-03-31\t01:50\tПервый канал\tНочь\n"
               "3\tseries\t\t\tНТВ\t новости ДНЯ\n");
  // Ids 1 to 5 have been given out, so the next is 6, even though 2 was removed and 5 has expired.
  // The 22 characters end with the carriage return, so a longer number such as 60 would not pass.
  EXPECT_EQ(ReadFile(Dir_ / "reminders.ini").substr(0, 22), "[Reminders]\r\nNextId=6\r");
  EXPECT_TRUE(std::filesystem::exists(Dir_ / "reminders.ini.lock"));
}

TEST_F(RemindCliTest, AProgrammeAlreadyOverCannotBeAdded) {
  // The 12:00 programme ends when the next begins, at 19:00, so at exactly 19:00 it already counts
  // as over. The 06:00 one ended at 12:00.
  for (const char* time : {"12:00", "06:00"}) {
    const TResult over = Orvexq("2024-03-30 19:00", {"remind", "add", "ort", "2024-03-30", time});
    EXPECT_EQ(over.Exit, 2) << time;
    EXPECT_EQ(over.Out, "");
    EXPECT_EQ(over.Err, "orvexq: the programme is already over\n");
  }
  // Not in the store and its day gone by: over too.
  EXPECT_EQ(Orvexq("2024-03-30 19:00", {"remind", "add", "ntv", "2024-03-29", "21:00"}).Exit, 2);
  // On now: not over yet.
  EXPECT_EQ(Orvexq("2024-03-30 19:00", {"remind", "add", "ort", "2024-03-30", "19:00"}).Exit, 0);
  // Only the last add was accepted. A second section would mean that a refused one had been stored
  // as well.
  const std::string file = ReadFile(Dir_ / "reminders.ini");
  EXPECT_NE(file.find("Time=19:00\r\n"), std::string::npos);
  EXPECT_EQ(file.find("[Reminder 2]"), std::string::npos);
}

TEST_F(RemindCliTest, CommandLineErrors) {
  // These are mistakes in the command line itself, answered with the hint about --help. Times need
  // two-digit hours and stop before 24:00, and a title of blanks counts as none.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"remind"}, "remind needs add, series, list or remove"},
      {{"remind", "later"}, "remind needs add, series, list or remove"},
      {{"remind", "add", "ort", "2024-03-30"}, "remind add needs a channel id, a date and a time"},
      {{"remind", "add", "nope", "2024-03-30", "19:00"}, "unknown channel \"nope\""},
      {{"remind", "add", "off", "2024-03-30", "19:00"}, "unknown channel \"off\""},
      {{"remind", "add", "ort", "30.03.2024", "19:00"}, "bad date \"30.03.2024\" (YYYY-MM-DD)"},
      {{"remind", "add", "ort", "2024-03-30", "7:05"}, "bad time \"7:05\" (HH:MM)"},
      {{"remind", "add", "ort", "2024-03-30", "24:00"}, "bad time \"24:00\" (HH:MM)"},
      {{"remind", "series", "ort", "  "}, "remind series needs a title"},
      {{"remind", "remove", "x1"}, "bad id \"x1\""},
      {{"remind", "list", "all"}, "remind list takes no operands"},
      {{"ics", "ort"}, "ics takes no operands"},
      {{"day", "ort", "--ics"}, "--ics belongs to search"},
      {{"search", "x", "--output", "f"}, "--output belongs to xmltv and ics"},
      {{"remind", "list", "--days", "3"}, "--days and --offset belong to xmltv, search and ics"},
  };
  for (const auto& [args, message] : cases) {
    const TResult result = Orvexq(kNow, args);
    EXPECT_EQ(result.Exit, 2) << message;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, std::string("orvexq: ") + message + "\nTry \"orvexq --help\".\n");
  }
  // No refused command may create the file, including those that got as far as a valid subcommand.
  EXPECT_FALSE(std::filesystem::exists(Dir_ / "reminders.ini"));
}

TEST_F(RemindCliTest, IcsOfTheRemindedProgrammesReadsBack) {
  ASSERT_EQ(Orvexq(kNow, {"remind", "add", "ort", "2024-03-30", "23:50"}).Exit, 0);
  ASSERT_EQ(Orvexq(kNow, {"remind", "add", "ort", "2024-03-31", "19:00"}).Exit, 0);  // its last
  ASSERT_EQ(Orvexq(kNow, {"remind", "add", "ntv", "2024-04-01", "21:00"}).Exit, 0);  // missing
  ASSERT_EQ(Orvexq(kNow, {"remind", "series", "ntv", "НОВОСТИ ДНЯ"}).Exit, 0);
  // Ten differs from the default lead of 5 that the search test sees, so the last column proves
  // that the setting is read.
  WriteFile(Dir_ / "orvexv.ini", "[General]\r\nReminderLead=10\r\n");
  ExpectOutput(Orvexq(kNow, {"ics", "--output", "reminded.ics"}), "");
  // Four entries give three events, since the missing programme has none and the series
  // contributes the ntv one. Summer time shows in the offsets: 23:50 on the 30th is 22:50 UTC, one
  // hour back, while 19:00 on the 31st is 17:00, two hours back. The UIDs keep local time.
  ExpectOutput(ReadCalendar("reminded.ics"),
               "20240330T1900-ntv.orvex@orvex\t2024-03-30 18:00\t-\tНТВ\tНовости   дня\t10\n"
               "20240330T2350-ort.orvex@orvex\t2024-03-30 22:50\t2024-03-31 00:50\t"
               "Первый канал\t\"Ночной\" сеанс, часть 1; Ёлки\t10\n"
               "20240331T1900-ort.orvex@orvex\t2024-03-31 17:00\t-\tПервый канал\tНОВОСТИ\t10\n");
  // Standard output gives the same document; an export later keeps the UIDs.
  const TResult out = Orvexq(kNow, {"ics"});
  // The bytes can be equal because both runs are given the same --now.
  EXPECT_EQ(out.Out, ReadFile(Dir_ / "reminded.ics"));
  // A stable UID lets a calendar update an event it already has instead of adding a second one.
  EXPECT_NE(Orvexq("2024-03-30 20:00", {"ics"}).Out.find("UID:20240330T2350-ort.orvex@orvex\r\n"),
            std::string::npos);
}

TEST_F(RemindCliTest, SearchIcsReadsBackWithTheDefaultLead) {
  // Three days from 29 March cover the whole fixture. The 01:10 programme ends at 05:00 UTC, which
  // is 06:00 local, the first entry of the next day's topic. At 19:00 on the 30th both channels
  // match, and ort comes first as in the control file.
  const TResult found = Orvexq(kNow, {"search", "новости", "--days", "3", "--ics"});
  EXPECT_EQ(found.Exit, 0) << found.Err;
  WriteFile(Dir_ / "found.ics", found.Out);
  ExpectOutput(ReadCalendar("found.ics"),
               "20240329T1900-ort.orvex@orvex\t2024-03-29 18:00\t2024-03-29 22:30\tПервый канал\t"
               "Новости\t5\n"
               "20240330T0110-ort.orvex@orvex\t2024-03-30 00:10\t2024-03-30 05:00\tПервый канал\t"
               "Ночные новости\t5\n"
               "20240330T1900-ort.orvex@orvex\t2024-03-30 18:00\t2024-03-30 22:50\tПервый канал\t"
               "Новости\t5\n"
               "20240330T1900-ntv.orvex@orvex\t2024-03-30 18:00\t-\tНТВ\tНовости   дня\t5\n"
               "20240331T1900-ort.orvex@orvex\t2024-03-31 17:00\t-\tПервый канал\tНОВОСТИ\t5\n");
  // No match is told by exit code 1, yet the output is still a calendar, just without events.
  const TResult none = Orvexq(kNow, {"search", "футбол", "--ics"});
  EXPECT_EQ(none.Exit, 1);
  EXPECT_EQ(none.Out.find("BEGIN:VEVENT"), std::string::npos);
  EXPECT_EQ(none.Out.substr(0, 17), "BEGIN:VCALENDAR\r\n");
}

}  // namespace
}  // namespace orvex::viewer::cli
