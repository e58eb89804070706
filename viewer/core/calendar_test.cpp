/*
 * Checks the date functions where they are easiest to get wrong: month and year ends, leap days,
 * the Sunday end of the week, and texts that are nearly well formed.
 */
#include "viewer/core/calendar.h"

#include <gtest/gtest.h>

namespace orvex::viewer::core {
namespace {

TEST(Calendar, PreviousDayCrossesMonthsYearsAndLeapDays) {
  EXPECT_EQ(PreviousDay({2024, 1, 1}), (TDate{2023, 12, 31}));
  EXPECT_EQ(PreviousDay({2024, 3, 1}), (TDate{2024, 2, 29}));
  EXPECT_EQ(PreviousDay({2023, 3, 1}), (TDate{2023, 2, 28}));
  // 1900 divides by 100 but not by 400, so it has no 29 February.
  EXPECT_EQ(PreviousDay({1900, 3, 1}), (TDate{1900, 2, 28}));
  EXPECT_EQ(PreviousDay({2023, 7, 2}), (TDate{2023, 7, 1}));
}

TEST(Calendar, NextDayAndAddDaysCrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(NextDay({2023, 12, 31}), (TDate{2024, 1, 1}));
  EXPECT_EQ(NextDay({2024, 2, 28}), (TDate{2024, 2, 29}));
  EXPECT_EQ(NextDay({2023, 2, 28}), (TDate{2023, 3, 1}));
  EXPECT_EQ(NextDay({2023, 4, 30}), (TDate{2023, 5, 1}));
  EXPECT_EQ(AddDays({2023, 12, 30}, 3), (TDate{2024, 1, 2}));
  EXPECT_EQ(AddDays({2024, 3, 1}, -1), (TDate{2024, 2, 29}));
  // 2024 has 366 days, so the walk crosses its leap day and ends on the next 1 January.
  EXPECT_EQ(AddDays({2024, 1, 1}, 366), (TDate{2025, 1, 1}));
  EXPECT_EQ(AddDays({2023, 7, 2}, 0), (TDate{2023, 7, 2}));
}

TEST(Calendar, DayOfWeekCountsFromMonday) {
  EXPECT_EQ(DayOfWeek({2023, 7, 2}), 7);  // a Sunday
  EXPECT_EQ(DayOfWeek({2024, 2, 29}), 4);
  // A January date takes the previous-year branch of DayOfWeek.
  EXPECT_EQ(DayOfWeek({2000, 1, 1}), 6);
}

TEST(Calendar, ParsesOnlyWellFormedDatesAndTimes) {
  TNow now;
  ASSERT_TRUE(ParseNow("2024-02-29 23:59", now));
  EXPECT_EQ(now.Date, (TDate{2024, 2, 29}));
  EXPECT_EQ(now.Hour, 23);
  EXPECT_EQ(now.Minute, 59);
  // In turn: an impossible date, hour, and minute, a short month, a wrong separator, a missing
  // time, and empty text.
  for (const char* bad : {"2023-02-29 10:00", "2023-07-02 24:00", "2023-07-02 10:60",
                          "2023-7-02 10:00", "2023-07-02T10:00", "2023-07-02", ""}) {
    EXPECT_FALSE(ParseNow(bad, now)) << bad;
  }
  TDate date;
  EXPECT_TRUE(ParseDate("2023-12-31", date));
  EXPECT_FALSE(ParseDate("2023-13-01", date));
  // The trailing space makes 11 characters, which the length check refuses.
  EXPECT_FALSE(ParseDate("2023-12-31 ", date));
}

}  // namespace
}  // namespace orvex::viewer::core
