/*
 * Checks the text routines mostly through tables of inputs and expected results, walked in a loop,
 * with the input printed in most tables when a row fails. The tests share no state and can run in
 * any order. Rows use EXPECT, so one bad row does not hide those after it; the single ASSERT
 * guards slices that a shorter result would make throw.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

TEST(Trim, SpacesOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {{"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}, {" \t x", "\t x"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TrimCopy(c.in), c.out) << "[" << c.in << "]";
    // The copying, in-place and view forms are held to the same result, so they cannot drift
    // apart.
    std::string inPlace = c.in;
    Trim(inPlace);
    EXPECT_EQ(inPlace, c.out);
    // The view lies inside the text it trims.
    const std::string_view view = TrimView(c.in);
    EXPECT_EQ(view, c.out);
    // An all-space or empty text has no first kept byte, so there is no position to compare.
    if (!view.empty()) {
      EXPECT_EQ(view.data(), c.in.data() + c.in.find_first_not_of(' '));
    }
  }
}

// Rows with one delimiter go through the byte loop of ExtractWord and those with "/[]" through its
// search, so both ways need rows here. In the last row the space is no delimiter, and " Prog"
// keeps it.
TEST(ExtractWord, Cases) {
  struct Case {
    int n;
    std::string text, delimiters, word;
  } cases[] = {
      {2, "/a//b/", "/", "b"},
      {3, "/a//b/", "/", ""},
      {1, "  hello  world", " ", "hello"},
      {2, "  hello  world", " ", "world"},
      {1, "", " ", ""},
      {0, "a", " ", ""},
      {1, "[2/3] Prog", "/[]", "2"},
      {2, "[2/3] Prog", "/[]", "3"},
      {3, "[2/3] Prog", "/[]", " Prog"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractWord(c.n, c.text, c.delimiters), c.word) << c.n << " of [" << c.text << "]";
  }
}

TEST(WordsAfter, EverySpaceCounts) {
  EXPECT_EQ(WordsAfter("A  B", 1), " B");
  EXPECT_EQ(WordsAfter("A  B", 2), "B");
  EXPECT_EQ(WordsAfter("A  B", 3), "");
  // The third space is the one after JUNE, so the rest starts at FIRST.
  EXPECT_EQ(WordsAfter("MON 12 JUNE FIRST CHANNEL", 3), "FIRST CHANNEL");
  EXPECT_EQ(WordsAfter("abc", 0), "abc");
}

TEST(IntToStr, AndLeadingZero) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  struct Case {
    long long n;
    const char* text;
  } cases[] = {{0, "00"}, {7, "07"}, {12, "12"}, {-5, "-5"}, {123, "123"}, {-12, "-12"}};
  for (const auto& c : cases) EXPECT_EQ(LeadingZero(c.n), c.text);
}

// The rows hold the edges of the range: 2147483647 passes and one more fails, while eight hex
// digits fill all 32 bits and a ninth fails. The row of twenty nines would not fit 64 bits, but it
// is refused at its tenth digit.
TEST(StrToInt, Cases) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"", true, 0},
      {"0", true, 0},
      {"12", true, 12},
      {"  12", true, 12},
      {"12 ", false, 0},
      {"12a", false, 0},
      {"+7", true, 7},
      {"-7", true, -7},
      {"$ff", true, 255},
      {"$FF", true, 255},
      {"-$10", true, -16},
      {"$7fffffff", true, 2147483647},
      {"$FFFFFFFF", true, -1},
      {"$123456789", false, 0},
      {"$", false, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-2147483647", true, -2147483647},
      {"99999999999999999999", false, 0},
      {"-", false, 0},
      {"   ", false, 0},
      {"12-е", false, 0},
      {"1 2", false, 0},
      {"\t1", false, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no row expects, so a failure that left it untouched instead of setting 0
    // would show.
    std::int32_t value = 99;
    EXPECT_EQ(StrToInt(c.text, value), c.ok) << "[" << c.text << "]";
    EXPECT_EQ(value, c.value) << "[" << c.text << "]";
  }
}

TEST(PadRight, Cases) {
  EXPECT_EQ(PadRight("ab", 5, '-'), "ab---");
  EXPECT_EQ(PadRight("", 3, '-'), "---");
  EXPECT_EQ(PadRight("abcdef", 3, '-'), "abcdef");
}

TEST(ReplaceChar, EveryOccurrence) {
  // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would be
  // read as one escape.
  std::string text =
      "a\xFF"
      "b\xFF\xFF";
  ReplaceChar(text, '\xFF', ' ');
  EXPECT_EQ(text, "a b  ");
}

TEST(MaskControlBytes, OnlyC0ControlsAndDelBecomeQuestionMarks) {
  std::string every;
  // All 256 byte values in order, the zero byte included, so that an index into the text is also
  // the byte's value.
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shown = MaskControlBytes(every);
  // substr throws when it starts past the end, so a wrong size has to stop the test here.
  ASSERT_EQ(shown.size(), 256u);
  EXPECT_EQ(shown.substr(0, 0x20), std::string(0x20, '?'));
  // 5F hex bytes from 20 reach 7E, the last one before DEL.
  EXPECT_EQ(shown.substr(0x20, 0x5F), every.substr(0x20, 0x5F));
  EXPECT_EQ(shown[0x7F], '?');
  EXPECT_EQ(shown.substr(0x80), every.substr(0x80));  // every 866 letter stays
  EXPECT_EQ(MaskControlBytes(""), "");
}

// The rows of spaces show that the scan does not look back: four spaces are two pairs and leave
// two, five are two pairs and one over and leave three. A second pass would shrink them further.
TEST(ReplaceText, Cases) {
  struct Case {
    std::string text, find, replacement, result;
  } cases[] = {
      {"aXa", "x", "xx", "axxa"},  // case-blind; the inserted text is not searched again
      {"a  b", "  ", " ", "a b"},      {"a   b", "  ", " ", "a  b"}, {"a    b", "  ", " ", "a  b"},
      {"a     b", "  ", " ", "a   b"}, {"abc", "", "x", "abc"},      {"xxx", "x", "xx", "xxxxxx"},
      {"\xA0\x80", "\xA0", "-", "--"},  // Cyrillic а and А are the same letter to the search
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.find, c.replacement), c.result) << "[" << c.text << "]";
  }
}

TEST(ReplaceText, CutsAtTheLimitWhileGrowing) {
  const std::string text(200, 'x');
  // Each replacement adds a byte until the 55th reaches 255. From then on each pushes one x off
  // the end, and the 128th, at offset 254, is cut to a single y, so no x is left.
  const std::string result = ReplaceText(text, "x", "yy", kShortText);
  EXPECT_EQ(result, std::string(255, 'y'));
  EXPECT_EQ(ReplaceText(text, "x", "yy").size(), 400u);
}

// "aaab" with "*a*ab" needs the second star to take one more character after a failed try. "ba"
// fails there because its only "a" is spent on the first one in the mask. "xab" with "ab*" has no
// star yet to fall back on.
TEST(MatchMask, Cases) {
  struct Case {
    const char* subject;
    const char* mask;
    bool match;
  } cases[] = {
      {"", "*", true},
      {"anything", "*", true},
      {"abcdef", "abc*", true},
      {"abcdef", "*def", true},
      {"abc", "a?c", true},
      {"abcd", "abc", false},
      {"", "", true},
      {"a", "", false},
      {"abc", "ABC", false},
      {"abab", "*ab", true},
      {"abcabd", "*ab?", true},
      {"ab", "a*b*", true},
      {"axbxc", "a*b*c", true},
      {"axbx", "a*b*c", false},
      {"abc", "?", false},
      {"abc", "???", true},
      {"", "?", false},
      {"xab", "ab*", false},
      {"Prog TV week", "Prog*week", true},
      {"aaab", "*a*ab", true},
      {"ba", "*a*ab", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchMask(c.subject, c.mask), c.match) << c.subject << " ~ " << c.mask;
  }
}

TEST(CompareDateTime, FieldOrder) {
  // hour, minute, second, hundredths, day, month, year
  const TDateTime base{10, 20, 30, 40, 5, 6, 2026};
  // Changes one field in a copy of base, so that a check shows which field decides. The index
  // follows the layout of TDateTime, not the order of comparison: 4 is the day, 6 the year.
  auto with = [&](int field, int value) {
    TDateTime t = base;
    t[field] = value;
    return t;
  };
  EXPECT_EQ(CompareDateTime(base, base), 0);
  EXPECT_EQ(CompareDateTime(base, with(3, 99)), 0);  // hundredths take no part
  EXPECT_EQ(CompareDateTime(base, with(6, 2027)), -1);
  EXPECT_EQ(CompareDateTime(with(5, 7), base), 1);
  // The year decides before the hour, the day before the hour.
  EXPECT_EQ(CompareDateTime(with(0, 23), with(6, 2027)), -1);
  EXPECT_EQ(CompareDateTime(with(4, 4), with(0, 0)), -1);
  EXPECT_EQ(CompareDateTime(with(2, 31), base), 1);
}

TEST(Cut, Limit) {
  // Uses the default limit, kShortText.
  EXPECT_EQ(Cut(std::string(300, 'a')).size(), 255u);
  EXPECT_EQ(Cut("abc"), "abc");
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

TEST(StartsWith, ShorterTextNeverBegins) {
  EXPECT_TRUE(StartsWith("SEEN-BY: 1", "SEEN-BY"));
  EXPECT_TRUE(StartsWith("abc", ""));
  // One byte short of the prefix: the comparison sees "SEEN-B" against "SEEN-BY" and must neither
  // match nor read past the end.
  EXPECT_FALSE(StartsWith("SEEN-B", "SEEN-BY"));
  EXPECT_FALSE(StartsWith("seen-by", "SEEN-BY"));
}

}  // namespace
}  // namespace orvex
