// Real areas: JAM and *.MSG areas tossed by crashmail from messages given as text, walked
// through the C interface and compared line by line.
#include <gtest/gtest.h>

#include <filesystem>

#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

// "Программа", "НТВ: Н" in code page 866; 8D is Н.
const std::string kProgramme = "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0";
const std::string kNtv = "\x8d\x92\x82: \x8d";
// Longer than 255 characters, so this one line is expected back as two, of 255 and 45.
const std::string kLong300(300, 'a');
// Right at the 255 limit: it must come back whole, with no empty line after it.
const std::string kExactly255(255, 'b');

// Three messages, each with header lines, an empty line and a body, parted by "%%" lines. The
// second names another area, OTHER, and the tests still expect it in the area being made, between
// the first and the third.
std::string RawMessages() {
  return "#raw\n"
         "From: ZeveDav\nTo: All\nSubject: [1/2] " +
         kProgramme + "\nDate: 2026-06-10 12:00:00\n\n" + kNtv + "\n\n" + kLong300 + "\n" +
         kExactly255 +
         "\nlast\n%%\n"
         "From: Ivan\nTo: Sysop\nSubject: Second\nDate: 2026-06-11 23:59:58\nArea: "
         "OTHER\n\none\n%%\n"
         "From: Third\nTo: All\nSubject: 3\nDate: 1999-12-31 00:00:01\n\nthree\n";
}

// Five written lines become six, as the 300 characters split into 255 and 45. It must change
// together with the first message of RawMessages.
const std::vector<std::string> kFirstBody = {
    kNtv, "", std::string(255, 'a'), std::string(45, 'a'), kExactly255, "last"};

// The body lines, then crashwrite's tear line and origin line.
void ExpectBodyThenTrailer(const std::vector<std::string>& lines, size_t from,
                           const std::vector<std::string>& body) {
  ASSERT_GE(lines.size(), from + body.size() + 2);
  for (size_t i = 0; i < body.size(); ++i)
    EXPECT_EQ(lines[from + i], body[i]) << "line " << from + i;
  // rfind from position 0 can match only at the start, so this tests the prefix and lets the rest
  // of the line vary.
  EXPECT_EQ(lines[from + body.size()].rfind("--- ", 0), 0u) << lines[from + body.size()];
  EXPECT_EQ(lines[from + body.size() + 1].rfind(" * Origin: ", 0), 0u)
      << lines[from + body.size() + 1];
}

class CrashmailArea : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the input is written again before each
  // one.
  void SetUp() override { WriteFile(dir / "raw.txt", RawMessages()); }
  ScratchDir dir;
};

TEST_F(CrashmailArea, JamMessagesComeBackAsTheyWereWritten) {
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "raw.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  const auto walked = WalkArea("jam:" + (dir / "tv"));
  // A wrong count ends the test here, as the checks below index the result directly.
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].number, 1);
  EXPECT_EQ(walked[0].status, KELBO_OK);
  EXPECT_EQ(walked[0].from, "ZeveDav");
  EXPECT_EQ(walked[0].to, "All");
  EXPECT_EQ(walked[0].subject, "[1/2] " + kProgramme);
  EXPECT_EQ(walked[0].written, When(2026, 6, 10, 12, 0, 0));
  ExpectBodyThenTrailer(walked[0].lines, 0, kFirstBody);
  // The helper accepts surplus lines, so only this exact count, 6 + 2, shows that no kludge line
  // got into the text.
  EXPECT_EQ(walked[0].lines.size(), kFirstBody.size() + 2);  // kludges live in subfields
  EXPECT_EQ(walked[1].number, 2);
  EXPECT_EQ(walked[1].from, "Ivan");
  EXPECT_EQ(walked[1].written, When(2026, 6, 11, 23, 59, 58));
  ExpectBodyThenTrailer(walked[1].lines, 0, {"one"});
  EXPECT_EQ(walked[2].number, 3);
  EXPECT_EQ(walked[2].written, When(1999, 12, 31, 0, 0, 1));
}

TEST_F(CrashmailArea, MsgMessagesKeepTheirKludgesAndFileNumbers) {
  const ToolResult made = MakeArea("msg", dir / "net", dir / "raw.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  const auto walked = WalkArea("msg:" + (dir / "net"));
  ASSERT_EQ(walked.size(), 3u);
  // The three are expected as 2, 3 and 4: the walk must give the files' numbers, not positions
  // counted from 1.
  EXPECT_EQ(walked[0].number, 2);
  EXPECT_EQ(walked[0].from, "ZeveDav");
  EXPECT_EQ(walked[0].to, "All");
  EXPECT_EQ(walked[0].subject, "[1/2] " + kProgramme);
  EXPECT_EQ(walked[0].written, When(2026, 6, 10, 12, 0, 0));
  ASSERT_FALSE(walked[0].lines.empty());
  EXPECT_EQ(walked[0].lines[0].rfind("\x01MSGID: ", 0), 0u);
  ExpectBodyThenTrailer(walked[0].lines, 1, kFirstBody);
  EXPECT_EQ(walked[0].lines.back().rfind("\x01PATH: ", 0), 0u);
  EXPECT_EQ(walked[1].number, 3);
  EXPECT_EQ(walked[1].subject, "Second");
  EXPECT_EQ(walked[1].written, When(2026, 6, 11, 23, 59, 58));
  EXPECT_EQ(walked[2].number, 4);
  EXPECT_EQ(walked[2].written, When(1999, 12, 31, 0, 0, 1));
}

TEST_F(CrashmailArea, CyrillicFixtureIsStoredInCodePage866) {
  const ToolResult made = MakeArea("jam", dir / "cyr", FixturePath("cyrillic.txt"));
  ASSERT_TRUE(made.Ok) << made.Output;
  const auto walked = WalkArea("!" + (dir / "cyr"));
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[0].subject,
            "[1/2] \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \x92\x82");  // Программа ТВ
  // Понедельник, 15 июня / 06:00 Новости / (empty) / НТВ: Н начинается с байта 8D
  ExpectBodyThenTrailer(
      walked[0].lines, 0,
      {"\x8f\xae\xad\xa5\xa4\xa5\xab\xec\xad\xa8\xaa, 15 \xa8\xee\xad\xef",
       "06:00 \x8d\xae\xa2\xae\xe1\xe2\xa8", "",
       "\x8d\x92\x82: \x8d \xad\xa0\xe7\xa8\xad\xa0\xa5\xe2\xe1\xef \xe1 \xa1\xa0\xa9\xe2\xa0 8D"});
  EXPECT_EQ(walked[1].from, "\x88\xa2\xa0\xad \x8f\xa5\xe2\xe0\xae\xa2");  // Иван Петров
  EXPECT_EQ(walked[1].to, "\x82\xe1\xa5\xac");                             // Всем
  EXPECT_EQ(walked[1].written, When(2026, 6, 11, 23, 59, 58));
  ExpectBodyThenTrailer(walked[1].lines, 0, {"\x82\xe2\xae\xe0\xad\xa8\xaa"});  // Вторник
}

TEST_F(CrashmailArea, FixtureMakerFailsWhenCrashmailImportsLess) {
  // A folder where crashmail must create tv.jhr: it fails to import yet exits 0.
  std::filesystem::create_directories(dir.Path() / "blocked" / "tv.jhr");
  const ToolResult made = MakeArea("jam", dir / "blocked/tv", dir / "raw.txt");
  EXPECT_FALSE(made.Ok);
  // The 3 is the number of messages in RawMessages and must follow it.
  EXPECT_NE(made.Output.find("crashmail imported 0 of 3 messages"), std::string::npos)
      << made.Output;
}

}  // namespace
}  // namespace kelbo::testing
