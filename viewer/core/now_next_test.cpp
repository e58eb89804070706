#include "viewer/core/now_next.h"

#include <gtest/gtest.h>

#include "common/testing/testutil.h"
#include "viewer/core/codepage.h"
#include "viewer/core/core_test_support.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/reminders.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ScratchDir;

class NowNextTest : public ::testing::Test {
 protected:
  NowNextTest() : Dir_("now_next"), Store_(Dir_.Str() + NativePathStyle().Separator, nullptr) {
    Channels_.emplace_back(W("первый"), W("Первый канал"), true);
    Channels_.emplace_back("ntv", W("НТВ"), false);
    Channels_.emplace_back("cult", W("Культура"), true);
    Topic(0, {2024, 3, 29}, {"19:00 Новости", "23:30 Кино", "01:10 Ночные новости"});
    Topic(0, {2024, 3, 30},
          {"06:00 Утро", "06:00 Зарядка", "12:00 Том & Джерри <мульт>", "23:50 Ночной сеанс"});
    Topic(0, {2024, 3, 31}, {"07:00 Утро воскресенья", "20:00 Ёлки"});
    Topic(1, {2024, 3, 29}, {"09:00 Сегодня", "19:00 Сегодня вечером"});
  }

  void Topic(int channel, const TDate& date, const std::vector<std::string>& entries) {
    test_support::WriteTopicFile(Store_.ProgrammeFileName(Channels_[channel], date), date,
                                 test_support::TopicText("Программа", entries));
  }

  // Each channel's line as "title: now time title / next time title".
  std::vector<std::string> Lines(const TNow& now) const {
    std::vector<std::string> lines;
    for (const TNowNextRow& row : NowAndNext(Store_, Channels_, now)) {
      std::string line = U(row.Channel->Title) + ":";
      line += row.HasNow ? " " + row.NowTime + " " + U(row.NowTitle) : " -";
      line += row.HasNext ? " / " + std::to_string(row.NextDate.Day) + " " + row.NextTime + " " +
                                U(row.NextTitle)
                          : " / -";
      lines.push_back(line);
    }
    return lines;
  }

  ScratchDir Dir_;
  TStore Store_;
  std::vector<TChannel> Channels_;
};

TEST_F(NowNextTest, EveryChannelAcrossMidnight) {
  struct TCase {
    TNow Now;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      // After midnight: the programme carried from the day before, then the day's own.
      {{{2024, 3, 30}, 1, 30},
       {"Первый канал: 01:10 Ночные новости / 30 06:00 Утро", "НТВ: - / -", "Культура: - / -"}},
      // Two entries at 06:00: the later one is on, the next one after it.
      {{{2024, 3, 30}, 6, 0},
       {"Первый канал: 06:00 Зарядка / 30 12:00 Том & Джерри <мульт>", "НТВ: - / -",
        "Культура: - / -"}},
      // The day's last programme runs into the next day's first.
      {{{2024, 3, 31}, 0, 5},
       {"Первый канал: 23:50 Ночной сеанс / 31 07:00 Утро воскресенья", "НТВ: - / -",
        "Культура: - / -"}},
      // The last entry the store has: over at the midnight after it; a channel whose files
      // stopped the day before has nothing on.
      {{{2024, 3, 31}, 21, 0}, {"Первый канал: 20:00 Ёлки / -", "НТВ: - / -", "Культура: - / -"}},
      {{{2024, 3, 29}, 8, 0},
       {"Первый канал: - / 29 19:00 Новости", "НТВ: - / 29 09:00 Сегодня", "Культура: - / -"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Now.Date.Day) + " " + std::to_string(c.Now.Hour));
    EXPECT_EQ(Lines(c.Now), c.Lines);
  }
}

// A day block that begins at midnight while the day before ran on into the small hours:
// what the grid selects as on now is what "now and next" (and so a reminder) takes as on,
// every minute of the night, and the date's own entries that the carried ones overlap are
// no programme of their own.
TEST_F(NowNextTest, OverlappingNightAgreesWithTheGrid) {
  Topic(2, {2024, 3, 29},
        {"21:00 Время", "23:45 Вечерний Ургант", "00:20 Познер", "01:25 На ночь глядя",
         "02:20 Фильм \"Контакт\"", "04:10 Контрольная закупка"});
  Topic(2, {2024, 3, 30},
        {"00:05 Ночной эфир", "00:50 Музыка на канале", "01:40 Фильм \"Двое & <они>\"",
         "03:20 Новости", "05:00 Новости", "05:10 Доброе утро"});
  const TChannel& channel = Channels_[2];
  for (int minute = 0; minute < 6 * 60; ++minute) {
    const TNow now{{2024, 3, 30}, minute / 60, minute % 60};
    SCOPED_TRACE(MinuteText(minute));
    TPrograms day;
    int current = -1;
    ASSERT_TRUE(Store_.LoadDay(channel, day, current, now.Date, now));
    ASSERT_GE(current, 0);
    const TNowNextRow row = NowAndNext(Store_, Channels_, now)[2];
    ASSERT_TRUE(row.HasNow);
    EXPECT_EQ(U(row.NowTime + " " + row.NowTitle), U(day.Text(current)));
  }
  std::vector<std::string> placed;
  for (const TPlacedProgram& programme : LoadRange(Store_, channel, {{2024, 3, 30}, 1})) {
    placed.push_back(MinuteText(programme.Minute) + " " + U(programme.Title));
  }
  EXPECT_EQ(placed, (std::vector<std::string>{
                        "00:20 Познер", "01:25 На ночь глядя", "02:20 Фильм \"Контакт\"",
                        "04:10 Контрольная закупка", "05:00 Новости", "05:10 Доброе утро"}));
}

TEST_F(NowNextTest, SearchRowsInTimeOrder) {
  std::vector<std::string> rows;
  for (const TSearchRow& row : SearchRows(Store_, Channels_, {{2024, 3, 29}, 3}, W("НОВОСТ"))) {
    rows.push_back(row.DateText + " " + row.Time + " " + U(row.ChannelTitle) + " " + U(row.Title));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"2024-03-29 19:00 Первый канал Новости",
                                            "2024-03-30 01:10 Первый канал Ночные новости"}));
}

}  // namespace
}  // namespace orvex::viewer::core
