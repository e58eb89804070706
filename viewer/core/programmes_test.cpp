/*
 * Checks how programme files become a day's list, by writing files into a scratch directory and
 * reading them back through the store. Two tests take entries and lists alone; the others share a
 * fixture that holds the directory, one channel and the errors the store reports. Topic writes the
 * file of a date, and Day loads a date as seen at a chosen moment and gives the rows with the
 * index of the entry on now. A date's list draws on two files, its own and that of the day before,
 * so several tests write neighbouring dates and look at what crosses midnight.
 */
#include "viewer/core/programmes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/testutil.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using test_support::WriteTopic;
using test_support::WriteTopicFile;
using testutil::ScratchDir;
using testutil::WriteFile;

// One call of the store's error callback. Tests that expect silence check that the list of these
// stays empty.
struct TRecordedError {
  std::string Caption;
  std::string Text;
};

class ProgrammesTest : public ::testing::Test {
 protected:
  // The callback keeps `this` and writes to Errors_ on each report, so the fixture must stay where
  // it was built for as long as the store is used.
  ProgrammesTest()
      : Dir_("programmes"),
        Store_(AddBackslash(Dir_.Str()),
               [this](const std::string& caption, const std::string& text) {
                 Errors_.push_back({U(caption), U(text)});
               }) {}

  void Topic(const TDate& date, const std::vector<std::string>& entries) {
    WriteTopic(Dir_.Str(), date, Ort_.Id, entries);
  }

  // "HH:MM Title" of every entry, in list order, and the DayMinute values.
  static std::vector<std::string> Texts(const TPrograms& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(U(list.Text(i)));
    return texts;
  }
  static std::vector<std::int32_t> Minutes(const TPrograms& list) {
    std::vector<std::int32_t> minutes;
    for (int i = 0; i < list.Count(); ++i) minutes.push_back(list.At(i)->DayMinute);
    return minutes;
  }

  // The day list and the index of the entry on now.
  std::pair<std::vector<std::string>, int> Day(const TDate& date, const TNow& now) {
    TPrograms list;
    // -2 is neither a row nor the -1 that means nothing is on, so an index that LoadDay left unset
    // would show in the comparison.
    int current = -2;
    const bool loaded = Store_.LoadDay(Ort_, list, current, date, now);
    EXPECT_TRUE(loaded);
    return {Texts(list), current};
  }

  // The order of these members matters: Store_ is built from the path of Dir_ and reports into
  // Errors_, so both must be built before it and destroyed after it.
  ScratchDir Dir_;
  TChannel Ort_{"ort", W("ОРТ"), false};
  std::vector<TRecordedError> Errors_;
  TStore Store_;
};

// A moment on none of the dates the tests load: no entry is on, and no programme of the evening
// before is put on top of the rows.
const TNow kElsewhen{{2000, 5, 5}, 12, 0};

// An entry earlier than the one before it belongs to the next day: 00:30 after 23:00 gives 30 +
// 1440 = 1470, and 01:00 after that gives 1500. An equal time does not start another day. Carrying
// an entry over takes the 1440 off again, and leaves 1380 as it is.
TEST(Programme, MidnightRuleAndCarriedCopies) {
  const TProgram late = TProgram::Create(23, 0, "a", nullptr);
  const TProgram night = TProgram::Create(0, 30, "b", &late);
  const TProgram later = TProgram::Create(1, 0, "c", &night);
  const TProgram same = TProgram::Create(1, 0, "d", &later);
  EXPECT_EQ(late.DayMinute, 1380);
  EXPECT_EQ(night.DayMinute, 1470);
  EXPECT_EQ(later.DayMinute, 1500);
  EXPECT_EQ(same.DayMinute, 1500);
  EXPECT_EQ(TProgram::CreateCarried(night).DayMinute, 30);
  EXPECT_EQ(TProgram::CreateCarried(late).DayMinute, 1380);
  EXPECT_EQ(night.EntryText(), "00:30 b");
  // The hour and minute are not checked for range here: 25 * 60 + 70 = 1570.
  EXPECT_EQ(MinuteOfDay(25, 70), 1570);
}

TEST(Programme, ListKeepsLinesAndEntriesTogether) {
  TPrograms list;
  EXPECT_EQ(list.Add("a", TProgram::Create(1, 0, "a", nullptr)), 0);
  EXPECT_EQ(list.Add("b", TProgram::Create(2, 0, "b", nullptr)), 1);
  list.Insert(0, "c", TProgram::Create(3, 0, "c", nullptr));
  // After the insert the order is c, a, b; moving index 2 to 0 gives b, c, a. Text and entry must
  // move together, hence the check of both.
  list.Move(2, 0);
  EXPECT_EQ(list.Text(0), "b");
  EXPECT_EQ(list.At(0)->Title, "b");
  // An index past the end changes nothing. The next call then takes out c, which leaves b and a.
  list.AtFree(5);
  list.AtFree(1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(1)->Title, "a");
  EXPECT_EQ(list.At(2), nullptr);
}

// The path holds month and day in two digits and the channel's id as extension, but no year. Files
// of different years for one date therefore share a name, and the tests of modification times
// below rest on that.
TEST_F(ProgrammesTest, FileNameIsMonthDirectoryDayAndId) {
  EXPECT_EQ(Store_.ProgrammeFileName(Ort_, {2023, 7, 2}), Dir_ / testutil::NativePath("07/02.ort"));
  EXPECT_EQ(Store_.ProgrammeFileName(Ort_, {2023, 12, 31}),
            Dir_ / testutil::NativePath("12/31.ort"));
}

// A time may be split by a point or a colon, and a one-digit hour is padded: "7.05" reads as
// 07:05. Lines without such a time, the continuation line included, are dropped. A time alone is
// kept with an empty title, and spaces are trimmed around a title but not within it.
TEST_F(ProgrammesTest, EntryLinesAndTheTimesTheyMayHold) {
  const std::string longTitle = std::string(290, 'x') + " end";
  WriteTopicFile(Store_.ProgrammeFileName(Ort_, {2023, 7, 2}), {2023, 7, 2},
                 test_support::TopicText("Воскресенье, 2 июля ОРТ",
                                         {"7.05 Утро", "07:05 Новости", "0705 Пропадает",
                                          "7-05 Тоже", "ab:cd Нет", ":30 Без часа", "08:00", "  ",
                                          "09:00   Дальше  с пробелами ", "10:00 " + longTitle},
                                         "Продолжение без времени"));
  TPrograms list;
  ASSERT_TRUE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 2}));
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"07:05 Утро", "07:05 Новости", "08:00 ",
                                      "09:00 Дальше  с пробелами", "10:00 " + longTitle}));
  EXPECT_EQ(U(list.At(2)->Title), "");
  // 290 letters and the four characters of " end": a long title is kept whole.
  EXPECT_EQ(list.At(4)->Title.size(), 294u);
  EXPECT_TRUE(Errors_.empty());
}

// The midnight rule compares with the last entry kept, not with the last line read. 00:30 is
// measured against 23:00 and gives 1470; had the bad line cleared the previous entry, it would
// give 30.
TEST_F(ProgrammesTest, ADroppedLineLeavesThePreviousEntryInPlace) {
  Topic({2023, 7, 2}, {"23:00 a", "bad b", "00:30 c"});
  TPrograms list;
  ASSERT_TRUE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 2}));
  EXPECT_EQ(Minutes(list), (std::vector<std::int32_t>{1380, 1470}));
}

// A file with no entries, or with no bytes, still counts as loaded; a date without a file gives
// false. None of the three is reported as an error.
TEST_F(ProgrammesTest, HeaderLinesOnlyGiveAnEmptyList) {
  WriteTopicFile(Store_.ProgrammeFileName(Ort_, {2023, 7, 2}), {2023, 7, 2},
                 "header\r\n------\r\n");
  TPrograms list;
  EXPECT_TRUE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 2}));
  EXPECT_TRUE(list.Empty());
  WriteTopicFile(Store_.ProgrammeFileName(Ort_, {2023, 7, 3}), {2023, 7, 3}, "");
  EXPECT_TRUE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 3}));
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 4}));
  EXPECT_TRUE(Errors_.empty());
}

// Entries after midnight at the end of a file are shown on the following date. The list of 2 July
// thus starts with 00:15 and 01:40 from the file of 1 July and leaves out its own 00:20.
TEST_F(ProgrammesTest, HoursAfterMidnightMoveToTheNextDay) {
  Topic({2023, 7, 1}, {"06:00 Утро 1", "23:30 Ночь 1", "00:15 После 1", "01:40 Поздно 1"});
  Topic({2023, 7, 2}, {"06:00 Утро 2", "12:00 День 2", "00:20 После 2"});
  EXPECT_EQ(Day({2023, 7, 1}, kElsewhen).first,
            (std::vector<std::string>{"06:00 Утро 1", "23:30 Ночь 1"}));
  EXPECT_EQ(Day({2023, 7, 2}, kElsewhen).first,
            (std::vector<std::string>{"00:15 После 1", "01:40 Поздно 1", "06:00 Утро 2",
                                      "12:00 День 2"}));
  // The next date has no file of its own: no programme, whatever 07/02 holds, even
  // while its night hours run.
  for (const TNow& now : {kElsewhen, TNow{{2023, 7, 3}, 0, 40}}) {
    TPrograms list;
    // Starts as a plausible row, to show that a failed load resets it to -1.
    int current = 5;
    EXPECT_FALSE(Store_.LoadDay(Ort_, list, current, {2023, 7, 3}, now));
    EXPECT_EQ(current, -1);
    EXPECT_TRUE(list.Empty());
  }
}

// The day before is found across the change of year, so 12/31 gives its 00:05 entry to 1 January.
// At 00:20 that carried entry is the one on.
TEST_F(ProgrammesTest, FirstOfJanuaryReadsTheThirtyFirstOfDecember) {
  Topic({2023, 12, 31}, {"22:00 Старый год", "00:05 Новый год"});
  Topic({2024, 1, 1}, {"09:00 Утро"});
  EXPECT_EQ(Day({2024, 1, 1}, kElsewhen).first,
            (std::vector<std::string>{"00:05 Новый год", "09:00 Утро"}));
  EXPECT_EQ(Day({2024, 1, 1}, {{2024, 1, 1}, 0, 20}).second, 0);
}

TEST_F(ProgrammesTest, CurrentEntryIsTheLastStartedOneAndOnlyToday) {
  Topic({2023, 7, 2}, {"06:00 a", "09:00 b", "09:00 c", "12:00 d"});
  const TDate day{2023, 7, 2};
  EXPECT_EQ(Day(day, {day, 9, 0}).second, 2);  // the later of two equal starts
  EXPECT_EQ(Day(day, {day, 8, 59}).second, 0);
  // The last entry stays on up to the end of its day, as nothing follows it.
  EXPECT_EQ(Day(day, {day, 23, 59}).second, 3);
  EXPECT_EQ(Day(day, {{2023, 7, 3}, 9, 0}).second, -1);
  EXPECT_EQ(Day(day, {{2022, 7, 2}, 9, 0}).second, -1);
  // Before the first entry with no file of the day before: nothing is on.
  EXPECT_EQ(Day(day, {day, 5, 0}).second, -1);
}

// At 00:10 the first entry, 00:30, has not begun, so the last one of the evening before midnight
// is put on top as row 0. The 20:00 entry is not taken, since 23:00 had followed it.
TEST_F(ProgrammesTest, LastNightsProgrammeIsStillOnBeforeTheFirstEntry) {
  Topic({2023, 7, 1}, {"20:00 Кино", "23:00 Ночное кино"});
  Topic({2023, 7, 2}, {"00:30 Музыка", "06:00 Утро"});
  const TDate day{2023, 7, 2};
  const auto [texts, current] = Day(day, {day, 0, 10});
  EXPECT_EQ(texts, (std::vector<std::string>{"23:00 Ночное кино", "00:30 Музыка", "06:00 Утро"}));
  EXPECT_EQ(current, 0);
  // The same day seen later has no such entry.
  EXPECT_EQ(Day(day, {day, 7, 0}).first, (std::vector<std::string>{"00:30 Музыка", "06:00 Утро"}));
}

TEST_F(ProgrammesTest, ACarriedEntryCanBeTheOneStillRunning) {
  // Yesterday's file runs past midnight; at 00:30 its 23:40 entry is long over and its
  // 00:20 entry, carried into today, is on.
  Topic({2023, 7, 1}, {"23:40 Поздно", "00:20 Ночь"});
  Topic({2023, 7, 2}, {"06:00 Утро"});
  const TDate day{2023, 7, 2};
  const auto [texts, current] = Day(day, {day, 0, 30});
  EXPECT_EQ(texts, (std::vector<std::string>{"00:20 Ночь", "06:00 Утро"}));
  EXPECT_EQ(current, 0);
}

// The file name has no year, so the modification time decides. The limits are inclusive: from 200
// days before the date to 165 days after it the file is accepted, while -201 and 166 are refused.
// A file for 1 January written three days earlier, in the old year, is still good.
TEST_F(ProgrammesTest, AFileWrittenForAnotherYearCountsAsMissing) {
  struct Case {
    TDate Date;
    int ModifiedDaysLater;
    bool Shown;
  };
  const Case cases[] = {
      {{2023, 7, 2}, -3, true},    {{2023, 7, 2}, 0, true},    {{2023, 7, 2}, -200, true},
      {{2023, 7, 2}, -201, false}, {{2023, 7, 2}, 165, true},  {{2023, 7, 2}, 166, false},
      {{2023, 7, 2}, -368, false}, {{2023, 7, 2}, 362, false}, {{2024, 1, 1}, -3, true},
      {{2024, 1, 1}, -369, false}, {{2024, 3, 1}, -200, true}, {{2024, 3, 1}, -201, false},
  };
  for (const Case& c : cases) {
    const std::string path = Store_.ProgrammeFileName(Ort_, c.Date);
    WriteFile(path, test_support::TopicText("Header", {"12:00 Полдень"}));
    // Must come after the write, which would itself renew the modification time.
    test_support::SetModified(path, c.Date, c.ModifiedDaysLater);
    TPrograms list;
    const std::string label = IntToStr(c.Date.Year) + "-" + IntToStr(c.Date.Month) + "-" +
                              IntToStr(c.Date.Day) + " " + IntToStr(c.ModifiedDaysLater);
    EXPECT_EQ(Store_.LoadProgrammeFile(Ort_, list, c.Date), c.Shown) << label;
    EXPECT_EQ(list.Count(), c.Shown ? 1 : 0) << label;
  }
  EXPECT_TRUE(Errors_.empty());
}

// The file 07/01 dates from 2022, so for 2023 it gives neither its 00:20 entry nor its 20:00 one
// as still running at 00:10, and nothing is on.
TEST_F(ProgrammesTest, LastYearsFileOfTheDayBeforeGivesNeitherNightHoursNorItsLateFilm) {
  Topic({2022, 7, 1}, {"20:00 Прошлый год", "00:20 Ночь прошлого года"});
  Topic({2023, 7, 2}, {"00:30 Музыка", "06:00 Утро"});
  const TDate day{2023, 7, 2};
  const auto [texts, current] = Day(day, {day, 0, 10});
  EXPECT_EQ(texts, (std::vector<std::string>{"00:30 Музыка", "06:00 Утро"}));
  EXPECT_EQ(current, -1);
  // A year before, 07/02 was not written yet: that day has no programme.
  TPrograms list;
  int yearBefore = 0;
  EXPECT_FALSE(Store_.LoadDay(Ort_, list, yearBefore, {2022, 7, 2}, kElsewhen));
}

TEST_F(ProgrammesTest, AFileThatCannotBeReadIsReportedAndCountsAsMissing) {
  // Today's date keeps a file made just now within the days that the store accepts for it.
  const TDate today = test_support::Today();
  const std::string name = Store_.ProgrammeFileName(Ort_, today);
  const auto unreadable = test_support::MakeUnreadable(name);
  if (!unreadable) GTEST_SKIP() << "this system cannot make a file whose read fails";
  TPrograms list;
  int current = 3;
  EXPECT_FALSE(Store_.LoadDay(Ort_, list, current, today, kElsewhen));
  EXPECT_EQ(current, -1);
  ASSERT_EQ(Errors_.size(), 1u);
  EXPECT_EQ(Errors_[0].Caption, "Ошибка");
  EXPECT_EQ(Errors_[0].Text, "Невозможно обработать программу " + name);
  // A damaged file of the day before only loses its carried hours.
  const TDate tomorrow = test_support::DaysAfter(today, 1);
  Topic(tomorrow, {"06:00 Утро"});
  EXPECT_EQ(Day(tomorrow, kElsewhen).first, (std::vector<std::string>{"06:00 Утро"}));
  // Loading tomorrow reads today's file again for its night hours, so the same failure is reported
  // a second time.
  EXPECT_EQ(Errors_.size(), 2u);
}

TEST_F(ProgrammesTest, AFolderCountsAsMissingWithoutAMessage) {
  const std::string name = Store_.ProgrammeFileName(Ort_, {2023, 7, 2});
  std::filesystem::create_directories(name);
  // Three days before the date is within the accepted days, so it is not the age that gets the
  // folder refused.
  test_support::SetModified(name, {2023, 6, 29});
  TPrograms list;
  EXPECT_FALSE(Store_.LoadProgrammeFile(Ort_, list, {2023, 7, 2}));
  Topic({2023, 7, 3}, {"06:00 Утро"});
  EXPECT_EQ(Day({2023, 7, 3}, kElsewhen).first, (std::vector<std::string>{"06:00 Утро"}));
  EXPECT_TRUE(Errors_.empty());
}

}  // namespace
}  // namespace orvex::viewer::core
