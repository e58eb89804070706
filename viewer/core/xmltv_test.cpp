/*
 * Checks the XMLTV export from end to end: dated topic files go into a scratch directory, a TStore
 * reads them back, and the document made from them is compared whole or as short lines of start,
 * stop and title. The fixture gathers the store's error messages, so a test can demand silence or
 * one exact report. Offsets in the stamps depend on the process's time zone, so it has to be set
 * before a document is made. The tests without the fixture call the id, text and stamp functions
 * directly and need no store.
 */
#include "viewer/core/xmltv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>

#include "common/testing/testutil.h"
#include "viewer/core/dated_store_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using test_support::WriteDatedTopic;
using testutil::ScratchDir;

// Summer time begins on 31 March 2024 and ends on 27 October 2024 there.
void UseBerlinTime() {
  // The zone holds for the whole process, and tzset() makes the C library read TZ again after the
  // change.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
}

// Dir_ and Errors_ stand before Store_ because members are built in the order of declaration:
// Store_'s constructor takes the directory's path, and its callback appends to Errors_.
class XmltvTest : public ::testing::Test {
 protected:
  XmltvTest()
      : Dir_("xmltv"),
        Store_(Dir_.Str() + "/", [this](const std::string& caption, const std::string& text) {
          Errors_.push_back(U(caption) + ": " + U(text));
        }) {
    // Set anew for each test, since XmltvStamp's test leaves another zone behind in the same
    // process.
    UseBerlinTime();
  }

  // The default id is that of Ort_, the one channel Programmes() exports.
  void Topic(const TDate& date, const std::vector<std::string>& entries,
             const std::string& id = "ort") {
    WriteDatedTopic(Dir_.Str(), date, id, entries);
  }

  std::string Document(const TDateRange& range, const std::vector<const TChannel*>& channels) {
    return XmltvDocument(Store_, channels, range, "orvexq/2.03");
  }

  // Each programme of the document as "start - stop title" ("start title" without stop).
  std::vector<std::string> Programmes(const TDateRange& range) {
    // Kept in a named string because the matches below point into it.
    const std::string document = Document(range, {&Ort_});
    // The stop group is optional, so a programme without a stop matches too. The title can be read
    // up to the next "<" because XmltvText writes that character as "&lt;".
    static const std::regex kProgramme(
        "<programme start=\"([^\"]*)\"(?: stop=\"([^\"]*)\")? channel=\"ort.orvex\">\n"
        "    <title lang=\"ru\">([^<]*)</title>");
    std::vector<std::string> programmes;
    for (std::sregex_iterator it(document.begin(), document.end(), kProgramme), end; it != end;
         ++it) {
      const std::smatch& m = *it;
      programmes.push_back(m[1].str() + (m[2].matched ? " - " + m[2].str() : "") + " " +
                           m[3].str());
    }
    return programmes;
  }

  ScratchDir Dir_;
  TChannel Ort_{"ort", W("Первый канал"), false};
  std::vector<std::string> Errors_;
  TStore Store_;
};

// Four channels go in and two come out: ntv has no file, and again shares the Id "ort", so its
// XMLTV id is already taken by Ort_ and its title never appears. "ru.cult" holds a dot and
// therefore gets no ".orvex".
TEST_F(XmltvTest, TheWholeDocument) {
  const TChannel ntv{"ntv", W("НТВ"), false};
  const TChannel again{"ort", W("Снова ОРТ"), false};
  const TChannel cult{"ru.cult", W("Культура & искусство"), false};
  Topic({2023, 7, 2}, {"06:00 Утро", "21:00 Время"});
  Topic({2023, 7, 2}, {"10:00 Концерт"}, "ru.cult");
  // All channel elements come before the first programme element. "Время" and "Концерт" have no
  // stop, because no entry follows them on their channel, not even on 3 July, the day after the
  // range.
  EXPECT_EQ(Document({{2023, 7, 2}, 1}, {&Ort_, &ntv, &again, &cult}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
            "<tv generator-info-name=\"orvexq/2.03\">\n"
            "  <channel id=\"ort.orvex\">\n"
            "    <display-name lang=\"ru\">Первый канал</display-name>\n"
            "  </channel>\n"
            "  <channel id=\"ru.cult\">\n"
            "    <display-name lang=\"ru\">Культура &amp; искусство</display-name>\n"
            "  </channel>\n"
            "  <programme start=\"20230702060000 +0200\" stop=\"20230702210000 +0200\" "
            "channel=\"ort.orvex\">\n"
            "    <title lang=\"ru\">Утро</title>\n"
            "  </programme>\n"
            "  <programme start=\"20230702210000 +0200\" channel=\"ort.orvex\">\n"
            "    <title lang=\"ru\">Время</title>\n"
            "  </programme>\n"
            "  <programme start=\"20230702100000 +0200\" channel=\"ru.cult\">\n"
            "    <title lang=\"ru\">Концерт</title>\n"
            "  </programme>\n"
            "</tv>\n");
  // The missing files of ntv and of the neighbouring days are no error to the store.
  EXPECT_TRUE(Errors_.empty());
}

TEST_F(XmltvTest, TimesOfTheProgrammes) {
  struct TFile {
    TDate Date;
    std::vector<std::string> Entries;
  };
  // Range is the first date and a number of days; Expected has the form that Programmes() returns.
  struct TCase {
    const char* What;
    std::vector<TFile> Files;
    TDateRange Range;
    std::vector<std::string> Expected;
  };
  // The stamps are wall times with offsets, so a clock change shows in the offset alone: from
  // 01:30 +0100 to 03:30 +0200 is one hour, from 01:00 +0200 to 04:00 +0100 four. Minutes are
  // counted from the file's date: 10:75 is 675, or 11:15; 24:30 is 1470, or 00:30 the next day;
  // 50:00 is 3000, beyond the 2880 of two days, and is dropped. In the missing day's case the
  // 00:30 entry falls on 2 July but comes from the file of 1 July, two days from the next file,
  // hence no stop.
  const std::vector<TCase> cases = {
      {"the hours after midnight belong to the next date, once",
       {{{2023, 7, 1}, {"06:00 Утро", "23:30 Ночь", "00:15 После полуночи", "01:40 Позже"}},
        {{2023, 7, 2}, {"06:00 День"}}},
       {{2023, 7, 1}, 2},
       {"20230701060000 +0200 - 20230701233000 +0200 Утро",
        "20230701233000 +0200 - 20230702001500 +0200 Ночь",
        "20230702001500 +0200 - 20230702014000 +0200 После полуночи",
        "20230702014000 +0200 - 20230702060000 +0200 Позже", "20230702060000 +0200 День"}},
      {"a range that ends at midnight leaves the night to the next range",
       {{{2023, 7, 1}, {"06:00 Утро", "23:30 Ночь", "00:15 После полуночи"}}},
       {{2023, 7, 1}, 1},
       {"20230701060000 +0200 - 20230701233000 +0200 Утро",
        "20230701233000 +0200 - 20230702001500 +0200 Ночь"}},
      {"the last programme stops at the first entry of the next day's file",
       {{{2023, 7, 1}, {"06:00 Утро", "21:00 Вечер"}},
        {{2023, 7, 2}, {"06:30 Новости", "07:00 Ещё"}}},
       {{2023, 7, 1}, 1},
       {"20230701060000 +0200 - 20230701210000 +0200 Утро",
        "20230701210000 +0200 - 20230702063000 +0200 Вечер"}},
      {"the night comes from the day before, also to a date without a file",
       {{{2023, 7, 1}, {"23:30 Ночь", "00:15 После полуночи", "01:40 Позже"}}},
       {{2023, 7, 2}, 1},
       {"20230702001500 +0200 - 20230702014000 +0200 После полуночи",
        "20230702014000 +0200 Позже"}},
      {"1 January takes its night from the file of 31 December",
       {{{2023, 12, 31}, {"23:00 Огонёк", "00:10 Новогодняя ночь"}},
        {{2024, 1, 1}, {"10:00 Утро"}}},
       {{2024, 1, 1}, 1},
       {"20240101001000 +0100 - 20240101100000 +0100 Новогодняя ночь",
        "20240101100000 +0100 Утро"}},
      {"a missing day: no stop across it",
       {{{2023, 7, 1}, {"20:00 Вечер", "00:30 Ночь"}},
        {{2023, 7, 3}, {"06:00 Утро", "12:00 Обед"}}},
       {{2023, 7, 1}, 3},
       {"20230701200000 +0200 - 20230702003000 +0200 Вечер", "20230702003000 +0200 Ночь",
        "20230703060000 +0200 - 20230703120000 +0200 Утро", "20230703120000 +0200 Обед"}},
      {"summer time begins inside the range",
       {{{2024, 3, 30}, {"22:00 Фильм", "01:30 Ночь"}},
        {{2024, 3, 31}, {"03:30 Утро", "12:00 День"}}},
       {{2024, 3, 30}, 2},
       {"20240330220000 +0100 - 20240331013000 +0100 Фильм",
        "20240331013000 +0100 - 20240331033000 +0200 Ночь",
        "20240331033000 +0200 - 20240331120000 +0200 Утро", "20240331120000 +0200 День"}},
      {"and ends inside it",
       {{{2024, 10, 26}, {"23:00 Фильм", "01:00 Ночь"}}, {{2024, 10, 27}, {"04:00 Утро"}}},
       {{2024, 10, 26}, 2},
       {"20241026230000 +0200 - 20241027010000 +0200 Фильм",
        "20241027010000 +0200 - 20241027040000 +0100 Ночь", "20241027040000 +0100 Утро"}},
      {"equal start times keep the file's order; an entry without a title is left out",
       {{{2023, 7, 2}, {"07:05 Первое", "7.05 Второе", "08:00", "09:00 Третье"}}},
       {{2023, 7, 2}, 1},
       {"20230702070500 +0200 - 20230702070500 +0200 Первое",
        "20230702070500 +0200 - 20230702080000 +0200 Второе", "20230702090000 +0200 Третье"}},
      {"the untitled time still ends the programme before it",
       {{{2023, 7, 2}, {"10:00 Новости", "11:00", "12:00 Кино", "14:00 Спорт"}}},
       {{2023, 7, 2}, 1},
       {"20230702100000 +0200 - 20230702110000 +0200 Новости",
        "20230702120000 +0200 - 20230702140000 +0200 Кино", "20230702140000 +0200 Спорт"}},
      {"titles are escaped",
       {{{2023, 7, 2}, {"20:00 Том & Джерри <мульт> \"Кот\" и 'мышь'", "21:00 A&B>C"}}},
       {{2023, 7, 2}, 1},
       {"20230702200000 +0200 - 20230702210000 +0200 Том &amp; Джерри &lt;мульт&gt; "
        "&quot;Кот&quot; и 'мышь'",
        "20230702210000 +0200 A&amp;B&gt;C"}},
      {"times past the clock are counted on; past the next midnight they have no date",
       {{{2023, 7, 2}, {"10:75 Поздно", "23:00 Ночь", "24:30 Ещё", "50:00 Никогда"}}},
       {{2023, 7, 2}, 2},
       {"20230702111500 +0200 - 20230702230000 +0200 Поздно",
        "20230702230000 +0200 - 20230703003000 +0200 Ночь", "20230703003000 +0200 Ещё"}},
  };
  for (const TCase& c : cases) {
    // The cases share dates, so leftovers would mix in: the file of 2 July from the third case
    // would spoil the fourth, which needs that date without a file.
    std::filesystem::remove_all(Dir_.Str());
    for (const TFile& file : c.Files) Topic(file.Date, file.Entries);
    EXPECT_EQ(Programmes(c.Range), c.Expected) << c.What;
  }
  // Checked once for all the cases: neither absent files nor the dropped 50:00 entry may raise a
  // message.
  EXPECT_TRUE(Errors_.empty());
}

TEST_F(XmltvTest, TitlesOfNoBreakSpacesAreBlank) {
  // 866's no-break space is FF: "~" here.
  std::string text = test_support::TopicText(
      "Программа", {"10:00 Новости", "11:00 ~ ~", "11:30 \t~", "12:00 ~Кино ~"});
  // The swap is made on the finished text, byte for byte, so the blanks reach the file as raw FF
  // bytes.
  for (char& c : text) {
    if (c == '~') c = '\xFF';
  }
  test_support::WriteTopicFile(test_support::TopicPath(Dir_.Str(), {2023, 7, 2}, "ort"),
                               {2023, 7, 2}, text);
  // The entries at 11:00 and 11:30 are blank after trimming and give no programme, yet 11:00 still
  // ends the news. "Кино" loses the blanks at both its ends.
  EXPECT_EQ(Programmes({{2023, 7, 2}, 1}),
            (std::vector<std::string>{"20230702100000 +0200 - 20230702110000 +0200 Новости",
                                      "20230702120000 +0200 Кино"}));
}

// The range covers 2 and 3 July. The entry of 2 July has no title, and the one of 4 July belongs
// to the day after the range, which can only supply a stop, so the channel has nothing to show.
TEST_F(XmltvTest, ChannelsWithoutProgrammesAreLeftOut) {
  Topic({2023, 7, 2}, {"06:00"});
  Topic({2023, 7, 4}, {"06:00 Послезавтра"});
  EXPECT_EQ(Document({{2023, 7, 2}, 2}, {&Ort_}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
            "<tv generator-info-name=\"orvexq/2.03\">\n"
            "</tv>\n");
}

TEST_F(XmltvTest, ADamagedFileIsReportedAndLeftOut) {
  // The clock is read once, so the three files and the range agree on what today is. tm_year
  // counts from 1900 and tm_mon from 0.
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  const TDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  Topic(PreviousDay(today), {"22:00 Вчера", "00:30 Ночь"});
  const auto unreadable = test_support::WriteUnreadableTopic(Dir_.Str(), today, "ort");
  Topic(NextDay(today), {"06:00 Завтра"});
  const std::vector<std::string> programmes = Programmes({today, 2});
  ASSERT_EQ(programmes.size(), 2u);
  // Only titles are looked for, as the stamps change with the day of the run. "Ночь" starts at
  // 00:30 today but comes from yesterday's file, so it survives the damage to today's.
  EXPECT_NE(programmes[0].find(" Ночь"), std::string::npos);
  EXPECT_NE(programmes[1].find(" Завтра"), std::string::npos);
  // Comparing the whole list also demands that the damaged file is reported just once.
  EXPECT_EQ(Errors_, (std::vector<std::string>{"Ошибка: Невозможно обработать программу " +
                                               Store_.ProgrammeFileName(Ort_, today)}));
}

TEST(XmltvIds, EveryIdHasItsOwnAndNoneLooksLikeAnOption) {
  // A "-" is itself escaped, as "-2D", which keeps "a-5F" (a-2D5F) apart from "a_" (a-5F). The
  // three letters of "нтв" are ED, F2 and E2 in 1251; their id would begin with "-" and so gets
  // the leading "_".
  const std::pair<std::string, std::string> cases[] = {
      {"ort", "ort.orvex"},     {"Cult", "Cult.orvex"},         {"tv-1", "tv-2D1.orvex"},
      {"ru.ort", "ru.ort"},     {"tv_1", "tv-5F1.orvex"},       {"a_", "a-5F.orvex"},
      {"a-5F", "a-2D5F.orvex"}, {W("нтв"), "_-ED-F2-E2.orvex"}, {"-x", "_-2Dx.orvex"},
      {"_x", "_-5Fx.orvex"},    {"a b", "a-20b.orvex"},         {"a..b", "a..b"},
  };
  const std::regex kValid("^_?[-a-zA-Z0-9.]+$");
  std::set<std::string> seen;
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(XmltvChannelId(id), expected) << U(id);
    EXPECT_TRUE(std::regex_match(expected, kValid)) << expected;
    // insert() reports false for a value already present, so two Ids with one expected id would
    // fail here.
    EXPECT_TRUE(seen.insert(expected).second) << expected;
  }
}

TEST(XmltvIds, TheFormerIdsForOldConfigurations) {
  // Here "-" passes unescaped and no "_" is put in front. "a..b" has an empty middle label,
  // written as "-"; the empty Id is one such label plus ".orvex".
  const std::pair<std::string, std::string> cases[] = {
      {"tv-1", "tv-1.orvex"}, {"tv_1", "tv-5F1.orvex"}, {W("нтв"), "-ED-F2-E2.orvex"},
      {"", "-.orvex"},        {"a..b", "a.-.b"},        {"ru.ort", "ru.ort"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(FormerXmltvChannelId(id), expected) << U(id);
}

TEST(XmltvText, EscapesAndDropsWhatIsNoCharacter) {
  EXPECT_EQ(XmltvText("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  // The literal has eight characters; the length 9 takes in its closing zero byte too, which must
  // be dropped like the other control bytes.
  EXPECT_EQ(XmltvText(std::string("x\x01y\x7F\x98z\tq", 9)), "xyz\tq");
  EXPECT_EQ(XmltvText(W("Ёлка №1")), "Ёлка №1");
}

TEST(XmltvStamp, LocalTimeWithTheOffsetOfThatMoment) {
  UseBerlinTime();
  EXPECT_EQ(XmltvStamp({2024, 1, 15}, 0), "20240115000000 +0100");
  EXPECT_EQ(XmltvStamp({2024, 7, 15}, 23 * 60 + 59), "20240715235900 +0200");
  // The offset is -210 minutes. Stamp() splits its absolute value into 3 hours and 30 minutes and
  // writes the sign apart.
  setenv("TZ", "America/St_Johns", 1);
  tzset();
  EXPECT_EQ(XmltvStamp({2024, 1, 15}, 12 * 60), "20240115120000 -0330");
  // A zero offset takes the plus sign.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(XmltvStamp({2024, 1, 15}, 12 * 60), "20240115120000 +0000");
}

}  // namespace
}  // namespace orvex::viewer::core
