// Several threads walking one area at once, each on a handle of its own, while another
// opens and frees handles: every walk is the walk of a single handle.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kelbo/fidomsg_layout.h"
#include "kelbo/squish_test_support.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {

bool operator==(const Walked& a, const Walked& b) {
  return a.number == b.number && a.status == b.status && a.from == b.from && a.to == b.to &&
         a.subject == b.subject && a.written == b.written && a.lines == b.lines;
}

namespace {

// "Программа" in code page 866.
const std::string kProgramme = "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0";

std::string Text(int i) {
  std::string text;
  for (int line = 0; line < i % 40; ++line)
    text += std::to_string(6 + line / 4) + ".15 " + kProgramme + " & <" + std::to_string(i) + ">\n";
  return text;
}

void ExpectSameWalksOnThreads(const std::string& id) {
  const std::vector<Walked> alone = WalkArea(id);
  ASSERT_GE(alone.size(), 40u) << id;
  constexpr int kWalkers = 4;
  std::vector<std::vector<Walked>> walks(kWalkers);
  std::vector<int32_t> statuses(kWalkers);
  std::vector<std::thread> threads;
  for (int i = 0; i < kWalkers; ++i)
    threads.emplace_back([&, i] { walks[i] = WalkArea(id, &statuses[i]); });
  // Handles come and go beside the walks, and a failed open's status stays this thread's.
  std::thread churn([&] {
    for (int i = 0; i < 50; ++i) {
      kelboHandle handle = 0;
      EXPECT_EQ(kelboapiOpenMessageBase(&handle, "jam:/nonexistent/orvex/area"), 0);
      EXPECT_EQ(kelboapiGetOpenStatus(), KELBO_JAM_ABSENT_JHR);
      if (kelboapiOpenMessageBase(&handle, id.c_str()) != 0) kelboapiDestroyMessageBase(handle);
    }
  });
  for (auto& thread : threads) thread.join();
  churn.join();
  for (int i = 0; i < kWalkers; ++i) {
    EXPECT_EQ(statuses[i], KELBO_OK) << id;
    EXPECT_TRUE(walks[i] == alone) << id << ", walker " << i;
  }
}

TEST(Threads, WalkAreasOfEveryKindAtOnce) {
  ScratchDir dir;
  std::string raw = "#raw\n";
  // crashmail tosses a message in tens of milliseconds: a few dozen.
  for (int i = 1; i <= 40; ++i) {
    if (i > 1) raw += "%%\n";
    raw += "From: " + std::string(i % 3 == 0 ? "ZeveDav" : "Ivan") + "\nTo: All\nSubject: [" +
           std::to_string(i % 4 + 1) + "/4] " + kProgramme + "\nDate: 2026-06-1" +
           std::to_string(i % 10) + " 12:00:00\n\n" + Text(i);
  }
  WriteFile(dir / "raw.txt", raw);
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "raw.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  ExpectSameWalksOnThreads("jam:" + (dir / "tv"));

  std::vector<SquishMessage> squish;
  for (int i = 1; i <= 300; ++i) {
    std::string text = Text(i);
    for (char& c : text)
      if (c == '\n') c = '\r';
    squish.push_back({"ZeveDav", kProgramme + std::to_string(i), text, 0x5CCA, 0x6000, i % 7 == 0});
  }
  const SquishFiles files = BuildSquish(squish);
  WriteFile(dir / "sq.sqd", files.sqd);
  WriteFile(dir / "sq.sqi", files.sqi);
  ExpectSameWalksOnThreads("$" + (dir / "sq"));

  // Stored messages with gaps in their numbers.
  for (int i = 1; i <= 300; ++i) {
    if (i % 5 == 0) continue;
    fidomsg::Header header;
    const std::string subject = kProgramme + std::to_string(i);  // the header only views it
    header.from = "ZeveDav";
    header.subject = subject;
    header.date = "10 Jun 26  12:00:00";
    WriteFile(dir / ("net/" + std::to_string(i * 3) + ".msg"), Encode(header) + squish[i - 1].text);
  }
  ExpectSameWalksOnThreads("msg:" + (dir / "net"));
}

}  // namespace
}  // namespace kelbo::testing
