#include "extractor/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "extractor/test_support.h"

namespace orvex {
namespace {

struct Recorder {
  std::vector<std::string> writes;
  std::int64_t now = 1000;
  TConsoleBuffer::TWriter Writer() {
    return [this](std::string_view bytes) { writes.emplace_back(bytes); };
  }
  TConsoleBuffer::TClock Clock() {
    return [this] { return now; };
  }
};

TEST(ConsoleBuffer, ToAFileWritesLargeBlocksOfTheSameBytes) {
  Recorder out;
  std::string all;
  {
    TConsoleBuffer console(out.Writer(), false, out.Clock());
    for (int i = 1; i <= 20000; ++i) {
      const std::string progress = "\r" + std::to_string(i) + ": ";
      console.Write(progress);
      all += progress;
      out.now += 100;  // time passing does not matter to a file
    }
    EXPECT_EQ(out.writes.size(), 2u);  // blocks only, the rest held
  }                                    // the rest at the end
  ASSERT_EQ(out.writes.size(), 3u);
  std::string written;
  for (const auto& block : out.writes) written += block;
  EXPECT_GE(out.writes[0].size(), TConsoleBuffer::kBlockBytes);
  EXPECT_LT(out.writes[0].size(), TConsoleBuffer::kBlockBytes + 16);
  EXPECT_EQ(written, all);
}

TEST(ConsoleBuffer, ToATerminalWritesAtLeastEveryFiftyMilliseconds) {
  Recorder out;
  TConsoleBuffer console(out.Writer(), true, out.Clock());
  console.Write("banner\r\n");  // at once
  EXPECT_EQ(out.writes, std::vector<std::string>({"banner\r\n"}));
  console.Write("\r1: ");
  out.now += 49;
  console.Write("\r2: ");
  EXPECT_EQ(out.writes.size(), 1u);
  out.now += 1;
  console.Write("\r3: ");
  EXPECT_EQ(out.writes, std::vector<std::string>({"banner\r\n", "\r1: \r2: \r3: "}));
  console.Write("\r4: ");
  console.Flush();
  console.Flush();
  EXPECT_EQ(out.writes.back(), "\r4: ");
  EXPECT_EQ(out.writes.size(), 3u);
}

TEST(Console, WriteProgressWritesTheNumberBetweenCrAndColon) {
  testing_support::CapturedConsole console;
  for (const std::int32_t number : {0, 7, 123456, -5, INT32_MAX, INT32_MIN}) {
    WriteProgress(number);
    EXPECT_EQ(console.Take(), "\r" + std::to_string(number) + ": ");
  }
}

// The counted-on digits must be those formatted anew: carries into a new digit, jumps and
// runs that start again, negative numbers and the largest one.
TEST(ConsoleBuffer, WriteProgressCountsOnToTheSameBytes) {
  Recorder out;
  std::string expected;
  {
    TConsoleBuffer console(out.Writer(), false, out.Clock());
    const std::vector<std::pair<std::int32_t, std::int32_t>> runs = {{1, 12},
                                                                     {8, 11},
                                                                     {98, 101},
                                                                     {999, 1001},
                                                                     {5, 6},
                                                                     {-3, 2},
                                                                     {9998, 10000},
                                                                     {INT32_MAX - 2, INT32_MAX},
                                                                     {INT32_MIN, INT32_MIN + 1},
                                                                     {0, 0}};
    for (const auto& [first, last] : runs) {
      for (std::int64_t number = first; number <= last; ++number) {
        console.WriteProgress(static_cast<std::int32_t>(number));
        expected += "\r" + std::to_string(number) + ": ";
      }
    }
  }
  std::string written;
  for (const auto& block : out.writes) written += block;
  EXPECT_EQ(written, expected);
}

// A run's console as the scan writes it: the quiet form keeps the problems, each with its
// message number, and the summary, each line whole and without the CR that overwrote.
TEST(Console, QuietKeepsOnlyTheFinishedLines) {
  testing_support::CapturedConsole console;
  SetQuiet(true);
  WriteNotice("Orvex v2.03 - TV programme guide extractor\r\n\r\n");
  WriteOut("/srv/tv/orvex.ctl(12): syntax error\r\n");
  for (std::int32_t n = 1; n <= 40; ++n) {
    WriteProgress(n);
    if (n == 17) WriteOut("fault #1\r\n");
  }
  WriteNotice("\rscanned\r\n");
  WriteProgress(3);
  WriteOut("\r3: unknown channel \"\xCD\xD2\xC2 \x8C\xA8\xE0\"\r\n");
  WriteProgress(120);
  WriteOut("section 2/3 is absent\r\n");
  WriteProgress(250);
  WriteOut("\r12 topic(s) produced\r\n");
  SetQuiet(false);
  EXPECT_EQ(console.Take(),
            "/srv/tv/orvex.ctl(12): syntax error\r\n"
            "17: fault #1\r\n"
            "3: unknown channel \"\xCD\xD2\xC2 \x8C\xA8\xE0\"\r\n"
            "120: section 2/3 is absent\r\n"
            "12 topic(s) produced\r\n");
  WriteNotice("\rscanned\r\n");  // loud again
  EXPECT_EQ(console.Take(), "\rscanned\r\n");
}

TEST(QuietLines, LineEndsSplitOverWritesAndLoneBytes) {
  std::string out;
  TQuietLines quiet([&out](std::string_view line) { out += std::string(line) + "|"; });
  for (const char* piece : {"\r1: ", "\r2: dup", "licate\r", "\n", "\r\n", "a\nb\r\n", "\r9: "})
    quiet.Write(piece);
  // A lone LF is no line end; an empty finished line stays a line; the last counter is
  // never finished.
  EXPECT_EQ(out, "2: duplicate\r\n|\r\n|a\nb\r\n|");
}

}  // namespace
}  // namespace orvex
