// The scan over an area in memory, through the library's own C interface.
#include "extractor/scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "common/path.h"
#include "common/platform.h"
#include "common/testing/testutil.h"
#include "extractor/message_base.h"
#include "extractor/posting.h"
#include "extractor/test_support.h"
#include "kelbo/area_opener.h"
#include "tools/fuzz/memory_area.h"

namespace orvex {
namespace {

using fuzz::MemoryMessage;

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() {
    Config_.BaseId = "jam:memory";
    Config_.TargetDir = (Dir_ / "store");
    Config_.ValidMasks = {"*"};
    Config_.Channels = {{true, "ntv", Cp866("НТВ")}};
  }

  MemoryMessage Section(std::int32_t number, int section, const char* day) const {
    MemoryMessage m;
    m.number = number;
    m.from = "ZeveDav";
    m.subject = "[" + std::to_string(section) + "/2] " + Cp866("Программа ТВ");
    m.written = {12, 0, 0, 0, 10, 6, 2026};
    m.text = Cp866(std::string("СРЕДА ") + day + " ИЮНЯ НТВ\r-----\r06.00 Утро\r=====\r");
    return m;
  }

  std::string Scan(std::vector<MemoryMessage> messages) {
    fuzz::SetMemoryArea(std::move(messages));
    testing_support::CapturedConsole console;
    EXPECT_EQ(ScanBase(Config_, 0), ScanResult::Done);
    return console.Take();
  }

  testutil::ScratchDir Dir_{"scan"};
  TConfig Config_;
};

// The scan cuts lines from one view of the text exactly as the library gives them one by
// one: every kind of line end, lines at and beyond the longest length, a zero.
TEST_F(ScanTest, LinesOfTheTextViewAreTheLibrarysLines) {
  const std::vector<std::string> texts = {
      Cp866("СРЕДА 14 ИЮНЯ НТВ\r\n-----\n06.00 Утро\n\n\r=====\r\r"),
      std::string(255, 'a') + "\r\n" + std::string(300, 'b') + "\r" + std::string(255, 'c'),
      std::string(510, 'd') + "\n" + std::string(256, 'e') + "\r\nx\n\r",
      std::string("  one \r\0after zero\r", 19),
      "no line end",
      "",
  };
  std::vector<MemoryMessage> messages;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    MemoryMessage m = Section(static_cast<std::int32_t>(i + 1), 1, "14");
    m.text = texts[i];
    messages.push_back(m);
  }
  fuzz::SetMemoryArea(messages);
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, "jam:memory"), 1);
  TMessageBase base(handle);
  std::size_t walked = 0;
  for (base.Seek(1); base.SeekFound(); base.SeekNext()) {
    ++walked;
    ASSERT_TRUE(base.OpenMessage());
    std::vector<std::string> library, cut;
    while (!base.EndOfMessage()) library.emplace_back(base.GetString());
    base.SetTextPos(0);
    for (TTextLines lines(base.GetTextView()); !lines.AtEnd();) cut.emplace_back(lines.Next());
    EXPECT_EQ(cut, library) << "message " << base.Current();
    base.CloseMessage();
  }
  EXPECT_EQ(walked, texts.size());
}

// A text cut from the area while it is open is the message's damage, as a header that
// cannot be read is: one line, and its section is absent.
TEST_F(ScanTest, TextThatCannotBeReadIsTheMessagesDamage) {
  MemoryMessage cut = Section(2, 2, "14");
  cut.cut = true;
  MemoryMessage unreadable = Section(2, 2, "14");
  unreadable.readable = false;
  EXPECT_EQ(Scan({Section(1, 1, "13"), cut}),
            "\r1: \r2: unable to open - (jam) wrong data location\r\n\rscanned\r\n"
            "\r1: section 2/2 is absent\r\n\r0 topic(s) produced\r\n");
  EXPECT_EQ(Scan({Section(1, 1, "13"), unreadable}),
            "\r1: \r2: unable to open - (jam) wrong header location\r\n\rscanned\r\n"
            "\r1: section 2/2 is absent\r\n\r0 topic(s) produced\r\n");
  EXPECT_EQ(Scan({Section(1, 1, "13"), cut, Section(3, 2, "14")}),
            "\r1: \r2: unable to open - (jam) wrong data location\r\n\r3: \rscanned\r\n"
            "\r1: \r2 topic(s) produced\r\n");
}

// An area of some thousands of messages with sparse numbers: the robot's postings with
// their sections far apart, so that they span many chunks, among them a duplicate section,
// a section beyond its count, a header and a text that cannot be read, a posting told apart
// by its date.
std::vector<MemoryMessage> BusyArea() {
  constexpr int kPostings = 12, kSections = 4, kMessages = 3000;
  std::vector<MemoryMessage> messages;
  const auto numberOf = [](int i) { return 1 + i + i / 7 + (i >= 1500 ? 1000 : 0); };
  for (int i = 0; i < kMessages; ++i) {
    MemoryMessage m;
    m.number = numberOf(i);
    m.from = i % 3 == 0 ? "ZeveDav " : "Sysop";  // a name that only starts like the robot's
    m.subject = "[1/1] " + Cp866("Программа ТВ");
    m.written = {9, 30, 0, 0, 2, 6, 2026};
    m.text = "hello\r";
    messages.push_back(m);
  }
  const auto robot = [&](int at, int posting, int section, int count) -> MemoryMessage& {
    MemoryMessage& m = messages[static_cast<std::size_t>(at)];
    m.from = "ZeveDav";
    m.subject = "[" + std::to_string(section) + "/" + std::to_string(count) + "] " +
                Cp866("Программа ТВ ") + std::to_string(posting);
    m.written = {12, 0, 0, 0, 1 + posting, 5, 2026};
    const int day = 1 + (posting * 2 + section) % 28;
    std::string text = Cp866("СРЕДА " + std::to_string(day) + " ИЮНЯ ") +
                       (section % 2 != 0 ? Cp866("НТВ") : Cp866("РОССИЯ")) + "\r-----\r";
    for (int entry = 0; entry < 32; ++entry)
      text += (entry < 4 ? "0" : "") + std::to_string(6 + entry / 2) + (entry % 2 ? ".30" : ".00") +
              Cp866(" Новости & <погода> ") + std::to_string(entry) + "\x01\r";
    m.text = text + "=====\r";
    return m;
  };
  for (int posting = 0; posting < kPostings; ++posting)
    for (int section = kSections; section >= 1; --section)
      robot(17 + posting * 211 + (kSections - section) * 59, posting, section, kSections);
  robot(2950, 3, 2, kSections);  // duplicate section 2
  robot(2951, 5, 5, kSections);  // beyond the posting's count
  robot(2952, 11, 1, kSections).readable = false;
  robot(17 + 7 * 211 + 59, 7, 3, kSections).cut = true;
  messages[2953].readable = false;
  // Told apart by their dates: posting 10 again, a week on.
  robot(2960, 10, 2, kSections).written.Day += 7;
  robot(2961, 10, 1, kSections).written.Day += 7;
  return messages;
}

struct TWalked {
  std::string Console;
  std::vector<std::pair<std::string, std::string>> Files;  // name, bytes
  std::vector<std::int64_t> Modified;
};

// However many threads read and however small the chunks, the console, the store and its
// files' times are byte for byte those of the walk on one thread.
TEST_F(ScanTest, WalkOnSeveralThreadsDecidesAsOneThreadDoes) {
  Config_.Channels.push_back({true, Cp866("россия"), Cp866("РОССИЯ")});
  Config_.MultipleMasks = {Cp866("*ТВ 1?")};
  fuzz::SetMemoryArea(BusyArea());
  const auto walk = [&](TWalkShape shape) {
    std::filesystem::remove_all(Dir_.Path() / "store");
    TWalked walked;
    testing_support::CapturedConsole console;
    EXPECT_EQ(ScanBase(Config_, 0, shape), ScanResult::Done);
    walked.Console = console.Take();
    for (const auto& name : testutil::FilesBelow(Dir_.Path() / "store")) {
      walked.Files.emplace_back(name, testutil::ReadFile(Dir_ / ("store/" + name)));
      // The programme files are dated by their postings; the lock file by the clock.
      if (name.front() != '.')
        walked.Modified.push_back(testutil::ModifiedSeconds(Dir_ / ("store/" + name)));
    }
    return walked;
  };
  const TWalked alone = walk({1, 1024});
  for (const char* shown :
       {"\r1: \r2: \r", "\r7: \r9: \r", "\r1714: \r2715: \r", "\r4372: duplicate section 2\r\n",
        "\r4373: fault #1\r\n", "\r4383: section 3/4 is absent\r\n",
        "\r4374: unable to open - (jam) wrong header location\r\n",
        "\r4375: unable to open - (jam) wrong header location\r\n",
        ": unable to open - (jam) wrong data location\r\n", "section 3/4 is absent\r\n"})
    EXPECT_NE(alone.Console.find(shown), std::string::npos) << shown;
  EXPECT_GT(alone.Files.size(), 20u);

  for (const TWalkShape shape : {TWalkShape{4, 64}, TWalkShape{3, 1}, TWalkShape{2, 211},
                                 TWalkShape{8, 5000}, TWalkShape{}}) {
    const TWalked spread = walk(shape);
    EXPECT_EQ(spread.Console, alone.Console) << shape.Threads << " x " << shape.ChunkNumbers;
    EXPECT_EQ(spread.Files, alone.Files) << shape.Threads << " x " << shape.ChunkNumbers;
    EXPECT_EQ(spread.Modified, alone.Modified) << shape.Threads << " x " << shape.ChunkNumbers;
  }
}

// A winner's lines are read again at the end: only from a message that still holds the
// lines the walk kept, whatever happened to the area meanwhile.
TEST_F(ScanTest, LinesAreReadAgainOnlyFromTheMessagesTheWalkRead) {
  const auto keptOf = [](const char* day) {
    return TLines{Cp866(std::string("СРЕДА ") + day + " ИЮНЯ НТВ"), "-----", Cp866("06.00 Утро"),
                  "====="};
  };
  TPosting walked;
  walked.Subject = Cp866("Программа ТВ");
  walked.SectionCount = 2;
  for (const auto& [number, day] : {std::pair{1, "13"}, std::pair{2, "14"}})
    walked.Sections.push_back({number, {}, number, keptOf(day).Hash()});
  MemoryMessage damaged = Section(2, 2, "14");
  damaged.readable = false;
  MemoryMessage moved = Section(1, 2, "14");  // the area packed: 2 is now 1
  const struct {
    const char* what;
    std::vector<MemoryMessage> area;
    std::vector<std::string> first, second;
  } cases[] = {
      {"as walked", {Section(1, 1, "13"), Section(2, 2, "14")}, {"13"}, {"14"}},
      {"next week's in its place", {Section(1, 1, "13"), Section(2, 2, "21")}, {"13"}, {}},
      {"damaged since", {Section(1, 1, "13"), damaged}, {"13"}, {}},
      {"packed", {moved}, {}, {}},
  };
  for (const auto& c : cases) {
    fuzz::SetMemoryArea(c.area);
    kelboHandle handle = 0;
    ASSERT_EQ(kelboapiOpenMessageBase(&handle, "jam:memory"), 1);
    TMessageBase base(handle);
    TPosting posting = walked;
    ReadAgain(base, posting);
    const auto linesOf = [&](const std::vector<std::string>& days) {
      std::vector<std::string> lines;
      for (const auto& day : days)
        for (const auto line : keptOf(day.c_str())) lines.emplace_back(line);
      return lines;
    };
    std::vector<std::vector<std::string>> got;
    for (const auto& section : posting.Sections) {
      std::vector<std::string>& lines = got.emplace_back();
      for (const auto line : section.Lines) lines.emplace_back(line);
    }
    EXPECT_EQ(got[0], linesOf(c.first)) << c.what;
    EXPECT_EQ(got[1], linesOf(c.second)) << c.what;
  }
}

TEST_F(ScanTest, StoreThatAnotherRunHoldsEndsTheRun) {
  fuzz::SetMemoryArea({Section(1, 1, "13"), Section(2, 2, "14")});
  const std::string lock = AddBackslash(platform::FullPath(Dir_ / "store")) + ".orvex.lock";
  platform::FileLock other;
  std::filesystem::create_directories(Dir_.Path() / "store");
  ASSERT_EQ(other.Take(lock, 0), platform::FileLock::Result::Locked);
  testing_support::CapturedConsole console;
  EXPECT_EQ(ScanBase(Config_, 0), ScanResult::NoStore);
  EXPECT_EQ(console.Take(), "\r1: \r2: \rscanned\r\nstore busy: \"" + lock + "\"\r\n");
  EXPECT_EQ(testutil::FilesBelow(Dir_.Path() / "store"), std::vector<std::string>{".orvex.lock"});
}

// The control file's BASE is echoed with its control bytes shown as "?".
TEST_F(ScanTest, AreaThatCannotBeOpenedIsNamedWithoutItsControlBytes) {
  kelbo::SetAreaOpener(nullptr);
  Config_.BaseId = "jam:" + Dir_ / "\x1b]0;x\x07\x7f";
  testing_support::CapturedConsole console;
  EXPECT_EQ(ScanBase(Config_, 0), ScanResult::Done);
  EXPECT_EQ(console.Take(), "unable to open jam:" + Dir_ / "?]0;x??" + ": (jam) absent JHR\r\n");
}

}  // namespace
}  // namespace orvex
