#include "kelbo/textlines.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelbo {
namespace {

std::vector<std::string> Lines(const std::string& text, size_t limit = 255) {
  TextLines lines;
  lines.Reset(text);
  std::vector<std::string> result;
  while (!lines.AtEnd()) result.emplace_back(lines.Next(limit));
  return result;
}

struct LineCase {
  std::string text;
  std::vector<std::string> lines;
};

class TextLinesCase : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLinesCase, SplitsAtLineEnds) {
  EXPECT_EQ(Lines(GetParam().text, 4), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesCase,
    ::testing::Values(
        LineCase{"", {}}, LineCase{"ab", {"ab"}}, LineCase{"ab\r", {"ab"}},
        LineCase{"a\rb\r\nc\nd", {"a", "b", "c", "d"}}, LineCase{"a\r\rb", {"a", "", "b"}},
        LineCase{"a\n\r", {"a", ""}}, LineCase{"a\r\n\nb", {"a", "", "b"}},
        // 8D is Н in code page 866, a letter like any other.
        LineCase{"\x8d\x8d\rx\x8d", {"\x8d\x8d", "x\x8d"}},
        // Longer than the limit: consecutive pieces; exactly the limit: no empty piece.
        LineCase{"abcdefghij\r", {"abcd", "efgh", "ij"}}, LineCase{"abcd\refgh", {"abcd", "efgh"}},
        LineCase{"abcdefgh\r\nx", {"abcd", "efgh", "x"}},
        LineCase{std::string("ab\0cd\r", 6), {"ab"}}, LineCase{std::string("\0ab", 3), {}},
        LineCase{"\x01ID\rtext", {"\x01ID", "text"}}));

TEST(TextLines, PositionRestartsAndResumes) {
  // LF ends are found ahead of the position: going back finds them again.
  for (const std::string text : {"one\rtwo\r", "one\ntwo\n", "one\r\ntwo\r\n"}) {
    TextLines lines;
    lines.Reset(text);
    EXPECT_EQ(lines.Next(255), "one");
    const size_t second = lines.Position();
    EXPECT_EQ(lines.Next(255), "two");
    EXPECT_TRUE(lines.AtEnd());
    lines.SetPosition(0);
    EXPECT_EQ(lines.Next(255), "one");
    lines.SetPosition(second);
    EXPECT_EQ(lines.Next(255), "two");
    lines.SetPosition(1);
    EXPECT_EQ(lines.Next(255), "ne");
    lines.SetPosition(1000);
    EXPECT_TRUE(lines.AtEnd());
  }
}

}  // namespace
}  // namespace kelbo
