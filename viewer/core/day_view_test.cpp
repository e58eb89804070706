/*
 * Writes small programme files into a scratch folder, asks the viewer for the day grid, the tray
 * line and the informer line, and compares the wording and the selected row with fixed
 * expectations. The fixture holds the folder, the store reading from it, a channel and a locale,
 * so a test writes its day files first and then calls the function it checks. Moments are passed
 * in as values, so the system clock plays no part. The rotation tests at the end need no files and
 * work on bare channel lists.
 */
#include "viewer/core/day_view.h"

#include <gtest/gtest.h>

#include "common/testing/testutil.h"
#include "viewer/core/core_test_support.h"
#include "viewer/core/informer.h"
#include "viewer/core/tray_menu.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using test_support::WriteTopic;
using testutil::ScratchDir;

class DayViewTest : public ::testing::Test {
 protected:
  // Store_ takes its path from Dir_, so Dir_ must stay declared before it: members are initialised
  // in declaration order.
  DayViewTest() : Dir_("day_view"), Store_(AddBackslash(Dir_.Str()), nullptr) {}

  void Topic(const TDate& date, const std::vector<std::string>& entries) {
    WriteTopic(Dir_.Str(), date, Ort_.Id, entries);
  }

  // Flattens a grid to "time|title" strings with the headings first, so that one comparison covers
  // the order, the number and the text of the rows.
  static std::vector<std::string> Cells(const TDayGrid& grid) {
    std::vector<std::string> cells{U(grid.TimeHeading) + "|" + U(grid.TitleHeading)};
    for (const TGridRow& row : grid.Rows) cells.push_back(row.Time + "|" + U(row.Title));
    return cells;
  }

  ScratchDir Dir_;
  TStore Store_;
  TChannel Ort_{"ort", W("ОРТ"), true};
  TRussianLocale Russian_;
};

const TDate kSunday{2023, 7, 2};

TEST_F(DayViewTest, GridOfADayWithTheEntryOnNowSelected) {
  // "7.05" must come out as "07:05", and an entry with a time but no title still gets its row.
  Topic({2023, 7, 2}, {"06:00 Утро", "7.05 Новости", "21:00 Время", "22:00"});
  const TDayGrid grid = ShowDay(Store_, Ort_, kSunday, {kSunday, 21, 30}, Russian_);
  EXPECT_TRUE(grid.HasProgramme);
  EXPECT_EQ(Cells(grid), (std::vector<std::string>{"Время|ОРТ, июль, 2, воскресенье", "06:00|Утро",
                                                   "07:05|Новости", "21:00|Время", "22:00|"}));
  // The heading counts as row 0. At 21:30 the third entry, 21:00, is on and 22:00 has not begun,
  // hence row 3.
  EXPECT_EQ(grid.SelectRow, 3);
  // Another day: nothing is current, the first row is selected.
  EXPECT_EQ(ShowDay(Store_, Ort_, kSunday, {{2023, 7, 3}, 21, 30}, Russian_).SelectRow, 1);
}

TEST_F(DayViewTest, NoProgrammeGrid) {
  // Without a programme the headings are single spaces and the message stands in the title column
  // of one ordinary row.
  const std::vector<std::string> none{" | ", "|Нет программы на этот день."};
  const TDayGrid missing = ShowDay(Store_, Ort_, kSunday, {kSunday, 12, 0}, Russian_);
  EXPECT_FALSE(missing.HasProgramme);
  EXPECT_EQ(Cells(missing), none);
  EXPECT_EQ(missing.SelectRow, 1);
  // A day file without entries must give the same grid as no file.
  Topic({2023, 7, 2}, {});
  EXPECT_EQ(Cells(ShowDay(Store_, Ort_, kSunday, {kSunday, 12, 0}, Russian_)), none);
}

TEST_F(DayViewTest, HeadingLowerCasesTheMonthTheLocaleGives) {
  // The month arrives in capitals to show that the heading lower-cases it. The day name is the
  // bare weekday number: 1 January 2024 is a Monday, passed as 1.
  class TShouting final : public TLocale {
   public:
    std::string LongMonthName(int) const override { return W("ЯНВАРЬ"); }
    std::string LongDayName(int weekday) const override { return IntToStr(weekday); }
  };
  EXPECT_EQ(U(DayHeading(W("НТВ"), {2024, 1, 1}, TShouting())), "НТВ, январь, 1, 1");
  EXPECT_EQ(U(DayHeading("A", {2024, 12, 31}, Russian_)), "A, декабрь, 31, вторник");
}

TEST_F(DayViewTest, TrayAndInformerLines) {
  const TChannel first{"first", W("Первый канал"), true};
  WriteTopic(Dir_.Str(), {2023, 7, 2}, first.Id, {"06:00 Утро", "21:00 Время"});
  const TNow evening{kSunday, 21, 10};
  EXPECT_EQ(U(TrayLine(Store_, first, evening)), "Первый канал: Время (21:00)");
  EXPECT_EQ(U(InformerLine(Store_, first, evening)), "Первый канал: 21:00 - Время");
  // At 05:00 the day has a programme but its first entry, 06:00, has not begun. At noon on the 3rd
  // there is no file for the day, and the entries of the 2nd no longer count, so the wording
  // differs.
  const TNow early{kSunday, 5, 0};
  EXPECT_EQ(U(TrayLine(Store_, first, early)), "Первый канал: ничего");
  EXPECT_EQ(U(InformerLine(Store_, first, early)), "Первый канал: ничего");
  const TNow nextDay{{2023, 7, 3}, 12, 0};
  EXPECT_EQ(U(TrayLine(Store_, first, nextDay)), "Первый канал: нет программы");
  EXPECT_EQ(U(InformerLine(Store_, first, nextDay)), "Первый канал: нет программы");
  EXPECT_EQ(U(NoWatchesLine()), "наблюдение отключено");
}

TEST_F(DayViewTest, LinesShowYesterdaysProgrammeStillRunning) {
  Topic({2023, 7, 1}, {"21:00 Кино", "23:40 Ночное кино"});
  Topic({2023, 7, 2}, {"06:00 Утро"});
  EXPECT_EQ(U(TrayLine(Store_, Ort_, {kSunday, 0, 30})), "ОРТ: Ночное кино (23:40)");
  EXPECT_EQ(U(InformerLine(Store_, Ort_, {kSunday, 0, 30})), "ОРТ: 23:40 - Ночное кино");
  // At 00:30 the 06:00 entry is still ahead, so yesterday's 23:40 entry is put before it as the
  // first row and selected.
  const TDayGrid grid = ShowDay(Store_, Ort_, kSunday, {kSunday, 0, 30}, Russian_);
  EXPECT_EQ(grid.Rows.front().Time, "23:40");
  EXPECT_EQ(grid.SelectRow, 1);
}

std::vector<TChannel> Channels(const std::vector<bool>& watched) {
  std::vector<TChannel> channels;
  for (bool w : watched) channels.emplace_back("id", "t", w);
  return channels;
}

TEST(NextWatched, RotatesThroughTheWatchedChannelsInListOrder) {
  const auto channels = Channels({true, false, true, false, false, true});
  // Seven calls make two rounds of 0, 2, 5 and one more step, which shows the wrap from the end of
  // the list.
  int rotation = -1;
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) shown.push_back(NextWatchedChannel(channels, rotation));
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 5, 0, 2, 5, 0}));
}

TEST(NextWatched, OneWatchedChannelRepeatsFromTheVeryFirstLine) {
  const auto channels = Channels({false, false, true, false});
  int rotation = -1;
  EXPECT_EQ(NextWatchedChannel(channels, rotation), 2);
  // The second call starts on 2 and goes over 3, 0 and 1 back to 2, so the search has to include
  // its own starting place.
  EXPECT_EQ(NextWatchedChannel(channels, rotation), 2);
  EXPECT_EQ(rotation, 2);
}

TEST(NextWatched, NoneWatchedLeavesTheRotationWhereItBegan) {
  const auto channels = Channels({false, false, false});
  int rotation = -1;
  EXPECT_EQ(NextWatchedChannel(channels, rotation), -1);
  // Three steps from -1 visit 0, 1 and 2 and stop there; from 1 they visit 2, 0 and 1. An empty
  // list allows no step, so -1 stays.
  EXPECT_EQ(rotation, 2);
  rotation = 1;
  EXPECT_EQ(NextWatchedChannel(channels, rotation), -1);
  EXPECT_EQ(rotation, 1);
  std::vector<TChannel> empty;
  rotation = -1;
  EXPECT_EQ(NextWatchedChannel(empty, rotation), -1);
  EXPECT_EQ(rotation, -1);
}

}  // namespace
}  // namespace orvex::viewer::core
