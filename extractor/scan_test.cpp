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
