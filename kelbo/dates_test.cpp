/*
 * Checks each conversion against fixed dates, picked where the arithmetic or the parsing changes
 * course: leap days, the ends of a range, the century pivot and texts that must be refused.
 */
#include "kelbo/dates.h"

#include <gtest/gtest.h>

#include "kelbo/walk_test_support.h"

namespace kelbo {
namespace {

using testing::When;

TEST(Dates, UnixSecondsByPureArithmetic) {
  // 2000 has a February 29 and 2100 has none; the last case is the largest count that 32 bits
  // hold.
  const std::pair<uint32_t, kelboDateTime> cases[] = {
      {0, When(1970, 1, 1, 0, 0, 0)},
      {951782400, When(2000, 2, 29, 0, 0, 0)},
      {1781092800, When(2026, 6, 10, 12, 0, 0)},
      {1798761599, When(2026, 12, 31, 23, 59, 59)},
      {4107542400u, When(2100, 3, 1, 0, 0, 0)},
      {0xffffffffu, When(2106, 2, 7, 6, 28, 15)},
  };
  for (const auto& [seconds, when] : cases) EXPECT_EQ(FromUnixSeconds(seconds), when) << seconds;
}

TEST(Dates, DosStamp) {
  // 2026-06-10 12:00:58: year 46 since 1980, seconds in two-second units.
  EXPECT_EQ(FromDosStamp((46 << 9) | (6 << 5) | 10, (12 << 11) | (0 << 5) | 29),
            When(2026, 6, 10, 12, 0, 58));
  EXPECT_EQ(FromDosStamp((0 << 9) | (1 << 5) | 1, 0), When(1980, 1, 1, 0, 0, 0));
}

TEST(Dates, FidoText) {
  // Covers any letter case, padded days, one-digit hours and both sides of the year pivot. The
  // last three lack everything, a known month and a time.
  const std::pair<const char*, kelboDateTime> cases[] = {
      {"10 Jun 26  12:00:00", When(2026, 6, 10, 12, 0, 0)},
      {"01 Jan 80  00:00:01", When(1980, 1, 1, 0, 0, 1)},
      {"31 dec 99  23:59:59", When(1999, 12, 31, 23, 59, 59)},
      {" 5 Mar 05  07:08:09", When(2005, 3, 5, 7, 8, 9)},
      {"Wed 10 Jun 26 12:00", When(2026, 6, 10, 12, 0, 0)},
      {"Mon  1 Feb 93 9:05", When(1993, 2, 1, 9, 5, 0)},
      {"", kelboDateTime{}},
      {"10 Foo 26  12:00:00", kelboDateTime{}},
      {"10 Jun 26", kelboDateTime{}},
  };
  for (const auto& [text, when] : cases) EXPECT_EQ(FromFidoText(text), when) << text;
}

}  // namespace
}  // namespace kelbo
