#include "extractor/selection.h"

#include <gtest/gtest.h>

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
