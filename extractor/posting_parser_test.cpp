#include "extractor/posting_parser.h"

#include <gtest/gtest.h>

#include "common/cp866.h"
#include "common/path.h"
#include "common/testing/testutil.h"
#include "extractor/console.h"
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

// The postings of a run taken as the scan takes them: their lines let go once they hold no
// name and given again when wanted; with `cut`, each posting is cut as its sections come.
struct TRunResult {
  std::string Console;
  std::vector<std::string> Files;
  std::vector<std::string> Texts;
  std::size_t Cut = 0;
};
TRunResult RunPostings(const TConfig& config, const std::filesystem::path& dir,
                       const std::vector<TPosting>& given, bool cut) {
  CapturedConsole console;
  std::vector<TPosting> postings;
  const TChannelFinder channels(config.Channels);
  TPostingCutter cutter(channels);
  TRunResult result;
  for (std::size_t i = 0; i < given.size(); ++i) {
    // Sections arrive one by one; the posting is cut only once all are in.
    TPosting& posting = postings.emplace_back(given[i]);
    posting.Sections.clear();
    for (const auto& section : given[i].Sections) {
      posting.Sections.push_back(section);
      if (cut) cutter.Offer(posting, i);
    }
  }
  for (std::size_t i = 0; i < given.size(); ++i) result.Cut += cutter.Made(i) ? 1 : 0;
  {
    TTopicStore store(config.TargetDir);
    EXPECT_EQ(store.Open(0), TTopicStore::OpenResult::Ready);
    ProcessPostings(
        postings, channels, store,
        [&](TPosting& posting) {
          for (const auto& original : given) {
            if (original.FirstMessage == posting.FirstMessage) posting.Sections = original.Sections;
          }
        },
        cut ? &cutter : nullptr);
  }
  result.Console = console.Take();
  result.Files = FilesBelow(dir);
  for (const auto& file : result.Files) result.Texts.push_back(ReadFile(dir / Utf8Path(file)));
  return result;
}

TEST(PostingCut, ReplayedBlocksDecideAndReportAsTheLinesDo) {
  TConfig config;
  ScratchDir dir("cut");
  config.TargetDir = dir.Str();
  config.Channels = {{true, "ort", Cp866("ПЕРВЫЙ КАНАЛ")},
                     {false, "off", Cp866("ВЫКЛ")},
                     {true, "a/b", Cp866("ТНТ")},
                     {true, Cp866("нтв"), Cp866("НТВ")}};
  const auto make = [](std::int32_t first, std::int32_t count,
                       std::vector<std::pair<int, std::vector<std::string>>> sections) {
    TPosting posting = MakePosting(count, std::move(sections));
    posting.FirstMessage = first;
    posting.Written = {2026, 6, 10, 12, 0, 0};
    return posting;
  };
  const std::vector<TPosting> postings = {
      // Sections out of order; every kind of block, the reports among the store's own.
      make(3, 2,
           {{2,
             {"ВТОРНИК 13 ИЮНЯ ТНТ", "----", "07.00 a", "=====", "ВТОРНИК 13 ИЮНЯ <&> ",
              "----", "=====", "ВТОРНИК 13 ИЮНЯ ВЫКЛ", "----", "08.00 off"}},
            {1,
             {"ПОНЕДЕЛЬНИК 12 ИЮНЯ ПЕРВЫЙ КАНАЛ", "----", "06.00 Новости", "=====", "Программа",
              "----", "06.00 x", "=====", "ПОНЕДЕЛЬНИК 12 ИЮНЯ НТВ", "----", "06.00 Сегодня",
              "продолжение", "====="}}}),
      // A section absent: never cut, reported when its turn comes.
      make(9, 3, {{1, {"СРЕДА 14 ИЮНЯ НТВ", "----", "06.00 b"}}, {3, {}}}),
      // Names the first one holds, and one of its own.
      make(12, 1,
           {{1,
             {"ПОНЕДЕЛЬНИК 12 ИЮНЯ НТВ", "----", "06.00 later", "=====", "ЧЕТВЕРГ 15 ИЮНЯ НТВ",
              "----", "06.00 c", "=====", "ЧЕТВЕРГ 15 ИЮНЯ ЗВЕЗДА", "----"}}}),
  };
  const TRunResult lines = RunPostings(config, dir.Path(), postings, false);
  std::filesystem::remove_all(dir.Path());
  const TRunResult cut = RunPostings(config, dir.Path(), postings, true);
  EXPECT_EQ(lines.Cut, 0u);
  EXPECT_EQ(cut.Cut, 2u);
  EXPECT_EQ(cut.Console, lines.Console);
  EXPECT_EQ(cut.Files, lines.Files);
  EXPECT_EQ(cut.Texts, lines.Texts);
  EXPECT_EQ(cut.Files,
            (std::vector<std::string>{".orvex.lock", "06/12.ort", "06/12.нтв", "06/15.нтв"}));
  // The first posting of a name holds it.
  const std::string header = Cp866("ПОНЕДЕЛЬНИК 12 ИЮНЯ НТВ");
  EXPECT_EQ(cut.Texts[2], header + "\r\n" + std::string(header.size(), '-') + "\r\n\r\n" +
                              Cp866("06.00 Сегодня продолжение"));
  // The name that cannot be made, as the store spells it on this system.
  const std::string unmade =
      ConsoleName(TTopicStore(dir.Str()).TopicName(config.Channels[2], 6, 13));
  EXPECT_EQ(cut.Console.substr(0, cut.Console.find("\r9: ")),
            "\r3: " + Cp866("\r3: unrecognized header \"Программа\"\r\n") +
                "\r3: unable to create \"" + unmade + "\"\r\n" +
                "\r3: unknown channel \"<&> ?\"\r\n");
}

TEST(PostingCut, ManyCutsAndALargeOneAreReplayedWhole) {
  TConfig config;
  ScratchDir dir("cuts");
  config.TargetDir = dir.Str();
  config.Channels = {{true, Cp866("нтв"), Cp866("НТВ")}};
  std::vector<TPosting> postings;
  // Small cuts past the room of one text, a large one among them, then small ones again.
  for (int i = 0; i < 900; ++i) {
    std::vector<std::string> lines;
    const int blocks = i == 500 ? 4000 : 3;
    for (int b = 0; b < blocks; ++b) {
      lines.push_back("СРЕДА " + std::to_string(1 + (i + b) % 28) + " ИЮНЯ " +
                      (b == 1 ? "НТВ" : "КАНАЛ " + std::to_string(b)));
      lines.insert(lines.end(), {"----", "06.00 a", "====="});
    }
    TPosting& posting = postings.emplace_back(MakePosting(1, {{1, lines}}));
    posting.FirstMessage = 10 + i;
    posting.Written = {2026, 6, 10, 12, 0, 0};
  }
  const TRunResult lines = RunPostings(config, dir.Path(), postings, false);
  std::filesystem::remove_all(dir.Path());
  const TRunResult cut = RunPostings(config, dir.Path(), postings, true);
  EXPECT_EQ(cut.Cut, postings.size());
  EXPECT_EQ(cut.Console, lines.Console);
  EXPECT_EQ(cut.Files, lines.Files);
  EXPECT_EQ(cut.Texts, lines.Texts);
  EXPECT_NE(cut.Console.find(Cp866("\r510: unknown channel \"КАНАЛ 3999\"\r\n\r511: ")),
            std::string::npos);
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
