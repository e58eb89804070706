/*
 * Checks how wall times become instants on the nights when Berlin changes its clocks, at three
 * levels: the chain alone, the XMLTV export and the choice of the entry that is on now. The later
 * two write dated files into a scratch folder and read them through a store, so they also cover
 * entries after midnight that stand in the previous evening's file. Each test sets the zone itself
 * before it converts a time.
 */
#include "viewer/core/local_instants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/testing/testutil.h"
#include "viewer/core/dated_store_test_support.h"
#include "viewer/core/xmltv.h"

namespace orvex::viewer::core {
namespace {

// Berlin: summer time ends on 25 October 2026 (03:00 back to 02:00) and on 31 October
// 2027, and begins on 28 March 2027 (02:00 on to 03:00).
void UseBerlinTime() {
  // The zone belongs to the whole process, and tzset makes the C library read the new value.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
}

// Shows the wall time together with the offset, because the offset alone tells the two passes of a
// repeated hour apart. An offset of 120 prints as "+0200"; the hours carry the sign, so the
// minutes are made positive.
std::string Text(const std::optional<TInstant>& instant) {
  if (!instant) return "left out";
  char text[64];
  const int offset = instant->OffsetMinutes;
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d %+03d%02d", instant->Date.Year,
                instant->Date.Month, instant->Date.Day, instant->Minute / 60, instant->Minute % 60,
                offset / 60, (offset < 0 ? -offset : offset) % 60);
  return text;
}

TEST(InstantChain, TheChangeNightsOfBerlin) {
  UseBerlinTime();
  struct TWall {
    TDate Date;
    int Hour, Minute;
  };
  struct TCase {
    const char* What;
    std::vector<TWall> Walls;
    std::vector<std::string> Expected;
  };
  const TDate autumn26{2026, 10, 25}, spring27{2027, 3, 28}, autumn27{2027, 10, 31};
  // In the third case 02:50 is 00:50 UTC. The first 02:10 would be 00:10 UTC, which is earlier, so
  // the second, 01:10 UTC, is taken. In the spring case 02:30 is read as 03:30, or 01:30 UTC, so
  // the 03:00 after it, 01:00 UTC, is left out, while 03:45 follows normally.
  const std::vector<TCase> cases = {
      {"the repeated hour is its first instant",
       {{autumn26, 1, 30}, {autumn26, 2, 0}, {autumn26, 2, 30}, {autumn26, 3, 0}},
       {"2026-10-25 01:30 +0200", "2026-10-25 02:00 +0200", "2026-10-25 02:30 +0200",
        "2026-10-25 03:00 +0100"}},
      {"read alone, too", {{autumn26, 2, 30}}, {"2026-10-25 02:30 +0200"}},
      {"unless the list is already past it",
       {{autumn26, 2, 50}, {autumn26, 2, 10}, {autumn26, 2, 40}},
       {"2026-10-25 02:50 +0200", "2026-10-25 02:10 +0100", "2026-10-25 02:40 +0100"}},
      {"a time before both of its instants would go back",
       {{autumn26, 3, 10}, {autumn26, 2, 30}, {autumn26, 3, 20}},
       {"2026-10-25 03:10 +0100", "left out", "2026-10-25 03:20 +0100"}},
      {"the skipped hour reads as the clocks do after the change",
       {{spring27, 1, 30},
        {spring27, 2, 0},
        {spring27, 2, 30},
        {spring27, 3, 0},
        {spring27, 3, 45}},
       {"2027-03-28 01:30 +0100", "2027-03-28 03:00 +0200", "2027-03-28 03:30 +0200", "left out",
        "2027-03-28 03:45 +0200"}},
      {"the autumn of 2027",
       {{autumn27, 2, 15}, {autumn27, 2, 45}, {autumn27, 4, 0}},
       {"2027-10-31 02:15 +0200", "2027-10-31 02:45 +0200", "2027-10-31 04:00 +0100"}},
  };
  for (const TCase& c : cases) {
    // The chain remembers its last instant, so each case needs a fresh one.
    TInstantChain chain;
    std::vector<std::string> got;
    std::optional<std::int64_t> previous;
    for (const TWall& wall : c.Walls) {
      const std::optional<TInstant> instant = chain.Next(wall.Date, wall.Hour * 60 + wall.Minute);
      got.push_back(Text(instant));
      // An entry left out has no instant and leaves the chain where it was, so the next one is
      // compared with the last accepted.
      if (!instant) continue;
      if (previous) {
        EXPECT_GE(instant->Utc, *previous) << c.What;
      }
      previous = instant->Utc;
    }
    EXPECT_EQ(got, c.Expected) << c.What;
  }
}

// Seconds since the epoch of an XMLTV stamp, "YYYYMMDDhhmm00 +ZZZZ".
std::int64_t StampUtc(const std::string& stamp) {
  std::tm tm{};
  // The fourteen digits are read as though they were UTC and the offset is taken off afterwards:
  // "20261025020000 +0200" becomes midnight UTC. timegm keeps the process's own zone out of the
  // sum.
  strptime(stamp.substr(0, 14).c_str(), "%Y%m%d%H%M%S", &tm);
  const int offset = std::stoi(stamp.substr(16, 2)) * 60 + std::stoi(stamp.substr(18, 2));
  return static_cast<std::int64_t>(timegm(&tm)) - (stamp[15] == '-' ? -offset : offset) * 60;
}

// The export over the change nights: the same entry gets the same instant whichever day
// the range starts on, and the starts only go forward.
TEST(InstantChain, ExportsOnEachSideOfTheChangeAgree) {
  UseBerlinTime();
  testutil::ScratchDir dir("instants");
  const TChannel channel{"ntv", W("НТВ"), false};
  struct TNight {
    TDate Before;  // the file of the evening before the change
    std::vector<std::string> Evening;
    std::vector<std::string> Day;       // the file of the day of the change
    std::vector<std::string> Expected;  // the change day's programmes, from either export
  };
  // The times after 23:00 in an evening file belong to the next calendar day, so they are expected
  // under the day of the change. In spring "03:00 Назад" is missing from the expected list because
  // the entry before it is already read as 03:30.
  const std::vector<TNight> nights = {
      {{2026, 10, 24},
       {"18:00 Новости", "23:00 Фильм", "01:30 Ночь", "02:00 Повтор", "02:30 Ещё повтор"},
       {"03:00 Музыка", "06:00 Утро", "12:00 День"},
       {"20261025013000 +0200 Ночь", "20261025020000 +0200 Повтор",
        "20261025023000 +0200 Ещё повтор", "20261025030000 +0100 Музыка",
        "20261025060000 +0100 Утро", "20261025120000 +0100 День"}},
      {{2027, 3, 27},
       {"18:00 Новости", "23:00 Фильм", "01:30 Ночь", "02:00 Пропуск", "02:30 Пропуск 2",
        "03:00 Назад", "03:45 Музыка"},
       {"06:00 Утро", "12:00 День"},
       {"20270328013000 +0100 Ночь", "20270328030000 +0200 Пропуск",
        "20270328033000 +0200 Пропуск 2", "20270328034500 +0200 Музыка",
        "20270328060000 +0200 Утро", "20270328120000 +0200 День"}},
  };
  // The groups are the start, the optional stop and the title. The pattern includes the line break
  // and indent before the title, so it depends on the layout of the export.
  const std::regex kProgramme(
      "start=\"([^\"]*)\"(?: stop=\"([^\"]*)\")? channel=\"[^\"]*\">\n"
      "    <title lang=\"ru\">([^<]*)<");
  for (const TNight& night : nights) {
    // Removes the files of the night before, so that each night is read from its own two files
    // alone.
    std::filesystem::remove_all(dir.Str());
    const TDate day = NextDay(night.Before);
    // Gives the date as eight digits, such as 20261025, to compare with the beginning of a stamp.
    const std::string dayDigits = std::to_string(day.Year * 10000 + day.Month * 100 + day.Day);
    test_support::WriteDatedTopic(dir.Str(), night.Before, "ntv", night.Evening);
    test_support::WriteDatedTopic(dir.Str(), day, "ntv", night.Day);
    const TStore store(dir.Str() + "/", {});
    // The first range starts on the evening before and takes both days; the second takes only the
    // day of the change. The second must still bring the entries after midnight from the previous
    // file, with the same instants.
    for (const TDateRange& range : {TDateRange{night.Before, 2}, TDateRange{day, 1}}) {
      const std::string document = XmltvDocument(store, {&channel}, range, "test");
      std::vector<std::string> programmes;
      std::optional<std::int64_t> previous;
      for (std::sregex_iterator it(document.begin(), document.end(), kProgramme), end; it != end;
           ++it) {
        const std::string start = (*it)[1].str();
        const std::int64_t utc = StampUtc(start);
        // Starts must grow strictly here, which is more than the chain asks: it accepts an instant
        // equal to the previous one.
        if (previous) {
          EXPECT_GT(utc, *previous) << start;
        }
        previous = utc;
        // The stop is optional in the pattern, so it is compared only where the export wrote one.
        if ((*it)[2].matched) {
          EXPECT_GT(StampUtc((*it)[2].str()), utc) << start;
        }
        // The two-day range also yields the evening's own programmes, which the expected list does
        // not hold.
        if (start.compare(0, 8, dayDigits) == 0) programmes.push_back(start + " " + (*it)[3].str());
      }
      EXPECT_EQ(programmes, night.Expected) << dayDigits << " from " << range.First.Day;
    }
  }
}

// "On now" (the viewer's marking, the tray lines, orvexq now) by the instants the export
// gives: in the repeated hour the clock's instant tells the two passes apart, in the
// skipped hour the entries read after the change.
TEST(InstantChain, OnNowAcrossTheChangeNights) {
  UseBerlinTime();
  testutil::ScratchDir dir("instants_now");
  test_support::WriteDatedTopic(dir.Str(), {2026, 10, 24}, "ntv",
                                {"23:00 Фильм", "01:30 Ночь", "02:00 Повтор", "02:30 Ещё повтор"});
  test_support::WriteDatedTopic(dir.Str(), {2026, 10, 25}, "ntv", {"03:00 Музыка", "06:00 Утро"});
  test_support::WriteDatedTopic(dir.Str(), {2027, 3, 27}, "ntv",
                                {"23:00 Фильм", "01:30 Ночь", "02:00 Пропуск", "02:30 Пропуск 2",
                                 "03:00 Назад", "03:45 Музыка"});
  test_support::WriteDatedTopic(dir.Str(), {2027, 3, 28}, "ntv", {"06:00 Утро"});
  const TStore store(dir.Str() + "/", {});
  const TChannel channel{"ntv", W("НТВ"), false};
  // 2026-10-25 00:00 UTC is 02:00 +0200; 01:00 UTC is 02:00 +0100.
  const std::int64_t autumnUtc = 1792886400;
  // 2027-03-28 01:00 UTC is 03:00 +0200.
  const std::int64_t springUtc = 1806195600;
  struct TCase {
    TNow Now;
    const char* Expected;
  };
  // The fourth value is the instant. Seventy minutes after 00:00 UTC the clocks show 02:10 for the
  // second time, and the 02:30 entry, begun at 00:30 UTC, is still on. The wall time alone would
  // choose the 02:00 entry, as the row without an instant shows.
  const TCase cases[] = {
      {{{2026, 10, 25}, 2, 10, autumnUtc + 10 * 60}, "02:00 Повтор"},      // first pass
      {{{2026, 10, 25}, 2, 40, autumnUtc + 40 * 60}, "02:30 Ещё повтор"},  // first pass
      {{{2026, 10, 25}, 2, 10, autumnUtc + 70 * 60}, "02:30 Ещё повтор"},  // second pass
      {{{2026, 10, 25}, 2, 10}, "02:00 Повтор"},  // a wall time alone: its first instant
      {{{2026, 10, 25}, 3, 5, autumnUtc + 125 * 60}, "03:00 Музыка"},
      {{{2027, 3, 28}, 1, 45, springUtc - 15 * 60}, "01:30 Ночь"},
      {{{2027, 3, 28}, 3, 10, springUtc + 10 * 60}, "02:00 Пропуск"},    // read as 03:00
      {{{2027, 3, 28}, 3, 35, springUtc + 35 * 60}, "02:30 Пропуск 2"},  // 03:00 never begins
      {{{2027, 3, 28}, 3, 50}, "03:45 Музыка"},
  };
  for (const TCase& c : cases) {
    TPrograms list;
    int current = -1;
    ASSERT_TRUE(store.LoadDay(channel, list, current, c.Now.Date, c.Now));
    // Stops before a negative index could be used to fetch the text below.
    ASSERT_GE(current, 0) << c.Expected;
    EXPECT_EQ(test_support::U(list.Text(current)), c.Expected) << c.Now.Hour << ":" << c.Now.Minute;
  }
  // A clock that has only the instant gives the same "now" as one that gives both.
  for (const TCase& c : cases) {
    // Rows that give only a wall time have no instant to convert back.
    if (!c.Now.Utc) continue;
    // Both passes of 02:10 must give the same date and minute here; only the instant carried along
    // keeps them apart.
    const TNow now = NowAt(*c.Now.Utc);
    EXPECT_EQ(now.Date, c.Now.Date) << c.Expected;
    EXPECT_EQ(now.Hour * 60 + now.Minute, c.Now.Hour * 60 + c.Now.Minute) << c.Expected;
    EXPECT_EQ(now.Utc, c.Now.Utc);
  }
}

}  // namespace
}  // namespace orvex::viewer::core
