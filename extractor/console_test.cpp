#include "extractor/console.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace orvex
