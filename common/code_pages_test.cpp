#include "common/code_pages.h"

#include <gtest/gtest.h>

#include "common/cp866.h"

namespace orvex {
namespace {

TEST(CodePages, TheUtf8RuleOfControlFiles) {
  struct TCase {
    std::string Bytes;
    bool Utf8;
  };
  const TCase cases[] = {
      {"CHANNEL + \"ntv\" \"НТВ\"\n", true},
      {"; № 5 — «Культура», ёлки\xC2\xA0и Ї\n", true},
      {"TARGET \"store\"\r\n", false},  // nothing above 7F: read as it always was
      {Cp866("CHANNEL + \"ntv\" \"НТВ\"\r\n"), false},
      {Cp866("тел"), false},                     // E2 A5 AB decodes, to U+296B
      {"\xE2\x80\x94 \xF0\x9F\x93\xBA", false},  // an emoji is no control-file character
      {"caf\xC3\xA9", false},                    // nor a Latin letter outside ASCII
      {"\xD0", false},                           // cut short
      {"\xC0\xAF", false},                       // overlong
  };
  for (const TCase& c : cases) EXPECT_EQ(IsUtf8ControlText(c.Bytes), c.Utf8) << c.Bytes;
}

TEST(CodePages, Utf8IntoTheCodePages) {
  EXPECT_EQ(Utf8ToCodePage("НТВ ёЁ №", CodePage::Cp866), Cp866("НТВ ёЁ") + " \xFC");
  EXPECT_EQ(Utf8ToCodePage("НТВ", CodePage::Cp1251), "\xCD\xD2\xC2");
  EXPECT_EQ(Utf8ToCodePage("Ђ", CodePage::Cp866), std::nullopt);  // 866 lacks it
  EXPECT_EQ(Utf8ToCodePage("a\xFF", CodePage::Cp1251), std::nullopt);
  EXPECT_EQ(Utf8ToCodePage("Ђ1", CodePage::Cp866, '?'), "?1");
  EXPECT_EQ(Utf8ToCodePage("a\xFF", CodePage::Cp1251, '?'), std::nullopt);  // broken stays none
  // The lossy form: a lacking character and each byte of a broken sequence stand as '?',
  // what follows is kept (a cut two-byte sequence before an ASCII letter, an overlong '/').
  EXPECT_EQ(Utf8ToCodePageLossy("Ђ\xD0"
                                "A\xC0\xAFн",
                                CodePage::Cp866, '?'),
            "??A??\xAD");
  EXPECT_EQ(Utf8Head("жжж", 2), "жж");
  EXPECT_EQ(Utf8Head("a\x80"
                     "bc",
                     2),
            "a\x80"
            "b");  // a stray byte goes with its letter
  EXPECT_EQ(Utf8Head("ab", 5), "ab");
  EXPECT_EQ(CodePageToUtf8("\xAD\xE2\xA2", CodePage::Cp866), "нтв");
  EXPECT_EQ(CodePageToUtf8("\xED\xF2\xE2", CodePage::Cp1251), "нтв");
}

}  // namespace
}  // namespace orvex
