/*
 * Tests the control file reader from both sides: the TConfig it fills and the messages it writes.
 * Load puts the bytes into a scratch file, reads them back through LoadControlFile and returns a
 * fresh config, while console_ collects the messages until Take fetches them. A test that loads
 * more than once therefore takes the messages between loads. The line splitter is also tested
 * alone, and a last test feeds the reader pseudo-random mixtures of keywords, quotes and line
 * ends.
 */
#include "extractor/control_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp866.h"
#include "common/platform.h"
#include "common/testing/testutil.h"
#include "extractor/test_support.h"

namespace orvex {
namespace {

class ControlFileTest : public ::testing::Test {
 protected:
  // Loads the bytes as a control file; console_ holds what it wrote.
  TConfig Load(const std::string& bytes) {
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that has a result.
    EXPECT_TRUE(testutil::WriteFile(path_, bytes));
    TConfig config;
    EXPECT_TRUE(LoadControlFile(path_, config));
    return config;
  }
  // Builds the expected reports in the reader's own form. The path goes in unchanged, so the
  // comparison relies on ConsoleName leaving the scratch path as it is.
  std::string Errors(std::initializer_list<std::pair<int, std::string>> lines) {
    std::string text;
    for (const auto& [line, message] : lines)
      text += path_ + "(" + std::to_string(line) + "): " + message + "\r\n";
    return text;
  }
  testutil::ScratchDir dir_{"control_file"};
  // Must stay declared after dir_, from which it is built: members are initialized in the order of
  // declaration.
  std::string path_ = dir_ / "orvex.ctl";
  testing_support::CapturedConsole console_;
};

TEST_F(ControlFileTest, ReadsEveryKeyword) {
  const TConfig c = Load(
      "; comment\r\n"
      "\r\n"
      "base \"jam:/fido/tv\"\r\n"
      "  TARGET \"C:\\TV\" ignored\r\n"
      "CHANNEL + \"ort\" \"  ПЕРВЫЙ КАНАЛ  \" \"Первый\" +\r\n"
      "CHANNEL -\"ntv\" \"НТВ\"\r\n"
      "MULTIPLE \"Prog*\"\r\n"
      "VALID \"a\"\"b\" \"second\"\r\n"
      "VALID \"\"\r\n"
      "DIVIDER \"ort\"\r\n"
      "BASE \"msg:/other\"\r\n");
  // Words left over after the values a keyword needs, as on the TARGET line and after the first
  // title, bring no message.
  EXPECT_EQ(console_.Take(), "");
  // A repeated BASE replaces the earlier one, whereas channels and masks are appended.
  EXPECT_EQ(c.BaseId, "msg:/other");
  EXPECT_EQ(c.TargetDir, "C:\\TV");
  ASSERT_EQ(c.Channels.size(), 2u);
  EXPECT_TRUE(c.Channels[0].Enabled);
  EXPECT_EQ(c.Channels[0].Id, "ort");
  // The file is UTF-8 (this source's literals): its titles are read as 866.
  EXPECT_EQ(c.Channels[0].Name, Cp866("ПЕРВЫЙ КАНАЛ"));
  // The sign may touch the quote that follows it, as in -"ntv".
  EXPECT_FALSE(c.Channels[1].Enabled);
  EXPECT_EQ(c.Channels[1].Id, "ntv");
  EXPECT_EQ(c.MultipleMasks, std::vector<std::string>{"Prog*"});
  // The doubled quote inside "a""b" stands for one quote. A mask line reads one value, so "second"
  // is ignored, and the empty VALID adds no mask.
  EXPECT_EQ(c.ValidMasks, std::vector<std::string>{"a\"b"});
}

TEST_F(ControlFileTest, AUtf8FileFromALinuxEditor) {
  const TConfig c = Load(
      "BASE \"jam:/srv/фидо/tv\"\n"
      "TARGET \"/srv/Телегид\"\n"
      "CHANNEL + \"нтв\" \"НТВ\" \"НТВ — №1\"\n"
      "CHANNEL + \"ort\" \"ОРТ Ђ\"\n"
      "VALID \"Программа*\"\n");
  EXPECT_EQ(console_.Take(), Errors({{4, "character not in code page 866"}, {4, "syntax error"}}));
  EXPECT_EQ(c.BaseId, "jam:/srv/фидо/tv");
  EXPECT_EQ(c.TargetDir, platform::FileNameFromUtf8("/srv/Телегид"));
  ASSERT_EQ(c.Channels.size(), 2u);
  EXPECT_EQ(c.Channels[0].Id, Cp866("нтв"));
  EXPECT_EQ(c.Channels[0].Name, Cp866("НТВ"));
  EXPECT_EQ(c.ValidMasks, std::vector<std::string>{Cp866("Программа*")});

  // 255 characters a line, not 255 bytes: a title of 200 Cyrillic letters is read whole.
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "Ж";
  const TConfig wide = Load("CHANNEL + \"ort\" \"" + letters + "\"\n");
  EXPECT_EQ(console_.Take(), "");
  ASSERT_EQ(wide.Channels.size(), 1u);
  EXPECT_EQ(wide.Channels[0].Name, Cp866(letters));
  EXPECT_EQ(SplitControlLines(std::string(300, 'x') + "\n", true)[0], std::string(255, 'x'));
  // The 400 letters take 800 bytes; the cut keeps 255 whole letters of two bytes each, 510 bytes.
  EXPECT_EQ(SplitControlLines(letters + letters, true)[0].size(), 2u * 255);

  // An 866 file: its folders in the system's names, its texts as they are.
  const TConfig old = Load(Cp866("TARGET \"/srv/Телегид\"\r\nCHANNEL + \"нтв\" \"НТВ\"\r\n"));
  EXPECT_EQ(console_.Take(), "");
  EXPECT_EQ(old.TargetDir, platform::FileName(Cp866("/srv/Телегид"), CodePage::Cp866));
  // The same folder must get the same name whichever encoding the control file uses.
  EXPECT_EQ(old.TargetDir, platform::FileNameFromUtf8("/srv/Телегид"));
  EXPECT_EQ(old.Channels[0].Id, Cp866("нтв"));
}

// ReadToken carries on after a report, so one mistake can bring several messages. A bare BASE
// lacks the value, its opening quote and its closing quote; in "abc"de both d and e are reported.
// CHANNEL "x" "y" loses its first quote in place of the sign and x in place of the quote, which
// leaves an empty id and so a syntax error. Only spaces separate words, so after BASE and a tab,
// "x" still belongs to the keyword.
TEST_F(ControlFileTest, MessagesInOrderWithLineNumbers) {
  struct Case {
    std::string line;
    std::vector<std::string> messages;
  } cases[] = {
      {"BASE", {"string token expected", "\" expected", "unclosed string value (\" expected)"}},
      {"TARGET C:\\TV", {"\" expected", "unclosed string value (\" expected)"}},
      {"BASE \"abc\"de", {"space or second \" expected", "space or second \" expected"}},
      {"CHANNEL * \"x\" \"y\"", {"+/- expected"}},
      {"CHANNEL \"x\" \"y\"", {"+/- expected", "\" expected", "syntax error"}},
      {"CHANNEL + \"x\"",
       {"string token expected", "\" expected", "unclosed string value (\" expected)",
        "syntax error"}},
      // A control byte of the file is not echoed to the terminal.
      {"BASE\t\"x\" y", {"unrecognized keyword \"BASE?\"X\"\""}},
      {"frobnicate now", {"unrecognized keyword \"FROBNICATE\""}},
      {"VALID \"open", {"unclosed string value (\" expected)"}},
  };
  for (const auto& c : cases) {
    // The comment in front makes the tested line number 2 and shows that skipped lines are counted
    // too.
    Load("; first line\r\n" + c.line + "\r\n");
    std::string expected;
    for (const auto& m : c.messages) expected += path_ + "(2): " + m + "\r\n";
    EXPECT_EQ(console_.Take(), expected) << c.line;
  }
}

TEST_F(ControlFileTest, ValuesAfterErrors) {
  TConfig c = Load("BASE\r\nTARGET C:\\TV\r\n");
  EXPECT_EQ(c.BaseId, "");
  // The first character is dropped as if it were the opening quote, so C is lost and the rest is
  // kept despite the missing closing quote.
  EXPECT_EQ(c.TargetDir, ":\\TV");
  console_.Take();  // those messages are the case above
  c = Load("BASE \"abc\"de\r\nCHANNEL + \"ort\"\r\nCHANNEL + \"ORT\" \"Other\"\r\n");
  // Characters after the closing quote are reported but not added to the value.
  EXPECT_EQ(c.BaseId, "abc");
  // A channel with a missing title or a repeated id is reported and still added.
  ASSERT_EQ(c.Channels.size(), 2u);
  EXPECT_EQ(c.Channels[0].Name, "");
  EXPECT_EQ(c.Channels[1].Id, "ORT");
  EXPECT_NE(console_.Take().find(path_ + "(3): duplicate id\r\n"), std::string::npos);
}

TEST_F(ControlFileTest, EveryIdEqualToAnEarlierOneUpperCasedIsADuplicate) {
  const TConfig c =
      Load(Cp866("CHANNEL + \"ort\" \"A\"\r\nCHANNEL + \"ntv\" \"B\"\r\nCHANNEL + \"Ort\" \"C\"\r\n"
                 "CHANNEL + \"ёж\" \"D\"\r\nCHANNEL + \"ЁЖ\" \"E\"\r\nCHANNEL + \"ORT\" \"F\"\r\n"
                 "CHANNEL + \"ntv2\" \"G\"\r\n"));
  EXPECT_EQ(console_.Take(),
            Errors({{3, "duplicate id"}, {5, "duplicate id"}, {6, "duplicate id"}}));
  EXPECT_EQ(c.Channels.size(), 7u);
}

TEST_F(ControlFileTest, ChannelSpacesKeptInIdNotInTitle) {
  const TConfig c = Load("CHANNEL + \" id \" \" title \"\r\n");
  ASSERT_EQ(c.Channels.size(), 1u);
  EXPECT_EQ(c.Channels[0].Id, " id ");
  EXPECT_EQ(c.Channels[0].Name, "title");
}

TEST_F(ControlFileTest, CannotOpen) {
  // LoadControlFile is called directly because Load would first create the file and expects
  // success.
  TConfig config;
  EXPECT_FALSE(LoadControlFile("no/such/orvex.ctl", config));
  EXPECT_EQ(console_.Take(), "unable to open no/such/orvex.ctl\r\n");
}

// A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines. In
// "a\r\r\nb" the first CR ends a, and the CR LF after it ends an empty line. Ctrl-Z right after a
// line end adds no empty line.
TEST(SplitControlLines, LineRules) {
  struct Case {
    // Ctrl-Z and the b after it are separate literals, since a hex escape would take the b as a
    // further digit.
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\nc", {"a", "b", "c"}},
      {"a\n\nb\r\n\rc\n", {"a", "", "b", "", "c"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"a\x1A"
       "b",
       {"a"}},
      {"", {}},
      {"\r\n\r\n", {"", ""}},
      {std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitControlLines(c.bytes), c.lines);
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

// Arbitrary bytes around the keywords: the reader must neither crash nor loop, and every
// report names a line of the file.
TEST_F(ControlFileTest, ArbitraryBytesAreReadSafely) {
  // The 300-byte piece is longer than a line may be, so the cut to 255 also happens in the middle
  // of quoted values.
  const std::string pieces[] = {
      "BASE ", "TARGET ", "CHANNEL ", "VALID ", "MULTIPLE ", "\"",
      "\"\"",  " ",       "+",        "-",      "x",         "\r",
      "\r\n",  "\n",      "\t",       ";",      "\x1A",      std::string(300, 'y')};
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // From 0 to 39 pieces, so empty files occur as well.
    const int count = static_cast<int>(next() % 40);
    for (int i = 0; i < count; ++i) bytes += pieces[next() % std::size(pieces)];
    const TConfig c = Load(bytes);
    const std::string output = console_.Take();
    // Counted without the UTF-8 flag, which changes where a line is cut but not how many lines
    // there are.
    const auto lines = SplitControlLines(bytes).size();
    // The pieces are all ASCII, one byte each in 866 and in UTF-8, so converting BASE cannot
    // lengthen it past the cut.
    EXPECT_LE(c.BaseId.size(), 255u);
    for (std::size_t at = output.find(path_ + "("); at != std::string::npos;
         at = output.find(path_ + "(", at + 1)) {
      // Skips the path and the opening bracket; stoul stops by itself at the closing one.
      const auto number = std::stoul(output.substr(at + path_.size() + 1));
      EXPECT_GE(number, 1u);
      EXPECT_LE(number, lines);
    }
  }
}

}  // namespace
}  // namespace orvex
