/*
 * Checks the title match on its own with pairs that must and must not match, then a whole search
 * over topic files written to a scratch directory. The search test covers the range limits, the
 * day a programme is placed on and the order of results.
 */
#include "viewer/core/search.h"

#include <gtest/gtest.h>

#include "common/testing/testutil.h"
#include "viewer/core/dated_store_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using test_support::WriteDatedTopic;
using testutil::ScratchDir;

TEST(TitleContains, CaseBlindForCyrillicAndLatinWithYoAsYe) {
  const std::pair<const char*, const char*> matches[] = {
      {"Новости дня", "НОВОСТИ"},
      {"ЁЛКИ-ПАЛКИ", "ёлки"},
      {"Ёжик в тумане", "ЁЖИК"},
      {"Кино: The Matrix", "matrix"},
      {"ВЕСТИ", "вести"},
      {"Что угодно", ""},
      // ё and е are one letter to a Russian reader, on either side.
      {"ЕЛКИ", "ёлки"},
      {"Ёлки-палки", "елки"},
      {"Актёры", "АКТЕРЫ"},
  };
  for (const auto& [title, text] : matches) {
    EXPECT_TRUE(TitleContains(W(title), W(text))) << title << " / " << text;
  }
  // A text longer than the title cannot match, and an empty title holds nothing but the empty
  // text.
  const std::pair<const char*, const char*> misses[] = {
      {"Ёлки", "ялки"},
      {"Новости", "Новостии"},
      {"Matrix", "matrixx"},
      {"", "а"},
  };
  for (const auto& [title, text] : misses) {
    EXPECT_FALSE(TitleContains(W(title), W(text))) << title << " / " << text;
  }
}

TEST(SearchTitles, InTimeOrderOverChannelsAndDates) {
  ScratchDir dir("search");
  const TStore store(dir.Str() + "/", nullptr);
  const TChannel ort{"ort", W("ОРТ"), false};
  const TChannel ntv{"ntv", W("НТВ"), false};
  // The 00:30 entry follows 20:00 in the list of 1 July, so it belongs to the night and is placed
  // on 2 July.
  WriteDatedTopic(dir.Str(), {2023, 7, 1}, "ort", {"20:00 Новости", "00:30 Ночные новости"});
  WriteDatedTopic(dir.Str(), {2023, 7, 2}, "ort", {"09:00 НОВОСТИ", "10:00 Кино"});
  WriteDatedTopic(dir.Str(), {2023, 7, 2}, "ntv", {"00:30 Сегодня: новости", "09:00 Новости"});
  WriteDatedTopic(dir.Str(), {2023, 7, 4}, "ntv", {"09:00 Новости"});
  std::vector<std::string> found;
  // Two days from 2 July take in the 2nd and 3rd, which leaves out the 20:00 programme of the 1st
  // and the one on the 4th.
  for (const TFoundProgram& f : SearchTitles(store, {&ort, &ntv}, {{2023, 7, 2}, 2}, W("новост"))) {
    found.push_back(U(f.Channel->Title) + " " + std::to_string(f.Programme.Date.Day) + " " +
                    std::to_string(f.Programme.Minute) + " " + U(f.Programme.Title));
  }
  // Minute 30 is 00:30 and 540 is 9 * 60. At each of these times both channels have a match, and
  // ОРТ stands first because it was passed first.
  EXPECT_EQ(found, (std::vector<std::string>{"ОРТ 2 30 Ночные новости", "НТВ 2 30 Сегодня: новости",
                                             "ОРТ 2 540 НОВОСТИ", "НТВ 2 540 Новости"}));
}

}  // namespace
}  // namespace orvex::viewer::core
