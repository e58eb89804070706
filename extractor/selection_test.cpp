#include "extractor/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "common/cp866.h"

namespace orvex {
namespace {

TEST(CutSubject, Cases) {
  struct Case {
    std::string subject;
    std::int32_t section, count;
    std::string key;
  } cases[] = {
      {Cp866("[2/3] Программа ТВ"), 2, 3, Cp866("Программа ТВ")},
      {Cp866("[2/3]Программа"), 2, 3, ""},
      {"[1/2]", 1, 2, ""},
      {Cp866("[a/b] Программа"), 0, 0, Cp866("Программа")},
      {"[3/2] x", 3, 2, "x"},
      {"Plain subject", 1, 1, "Plain subject"},
      {"", 1, 1, ""},
      {"[12] x y", 12, 0, "x y"},
      {" [1/2] x", 1, 1, " [1/2] x"},
  };
  for (const auto& c : cases) {
    const TSubjectKey cut = CutSubject(c.subject);
    EXPECT_EQ(cut.Section, c.section) << c.subject;
    EXPECT_EQ(cut.Count, c.count) << c.subject;
    EXPECT_EQ(cut.Key, c.key) << c.subject;
  }
}

TEST(LineFilter, DropsServiceLinesKeepsSchedule) {
  struct Case {
    std::string line;
    bool kept;
  } cases[] = {
      {"", false},
      {"\x01MSGID: 2:5020/1 12345678", false},
      {"[1/2] continued", false},
      {"SEEN-BY: 5020/1 2", false},
      {"SEEN-BY", false},
      {"SEEN-B", true},
      {Cp866("Служба рассылки"), false},
      {"-*- robot", false},
      {"--- tosser 1.0", false},
      {"---", true},
      {"--", true},
      {"* Origin: somewhere (2:5020/1)", false},
      {"http://tv.example/", false},
      {std::string(kContactMailboxPrefix) + "example.org", false},
      {"Reply-To: someone", false},
      {"----------", true},  // outside an advertisement it closes a block header
      {Cp866("06.00 Новости"), true},
      {Cp866("ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ"), true},
  };
  for (const auto& c : cases) {
    TLineFilter filter;
    EXPECT_EQ(filter.Keep(c.line), c.kept) << c.line;
  }
}

// Each prefix the filter picks by its first byte, against lines that miss it by one byte.
// Every line is a view at the very end of a buffer of its own size, followed in a larger
// text by bytes that would complete a prefix: the filter must not read past the view.
TEST(LineFilter, PrefixesAsViewsAtBufferEnds) {
  const std::string contact = kContactMailboxPrefix;
  struct Case {
    std::string line;
    bool kept;
  } cases[] = {
      {"\x01", false},
      {"[", false},
      {"SEEN-BY", false},
      {"SEEN-BY:", false},
      {"SEEN-B", true},
      {"SEEN_BY", true},
      {"Seen-by", true},
      {Cp866("Служба"), false},
      {Cp866("Служб"), true},
      {Cp866("Службы"), true},
      {Cp866("С"), true},
      {"-*-", false},
      {"-*", true},
      {"-**", true},
      {"--- ", false},
      {"---", true},
      {"----", true},
      {"---\t", true},
      {"* Origin", false},
      {"* Origi", true},
      {"*Origin", true},
      {"http://", false},
      {"http:/", true},
      {"https://", true},
      {"Reply-To:", false},
      {"Reply-To", true},
      {"Reply-to:", true},
      {contact, false},
      {contact.substr(0, contact.size() - 1), true},
      {contact.substr(0, contact.size() - 1) + "#", true},
      {"-", true},
      {Cp866("-- Рекла"), true},
      {"\x91\x01", true},  // a first byte shared with a prefix, then anything else
  };
  for (const auto& c : cases) {
    const auto exact = std::make_unique<char[]>(c.line.size());
    std::copy(c.line.begin(), c.line.end(), exact.get());
    TLineFilter filter;
    EXPECT_EQ(filter.Keep(std::string_view(exact.get(), c.line.size())), c.kept) << c.line;
    // The same line cut short inside a text that goes on to complete every prefix.
    for (const std::string rest : {"Y", "a", "://x", "n", ":", " ", "@"}) {
      if (c.kept && c.line.size() > 1) {
        const std::string text = c.line + rest + "\r\n";
        TLineFilter again;
        EXPECT_TRUE(again.Keep(std::string_view(text).substr(0, c.line.size()))) << c.line;
      }
    }
  }
}

// The advertisement's markers as views into one text with CR LF, lone CR and LF ends.
TEST(LineFilter, AdvertisementMarkersAsViews) {
  const std::string text = Cp866("-- Реклама!\r\nbuy\r---------- \nafter\r----------");
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  ASSERT_EQ(lines.size(), 5u);
  TLineFilter filter;
  std::vector<bool> kept;
  for (const auto line : lines) kept.push_back(filter.Keep(line));
  EXPECT_EQ(kept, (std::vector<bool>{false, false, false, true, true}));
  // "-- Реклама" cut one byte short opens no advertisement.
  TLineFilter shortMarker;
  EXPECT_TRUE(shortMarker.Keep(std::string_view(text).substr(0, 9)));
  EXPECT_TRUE(shortMarker.Keep("buy"));
}

TEST(LineFilter, AdvertisementUpToTenDashes) {
  TLineFilter filter;
  EXPECT_TRUE(filter.Keep("before"));
  EXPECT_FALSE(filter.Keep(Cp866("-- Реклама и прочее")));
  EXPECT_FALSE(filter.Keep("buy now"));
  EXPECT_FALSE(filter.Keep("--- still advert"));
  EXPECT_FALSE(filter.Keep("------------"));
  EXPECT_TRUE(filter.Keep("after"));
  EXPECT_TRUE(filter.Keep("----------"));  // no advertisement open: kept

  TLineFilter unclosed;
  EXPECT_FALSE(unclosed.Keep(Cp866("-- Реклама")));
  EXPECT_FALSE(unclosed.Keep("the rest of the message"));
  TLineFilter nextMessage;  // each message starts outside an advertisement
  EXPECT_TRUE(nextMessage.Keep("next"));
}

}  // namespace
}  // namespace orvex
