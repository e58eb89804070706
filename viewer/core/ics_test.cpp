/*
 * Checks the calendar export from single UTC stamps and escaped texts up to a whole document and
 * its folding. The results depend on the process's time zone, so the fixture sets it before each
 * test body runs. Expected texts are UTF-8, while the titles handed in are 1251 made by W.
 */
#include "viewer/core/ics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {
namespace {

// Summer time begins on 31 March 2024 and ends on 27 October 2024 there.
class IcsTest : public ::testing::Test {
 protected:
  // tzset makes the C library take up the changed TZ. The setting is not restored and stays for
  // later tests in the same process.
  IcsTest() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
};

TEST_F(IcsTest, UtcTimesAcrossSummerTime) {
  // On 31 March 01:10 is still at +0100, while 03:00 is already at +0200 and gives 01:00 UTC. The
  // cases just after midnight check that the date, the month and the year go back too: 00:30 on 1
  // January 2025 is 23:30 on 31 December 2024.
  const std::pair<TNow, const char*> cases[] = {
      {{{2024, 3, 30}, 23, 50}, "20240330T225000Z"},  {{{2024, 3, 31}, 1, 10}, "20240331T001000Z"},
      {{{2024, 3, 31}, 3, 0}, "20240331T010000Z"},    {{{2024, 7, 1}, 0, 30}, "20240630T223000Z"},
      {{{2024, 12, 31}, 23, 59}, "20241231T225900Z"}, {{{2025, 1, 1}, 0, 30}, "20241231T233000Z"},
  };
  for (const auto& [now, stamp] : cases) {
    EXPECT_EQ(IcsUtcStamp(now.Date, now.Hour * 60 + now.Minute), stamp) << stamp;
  }
}

TEST_F(IcsTest, TextEscapedAndWithoutControls) {
  EXPECT_EQ(IcsText(W("Что? Где; когда, \\ зачем\nи\tкак\x01\x7F")),
            "Что? Где\\; когда\\, \\\\ зачем\\nи как");
  // The byte is written raw because 1251 assigns it no character that W could be given.
  EXPECT_EQ(IcsText(std::string("a\x98z")), "az");
}

TEST_F(IcsTest, OneEventPerProgramme) {
  const TChannel ort{W("первый"), W("Первый канал"), true};
  // Spans built from named parts: GCC 12 warns falsely on the strings of a nested brace
  // initialiser under _FORTIFY_SOURCE.
  const TPlacedProgram film{{2024, 3, 30}, 23 * 60 + 50, W("Ночной сеанс: \"Том & Джерри\""), {}};
  // Minute 70 is 01:10, before the change, so as the film's end it becomes 00:10 UTC. The 20:00
  // programme of the same date lies after the change and starts at 18:00 UTC.
  const TPlacedProgram night{{2024, 3, 31}, 70, W("Ночь"), {}};
  const TPlacedProgram trees{{2024, 3, 31}, 20 * 60, W("Ёлки"), {}};
  const TProgrammeSpan news{film, night};
  // Without a next entry the second event must have no DTEND line.
  const TProgrammeSpan last{trees, std::nullopt};
  const std::string document =
      IcsCalendar({{&ort, news}, {&ort, last}}, 0, {{2024, 3, 30}, 12, 0}, "orvexq/2.03");
  // Compared whole, so that the order of the properties and the CR LF ends are checked as well.
  // The six Cyrillic letters of the channel id appear in the UID as the hex of their 1251 bytes.
  EXPECT_EQ(document,
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//Orvex//orvexq/2.03//RU\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:20240330T2350-_-EF-E5-F0-E2-FB-E9.orvex@orvex\r\n"
            "DTSTAMP:20240330T110000Z\r\n"
            "DTSTART:20240330T225000Z\r\n"
            "DTEND:20240331T001000Z\r\n"
            "SUMMARY:Ночной сеанс: \"Том & Джерри\"\r\n"
            "LOCATION:Первый канал\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "DESCRIPTION:Ночной сеанс: \"Том & Джерри\"\r\n"
            "TRIGGER:PT0M\r\n"
            "END:VALARM\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:20240331T2000-_-EF-E5-F0-E2-FB-E9.orvex@orvex\r\n"
            "DTSTAMP:20240330T110000Z\r\n"
            "DTSTART:20240331T180000Z\r\n"
            "SUMMARY:Ёлки\r\n"
            "LOCATION:Первый канал\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "DESCRIPTION:Ёлки\r\n"
            "TRIGGER:PT0M\r\n"
            "END:VALARM\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
  EXPECT_NE(IcsCalendar({{&ort, last}}, 5, {{2024, 3, 30}, 12, 0}, "x").find("TRIGGER:-PT5M\r\n"),
            std::string::npos);
}

// Lines of more than 75 octets are folded between characters, never inside one.
TEST_F(IcsTest, LongLinesFoldBetweenCharacters) {
  const TChannel ort{"ort", W("ОРТ"), true};
  std::string title;
  // Each repeat takes 13 octets in UTF-8, six letters of two and a space, so the title has 390
  // octets and needs several folds. The mix of widths moves the cuts against the character
  // borders.
  for (int i = 0; i < 30; ++i) title += W("Сериал ");
  const TProgrammeSpan span{{{2024, 3, 30}, 600, title, {}}, std::nullopt};
  const std::string document = IcsCalendar({{&ort, span}}, 5, {{2024, 3, 30}, 12, 0}, "x");
  std::string unfolded;
  std::size_t start = 0;
  while (start < document.size()) {
    const std::size_t end = document.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = document.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    ASSERT_FALSE(line.empty());
    // A piece never starts inside a UTF-8 sequence.
    const std::size_t first = line[0] == ' ' ? 1 : 0;
    // A piece holding only its leading space has no character to check.
    if (first < line.size()) {
      EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xC0, 0x80) << line;
    }
    // Undoes the folding: a continuation loses its one added space, and any other line gets a "\n"
    // in front. The search below can then require SUMMARY to be a complete line, including the
    // title's own trailing space.
    unfolded += line[0] == ' ' ? line.substr(1) : "\n" + line;
    start = end + 2;
  }
  EXPECT_NE(unfolded.find("\nSUMMARY:" + Cp1251ToUtf8(title) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace orvex::viewer::core
