#include "extractor/posting_parser.h"

#include <gtest/gtest.h>

#include "common/cp866.h"
#include "common/testing/testutil.h"
#include "extractor/test_support.h"

namespace orvex {
namespace {

using testing_support::CapturedConsole;
using testutil::FilesBelow;
using testutil::ReadFile;
using testutil::ScratchDir;

// Sections given as UTF-8 lines, converted to code page 866.
TPosting MakePosting(std::int32_t count,
                     std::vector<std::pair<int, std::vector<std::string>>> sections) {
  TPosting posting;
  posting.Subject = "tv";
  posting.SectionCount = count;
  posting.FirstMessage = 17;
  for (auto& [number, lines] : sections) {
    TSection section{number, {}};
    for (auto& line : lines) section.Lines.push_back(Cp866(line));
    posting.Sections.push_back(std::move(section));
  }
  return posting;
}

class PostingParserTest : public ::testing::Test {
 protected:
  PostingParserTest() : dir_("parser") {
    config_.TargetDir = dir_.Str();
    config_.Channels = {{true, "ort", Cp866("ПЕРВЫЙ КАНАЛ")},
                        {true, "ntv", Cp866("НТВ")},
                        {false, "off", Cp866("ВЫКЛ")},
                        {true, "june", Cp866("ИЮНЯ ПЕРВЫЙ")}};
  }
  // Runs the posting; gives the console output.
  std::string Run(const TPosting& posting) {
    TTopicStore store(config_.TargetDir);
    const TChannelFinder channels(config_.Channels);
    ProcessPosting(posting, 0, channels, store);
    store.Finish([&](std::size_t key) { ProcessPosting(posting, key, channels, store); });
    count_ = store.TopicCount();
    return console_.Take();
  }
  std::string Topic(const std::string& relative) { return ReadFile(dir_.Path() / relative); }
  // The expected topic: header, dashes, entries (UTF-8).
  static std::string TopicText(const std::string& header, std::vector<std::string> entries) {
    const std::string h = Cp866(header);
    std::string text = h + "\r\n" + std::string(h.size(), '-') + "\r\n";
    for (const auto& e : entries) text += "\r\n" + Cp866(e);
    return text;
  }

  ScratchDir dir_;
  CapturedConsole console_;
  TConfig config_;
  std::int32_t count_ = 0;
};

TEST_F(PostingParserTest, BlocksAcrossSectionsBecomeTopics) {
  const TPosting posting = MakePosting(
      2, {{2, {"07.00 Утро", "=====", "ВТОРНИК 13 ИЮНЯ НТВ", "----", "08.00 Сегодня", "====="}},
          {1,
           {"ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "------------", "06.00 Новости", "продолжение",
            "06.00 Новости", "6.30 одна цифра", "06:45 Погода", "06:45 Погода"}}});
  EXPECT_EQ(Run(posting), "");
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(Topic("06/12.ort"),
            TopicText("ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ",
                      {"06.00 Новости продолжение 6.30 одна цифра", "06:45 Погода", "07.00 Утро"}));
  EXPECT_EQ(Topic("06/13.ntv"), TopicText("ВТОРНИК 13 ИЮНЯ НТВ", {"08.00 Сегодня"}));
}

TEST_F(PostingParserTest, FirstEntryOfABlockEqualToThePreviousBlocksLastIsKept) {
  const TPosting posting = MakePosting(
      1, {{1,
           {"ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "----", "06.00 Новости",
            "=====", "ПОНЕДЕЛЬНИК 12 ИЮНЯ НТВ", "----", "06.00 Новости", "07.00 Кино"}}});
  EXPECT_EQ(Run(posting), "");
  EXPECT_EQ(Topic("06/12.ntv"),
            TopicText("ПОНЕДЕЛЬНИК 12 ИЮНЯ НТВ", {"06.00 Новости", "07.00 Кино"}));
}

TEST_F(PostingParserTest, HeaderRecognition) {
  struct Case {
    std::string header;
    std::string file;     // topic written, or empty
    std::string message;  // console text (UTF-8), or empty
  } cases[] = {
      {"ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "06/12.ort", ""},
      {"ПОНЕДЕЛЬНИК. 12 ИЮНЯ. ПЕРВЫЙ КАНАЛ", "06/12.ort", ""},
      {"понедельник 1 января ПЕРВЫЙ КАНАЛ", "01/01.ort", ""},
      {"ПOНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "",  // Latin O
       "\r17: unrecognized header \"ПOНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ\"\r\n"},
      {"ПОHЕДЕЛЬHИК 12 CEHTЯБPЯ ПЕРВЫЙ КАНАЛ", "",  // Latin C and E are not look-alikes we take
       "\r17: unrecognized header \"ПОHЕДЕЛЬHИК 12 CEHTЯБPЯ ПЕРВЫЙ КАНАЛ\"\r\n"},
      {"ПОhЕДЕЛЬhИК 12 СЕНТЯБpЯ ПЕРВЫЙ КАНАЛ", "09/12.ort", ""},  // Latin h and p
      {"Понедельник, 12 июня ПЕРВЫЙ КАНАЛ", "",
       "\r17: unrecognized header \"Понедельник, 12 июня ПЕРВЫЙ КАНАЛ\"\r\n"},
      {"ПОНЕДЕЛЬНИК 12-е ИЮНЯ ПЕРВЫЙ КАНАЛ", "06/00.ort", ""},
      {"ПОНЕДЕЛЬНИК  12 ИЮНЯ ПЕРВЫЙ", "06/12.june", ""},  // the title starts after the third space
      {"СРЕДА 14 ИЮНЯ КАНАЛ Х", "", "\r17: unknown channel \"КАНАЛ Х\"\r\n"},
      {"СРЕДА 14 ИЮНЯ ВЫКЛ", "", ""},
      {"СРЕДА 14 ИЮНЯ", "", "\r17: unknown channel \"\"\r\n"},  // no title at all
      {"СРЕДА.. 14 ИЮНЯ.... НТВ", "06/14.ntv", ""},
      {"СРЕДА\xC2\xA0"
       "14 ИЮНЯ НТВ",
       "", ""},  // placeholder for the no-break space, set below
  };
  for (auto c : cases) {
    std::filesystem::remove_all(dir_.Path() / "06");
    std::filesystem::remove_all(dir_.Path() / "01");
    std::filesystem::remove_all(dir_.Path() / "09");
    std::string header = Cp866(c.header);
    if (c.header.find("\xC2\xA0") != std::string::npos) {
      header = Cp866("СРЕДА") + '\xFF' + Cp866("14 ИЮНЯ НТВ");
      c.file = "06/14.ntv";
    }
    TPosting posting = MakePosting(1, {{1, {}}});
    posting.Sections[0].Lines = {header, "----", "10.00 x"};
    EXPECT_EQ(Run(posting), Cp866(c.message)) << c.header;
    const auto files = FilesBelow(dir_.Path());
    if (c.file.empty()) {
      EXPECT_TRUE(files.empty()) << c.header;
    } else {
      ASSERT_EQ(files, std::vector<std::string>{c.file}) << c.header;
      std::string written = header;
      ReplaceChar(written, '\xFF', ' ');
      EXPECT_EQ(Topic(c.file),
                written + "\r\n" + std::string(written.size(), '-') + "\r\n\r\n10.00 x");
    }
  }
}

TEST_F(PostingParserTest, HeaderGathering) {
  // Spread over two lines; a repeated first word dropped; a preamble spoils the first block.
  EXPECT_EQ(
      Run(MakePosting(
          1,
          {{1, {"ПОНЕДЕЛЬНИК 12 ИЮНЯ", "ПОНЕДЕЛЬНИК again", "ПЕРВЫЙ КАНАЛ", "----", "06.00 a"}}})),
      "");
  EXPECT_EQ(Topic("06/12.ort"), TopicText("ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", {"06.00 a"}));

  EXPECT_EQ(Run(MakePosting(1, {{1,
                                 {"Программа на неделю", "ВТОРНИК 13 ИЮНЯ НТВ", "----", "06.00 a",
                                  "=====", "ВТОРНИК 20 ИЮНЯ НТВ", "----", "06.00 b"}}})),
            Cp866("\r17: unrecognized header \"Программа на неделю ВТОРНИК 13 ИЮНЯ НТВ\"\r\n"));
  EXPECT_EQ(FilesBelow(dir_.Path()), (std::vector<std::string>{"06/12.ort", "06/20.ntv"}));
}

TEST_F(PostingParserTest, DashLineRightAfterBlockEndAndRepeatedFiles) {
  EXPECT_EQ(Run(MakePosting(
                1, {{1,
                     {"СРЕДА 14 ИЮНЯ НТВ", "----", "06.00 a", "=====", "----", "06.00 lost",
                      "=====", "СРЕДА 14 ИЮНЯ НТВ", "----", "07.00 second block, same file"}}})),
            "\r17: unrecognized header \"\"\r\n");
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(Topic("06/14.ntv"), TopicText("СРЕДА 14 ИЮНЯ НТВ", {"06.00 a"}));
}

TEST_F(PostingParserTest, ControlBytesOfQuotedTextsAreShownAsQuestionMarks) {
  const TPosting posting = MakePosting(
      1, {{1,
           {"\x1b[2J\x07\x01 12 ИЮНЯ НТВ", "----", "=====", "СРЕДА 14 ИЮНЯ \x1b]0;x\x07\t\n\x7f",
            "----", "06.00 a", "=====", "СРЕДА 14 ИЮНЯ \x1bНТВ", "----", "06.00 a"}}});
  EXPECT_EQ(Run(posting), Cp866("\r17: unrecognized header \"?[2J?? 12 ИЮНЯ НТВ\"\r\n"
                                "\r17: unknown channel \"?]0;x????\"\r\n"
                                "\r17: unknown channel \"?НТВ\"\r\n"));
}

TEST_F(PostingParserTest, MissingSectionGivesNothing) {
  EXPECT_EQ(Run(MakePosting(3, {{1, {"СРЕДА 14 ИЮНЯ НТВ", "----", "06.00 a"}}, {3, {}}})),
            "section 2/3 is absent\r\n");
  EXPECT_EQ(Run(MakePosting(0, {{0, {"СРЕДА 14 ИЮНЯ НТВ", "----", "06.00 a"}}})), "");
  EXPECT_TRUE(FilesBelow(dir_.Path()).empty());
}

TEST(ChannelFinder, TheFirstDefinitionOfATitleStandsAndAnEmptyOneMatchesNothing) {
  const std::vector<TChannelDef> channels = {
      {false, "a", "T"}, {true, "b", "U"}, {true, "c", "T"}, {true, "d", ""}, {true, "e", "U"}};
  const TChannelFinder finder(channels);
  EXPECT_EQ(finder.Find("T"), &channels[0]);
  EXPECT_EQ(finder.Find("U"), &channels[1]);
  // A channel without a title catches no header without one.
  EXPECT_EQ(finder.Find(""), nullptr);
  EXPECT_EQ(finder.Find("t"), nullptr);
}

TEST(HeaderWords, Tables) {
  EXPECT_EQ(MonthOfWord(NormalizeHeaderWord(Cp866("января"))), 1);
  EXPECT_EQ(MonthOfWord(NormalizeHeaderWord(Cp866("ДЕКАБРЯ..."))), 12);
  EXPECT_EQ(MonthOfWord(NormalizeHeaderWord("")), 0);
  for (const char* day :
       {"ВОСКРЕСЕНЬЕ", "понедельник", "Вторник", "СРЕДА", "четверг", "ПЯТНИЦА", "суббота"}) {
    EXPECT_TRUE(IsWeekdayWord(NormalizeHeaderWord(Cp866(day)))) << day;
  }
  EXPECT_FALSE(IsWeekdayWord(NormalizeHeaderWord(Cp866("ИЮНЯ"))));
}

}  // namespace
}  // namespace orvex
