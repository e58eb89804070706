// The built orvexq run on fixture stores: standard output and error byte for byte, and
// the exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/path.h"
#include "common/platform.h"
#include "common/platform_test_support.h"
#include "common/testing/testutil.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::cli {
namespace {

using core::test_support::WriteTopic;
using core::test_support::WriteTopicFile;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

// Exit starts at -1, which is none of the codes orvexq gives, so a result that was never filled in
// cannot pass for a real one.
struct TResult {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// Each test gets its own scratch folder with a control file and an empty store, and adds the day
// files it needs. Of the four channels ort and Cult end in "+" and are watched by default, ntv is
// not watched, and off is marked "-" so that tests can show it is left out.
class OrvexqTest : public ::testing::Test {
 protected:
  OrvexqTest() : Dir_("orvexq") {
    Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +",
             "CHANNEL + \"ntv\" \"НТВ\"", "CHANNEL - \"off\" \"Выкл\"",
             "CHANNEL + \"Cult\" \"Культура\" \"Культура\" +"});
    // The store folder has to exist even for tests without programmes, as orvexq ends with code 2
    // when TARGET is no folder.
    std::filesystem::create_directories(Store());
  }

  std::string Store() const { return Dir_ / "store"; }

  // orvex.ctl from UTF-8 lines, in 866 with CR LF.
  void Control(const std::vector<std::string>& lines, const std::string& name = "orvex.ctl") {
    std::string text;
    for (const std::string& line : lines) text += Cp866(line) + "\r\n";
    WriteFile(Dir_ / name, text);
  }

  // Writes a day file for one channel, ort unless told otherwise.
  void Topic(const core::TDate& date, const std::vector<std::string>& entries,
             const std::string& id = "ort") {
    WriteTopic(Store(), date, id, entries);
  }

  // Runs orvexq in the scratch folder with these arguments.
  TResult Run(const std::vector<std::string>& args) const {
    TResult result;
    // The program starts in the scratch folder, so relative names such as "other.ctl", and the
    // default orvex.ctl, are found there. Both streams go to files in that folder and are read
    // back whole.
    result.Exit =
        platform::test_support::RunProgram({ORVEXQ_EXE, args, Dir_.Str(), "stdout", "stderr"});
    result.Out = testutil::ReadFile(Dir_ / "stdout");
    result.Err = testutil::ReadFile(Dir_ / "stderr");
    return result;
  }

  ScratchDir Dir_;
};

void ExpectOutput(const TResult& result, const std::string& out) {
  EXPECT_EQ(result.Exit, 0);
  EXPECT_EQ(result.Out, out);
  // Standard error has to be empty, so a message from the store fails the test even if the output
  // is right.
  EXPECT_EQ(result.Err, "");
}

// Which entries a day shows and which is on (the hours after midnight among them) are the
// core's rules, tested there; here, that orvexq prints the core's grid for the date and
// the moment it was given.
TEST_F(OrvexqTest, DayShowsTheGridWithTheEntryOnNow) {
  Topic({2023, 7, 1}, {"06:00 Вчера", "23:30 Ночь"});
  Topic({2023, 7, 2}, {"06:00 Утро", "21:00 Время", "23:00 Поздно"});
  // 21:05 lies between the starts 21:00 and 23:00, so the middle row carries the mark. --now
  // stands before the command here and after its operands below; both orders must work.
  ExpectOutput(Run({"--now", "2023-07-02 21:05", "day", "ort"}),
               "Время\tПервый канал, июль, 2, воскресенье\n"
               " \t06:00\tУтро\n"
               "*\t21:00\tВремя\n"
               " \t23:00\tПоздно\n");
  // Another date: the first row, nothing current.
  ExpectOutput(Run({"day", "ort", "2023-07-01", "--now", "2023-07-02 21:05"}),
               "Время\tПервый канал, июль, 1, суббота\n"
               "*\t06:00\tВчера\n"
               " \t23:30\tНочь\n");
}

// A day file's path holds the month and day but no year, 07/02.ort for 2 July, so last year's file
// lies where this year's would. Its modification time tells the two apart.
TEST_F(OrvexqTest, LastYearsFileIsNotThisYearsProgramme) {
  Topic({2022, 7, 2}, {"21:00 Прошлогоднее"});
  // Only ntv has a file for 2023; ort's file of 2022 must count as no programme.
  Topic({2023, 7, 2}, {"21:00 Время"}, "ntv");
  ExpectOutput(Run({"now", "--now", "2023-07-02 21:10"}),
               "Первый канал: нет программы\nНТВ: Время (21:00)\nКультура: нет программы\n");
  ExpectOutput(Run({"--now", "2023-07-02 21:10", "day", "ort"}),
               " \t \n*\t\tНет программы на этот день.\n");
  // With the clock set back a year the same file is the programme of its day, which shows that it
  // was passed over above for its year and not for its contents.
  ExpectOutput(Run({"--now", "2022-07-02 21:10", "day", "ort"}),
               "Время\tПервый канал, июль, 2, суббота\n*\t21:00\tПрошлогоднее\n");
}

TEST_F(OrvexqTest, EqualStartsTimesAndLongLines) {
  // Six characters and 294 more make a title of 300, which has to come out uncut.
  const std::string longTitle = "Фильм " + std::string(294, 'x');
  // "7.05" and "07:05" are the same start and both stay, in file order. "0705" and "7-05" are not
  // times, and their lines vanish. "08:00" without a title is still a row, with an empty last
  // field.
  Topic({2023, 7, 2}, {"7.05 Первое", "07:05 Второе", "0705 Пропадает", "7-05 Тоже", "08:00",
                       "09:00 " + longTitle});
  ExpectOutput(Run({"--now", "2023-07-02 08:30", "day", "ort"}),
               "Время\tПервый канал, июль, 2, воскресенье\n"
               " \t07:05\tПервое\n"
               " \t07:05\tВторое\n"
               "*\t08:00\t\n"
               " \t09:00\t" +
                   longTitle + "\n");
  // At exactly 07:05 both entries have begun; the mark goes to the later of the two in the file.
  ExpectOutput(Run({"--now", "2023-07-02 07:05", "day", "ort"}),
               "Время\tПервый канал, июль, 2, воскресенье\n"
               " \t07:05\tПервое\n"
               "*\t07:05\tВторое\n"
               " \t08:00\t\n"
               " \t09:00\t" +
                   longTitle + "\n");
}

TEST_F(OrvexqTest, HeaderLinesOnlyAndAContinuationBeforeTheFirstTime) {
  // A file with header lines and no timed entry gives the same output as no file at all.
  WriteTopicFile(Store() + "/07/02.ort", {2023, 7, 2}, "header\r\n------\r\n");
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "day", "ort"}),
               " \t \n*\t\tНет программы на этот день.\n");
  // Text before the first time has no entry to belong to, so it is dropped and does not become a
  // row or part of the noon title.
  WriteTopicFile(Store() + "/07/02.ort", {2023, 7, 2},
                 core::test_support::TopicText("Воскресенье", {"12:00 Полдень"}, "Без времени"));
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "day", "ort"}),
               "Время\tПервый канал, июль, 2, воскресенье\n*\t12:00\tПолдень\n");
}

TEST_F(OrvexqTest, NowListsEveryChannelOrTheWatchedOnes) {
  Topic({2023, 7, 2}, {"06:00 Утро", "21:00 Время"});
  Topic({2023, 7, 2}, {"22:00 Сегодня"}, "ntv");
  // The three channels show the three outcomes: a programme under way, a file whose first entry is
  // still to come at 22:00, and no file.
  ExpectOutput(Run({"now", "--now", "2023-07-02 21:10"}),
               "Первый канал: Время (21:00)\n"
               "НТВ: ничего\n"
               "Культура: нет программы\n");
  ExpectOutput(Run({"now", "--watched", "--now", "2023-07-02 21:10"}),
               "Первый канал: Время (21:00)\n"
               "Культура: нет программы\n");
  // The settings file decides, case-blind; orvexq only reads it.
  const std::string ini = "[WATCHES]\r\nORT=0\r\ncult=0\r\nntv=1\r\n";
  // Each key reverses the mark its channel has in the control file, and the section and ids are
  // written in another case, so only НТВ is left if both rules hold.
  WriteFile(Dir_ / "orvexv.ini", ini);
  ExpectOutput(Run({"now", "--watched", "--now", "2023-07-02 21:10"}), "НТВ: ничего\n");
  // Without its key ntv falls back to the control file, where it is not watched; with the other
  // two switched off no channel remains.
  WriteFile(Dir_ / "orvexv.ini", "[Watches]\r\nort=0\r\nCult=0\r\n");
  ExpectOutput(Run({"now", "--watched", "--now", "2023-07-02 21:10"}), "наблюдение отключено\n");
  // The marks of the control file must not be written back into the settings.
  EXPECT_EQ(ReadFile(Dir_ / "orvexv.ini"), "[Watches]\r\nort=0\r\nCult=0\r\n");
}

// The run takes its watch marks from the control file alone, and must not leave a settings file
// behind for having looked for one.
TEST_F(OrvexqTest, NoSettingsFileIsCreated) {
  ExpectOutput(Run({"now", "--now", "2023-07-02 21:10"}),
               "Первый канал: нет программы\nНТВ: нет программы\nКультура: нет программы\n");
  EXPECT_FALSE(std::filesystem::exists(Dir_ / "orvexv.ini"));
}

TEST_F(OrvexqTest, ControlFileFromTheSettingsOrTheCommandLine) {
  // Its only channel is not in orvex.ctl, so the output shows which control file was read.
  Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"other\" \"Другой\""}, "other.ctl");
  WriteFile(Dir_ / "viewer.ini", "[General]\r\norvex.ctl=other.ctl\r\n");
  ExpectOutput(Run({"--ini", "viewer.ini", "now", "--now", "2023-07-02 21:10"}),
               "Другой: нет программы\n");
  ExpectOutput(Run({"--ctl", "other.ctl", "now", "--now", "2023-07-02 21:10"}),
               "Другой: нет программы\n");
}

TEST_F(OrvexqTest, ControlFileErrorsUseTheViewersMessages) {
  Control({"TARGET \"/tv\"", "; comment", "CHANNEL + \"ort\" \"ОРТ\" x"}, "bad.ctl");
  const TResult bad = Run({"--ctl", "bad.ctl", "now"});
  EXPECT_EQ(bad.Exit, 2);
  EXPECT_EQ(bad.Out, "");
  EXPECT_EQ(bad.Err, "orvexq: bad.ctl(3): ожидали \"\n");
  const TResult missing = Run({"--ctl", "missing.ctl", "day", "ort"});
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_EQ(missing.Err, "orvexq: missing.ctl(0): не смогли открыть\n");
  // A folder with the name of a control file has to give the same message as a missing file.
  std::filesystem::create_directory(Dir_ / "folder.ctl");
  const TResult folder = Run({"--ctl", "folder.ctl", "day", "ort"});
  EXPECT_EQ(folder.Exit, 2);
  EXPECT_EQ(folder.Err, "orvexq: folder.ctl(0): не смогли открыть\n");
}

// A relative TARGET lies beside the control file, from wherever orvexq starts; a store
// folder that is not there is an error, not a guide without programmes.
TEST_F(OrvexqTest, TheStoreLiesBesideTheControlFile) {
  std::filesystem::create_directories(Dir_ / "tv/store");
  // The fixture has already made an empty folder "store" in the folder orvexq starts from. If
  // TARGET were taken from there, the run would still succeed but show no programme, so the title
  // in the expected output is what proves the join.
  Control({"TARGET \"store\"", "CHANNEL + \"ort\" \"ОРТ\""}, "tv/orvex.ctl");
  WriteTopic(Dir_ / "tv/store", {2023, 7, 2}, "ort", {"06:00 Утро"});
  ExpectOutput(Run({"--ctl", "tv/orvex.ctl", "--now", "2023-07-02 07:00", "now"}),
               "ОРТ: Утро (06:00)\n");
  Control({"TARGET \"nowhere\"", "CHANNEL + \"ort\" \"ОРТ\""}, "tv/orvex.ctl");
  const TResult missing = Run({"--ctl", "tv/orvex.ctl", "now"});
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_EQ(missing.Out, "");
  // The expected path is built with the same helpers, as the message shows TARGET after the join
  // and with a closing separator.
  EXPECT_EQ(missing.Err, "orvexq: no programme store \"" +
                             AddBackslash(BesideFile("nowhere", "tv/orvex.ctl")) +
                             "\" (TARGET of tv/orvex.ctl)\n");
}

// A Cyrillic id from a control file in 866 and in UTF-8, in the file the extractor names
// (UTF-8 on Linux).
TEST_F(OrvexqTest, ACyrillicIdFindsItsFile) {
  // Both passes look for the same day file, so the encoding of the control file must not change
  // the name that the id leads to.
  for (const bool utf8 : {false, true}) {
    const std::string text = "TARGET \"store\"\r\nCHANNEL + \"нтв\" \"НТВ\"\r\n";
    WriteFile(Dir_ / "orvex.ctl", utf8 ? text : Cp866(text));
    // Written as orvex writes it: the C++ library's narrow file names are not the system's
    // on Windows.
    const std::string topic = core::test_support::TopicPath(
        Store(), {2023, 7, 2}, platform::FileName(Cp866("нтв"), CodePage::Cp866));
    std::filesystem::create_directories(Store() + "/07");
    // CreateNewFile has to report Created, so the second pass must first clear away the file of
    // the first.
    platform::RemoveFile(topic);
    ASSERT_EQ(platform::CreateNewFile(
                  topic, core::test_support::TopicText("НТВ", {"19:00 Сегодня", "20:00 Футбол"})),
              platform::CreateResult::Created);
    // Dated some days before its programme day, as a posted file would be, so that it counts as
    // that of 2023.
    core::test_support::SetModified(topic, {2023, 7, 2}, -core::test_support::kPostedDaysBefore);
    ExpectOutput(Run({"--now", "2023-07-02 19:30", "now"}), "НТВ: Сегодня (19:00)\n");
    // The id on the command line is UTF-8 and has to match the one read from the control file in
    // either encoding.
    ExpectOutput(Run({"--now", "2023-07-02 19:30", "day", "нтв"}),
                 "Время\tНТВ, июль, 2, воскресенье\n*\t19:00\tСегодня\n \t20:00\tФутбол\n");
  }
}

TEST_F(OrvexqTest, DaysByWordAndByCount) {
  // Each day has a title of its own, so the title alone tells which date was shown. 4 July has no
  // file: a count that is off by one towards it would show an empty day.
  Topic({2023, 7, 1}, {"06:00 Вчера"});
  Topic({2023, 7, 2}, {"06:00 Сегодня"});
  Topic({2023, 7, 3}, {"06:00 Завтра"});
  Topic({2023, 7, 5}, {"06:00 Через три дня"});
  // A null title marks an operand that must be refused: "0" has no sign and so is no day count.
  // "-1" must get through as a date without "--".
  const std::pair<const char*, const char*> cases[] = {
      {"today", "Сегодня"},    {"tomorrow", "Завтра"}, {"+1", "Завтра"},
      {"+3", "Через три дня"}, {"-1", "Вчера"},        {"0", nullptr},
  };
  for (const auto& [day, title] : cases) {
    const TResult result = Run({"--now", "2023-07-02 12:00", "day", "ort", day});
    if (title == nullptr) {
      EXPECT_EQ(result.Exit, 2) << day;
      EXPECT_EQ(result.Err,
                std::string("orvexq: bad date \"") + day +
                    "\" (YYYY-MM-DD, today, tomorrow, +N, -N)\nTry \"orvexq --help\".\n");
      continue;
    }
    EXPECT_EQ(result.Exit, 0) << day;
    // Only the row is looked for, since the heading differs from date to date and is tested
    // elsewhere.
    EXPECT_NE(result.Out.find(std::string("\t06:00\t") + title + "\n"), std::string::npos)
        << day << ": " << result.Out;
  }
}

#ifndef _WIN32
// The files of orvexv --user-dir: orvexv.ini there, and the control file it names read
// from there. The folder is an XDG one.
TEST_F(OrvexqTest, UserDirHoldsTheViewersFiles) {
  const std::string config = Dir_ / "config";
  std::filesystem::create_directories(config + "/orvex/store");
  // The settings name the control file and that names the store, each by a relative name, so every
  // step must start from the user folder. A lookup in the scratch folder would find the fixture's
  // orvex.ctl and list three channels instead of one.
  WriteFile(config + "/orvex/orvexv.ini", "[General]\r\norvex.ctl=tv.ctl\r\n");
  Control({"TARGET \"store\"", "CHANNEL + \"ort\" \"ОРТ\" \"Мой первый\""}, "config/orvex/tv.ctl");
  TResult result;
  // Started through env so that XDG_CONFIG_HOME is set for this one program and not for the test
  // process.
  result.Exit = platform::test_support::RunProgram(
      {"/usr/bin/env",
       {"XDG_CONFIG_HOME=" + config, ORVEXQ_EXE, "--user-dir", "now"},
       Dir_.Str(),
       "stdout",
       "stderr"});
  result.Out = ReadFile(Dir_ / "stdout");
  result.Err = ReadFile(Dir_ / "stderr");
  ExpectOutput(result, "Мой первый: нет программы\n");
}
#endif

TEST_F(OrvexqTest, Version) {
  ExpectOutput(Run({"--version"}), "orvexq " ORVEX_VERSION "\n");
}

TEST_F(OrvexqTest, CommandLineErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  // The messages are compared whole, so where a line breaks several rules the order of the checks
  // matters too. "off" and "ORT" are unknown because a channel marked "-" is not offered and
  // letter case counts in an id. The cases with "--" show that what follows is an operand even if
  // it spells an option.
  const Case cases[] = {
      {{}, "no command given"},
      {{"week"}, "unknown command \"week\""},
      {{"day"}, "day needs a channel id"},
      {{"day", "xyz"}, "unknown channel \"xyz\""},
      {{"day", "off"}, "unknown channel \"off\""},
      {{"day", "ORT"}, "unknown channel \"ORT\""},
      {{"day", "ort", "2023-02-30"},
       "bad date \"2023-02-30\" (YYYY-MM-DD, today, tomorrow, +N, -N)"},
      {{"now", "--tz", "Europe/Moscow"}, "--tz belongs to xmltv"},
      {{"--user-dir", "--ini", "x.ini", "now"}, "--user-dir and --ini exclude each other"},
      {{"day", "ort", "2023-07-02", "x"}, "day takes a channel id and a date"},
      {{"day", "ort", "--watched"}, "--watched belongs to now"},
      {{"now", "ort"}, "now takes no operands"},
      {{"now", "--all"}, "unknown option \"--all\""},
      {{"now", "--now"}, "option --now needs a value"},
      {{"now", "--now", "2023-07-02"}, "bad --now \"2023-07-02\" (\"YYYY-MM-DD HH:MM\")"},
      {{"day", "-m"}, "unknown option \"-m\""},
      {{"day", "--", "--now"}, "unknown channel \"--now\""},
      {{"--", "--help"}, "unknown command \"--help\""},
      {{"now", "--", "--watched"}, "now takes no operands"},
  };
  for (const Case& c : cases) {
    const TResult result = Run(c.Args);
    EXPECT_EQ(result.Exit, 2) << c.Message;
    EXPECT_EQ(result.Out, "") << c.Message;
    // The hint on the second line marks all of these as usage errors, the unknown channel and the
    // bad date among them, though those two are found only after the files have been read.
    EXPECT_EQ(result.Err, std::string("orvexq: ") + c.Message + "\nTry \"orvexq --help\".\n");
  }
}

TEST_F(OrvexqTest, DoubleDashEndsTheOptions) {
  // Two ids that would be taken for options, one of them the very mark that ends the options.
  Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"-m\" \"Минус\"", "CHANNEL + \"--\" \"Два\""});
  Topic({2023, 7, 2}, {"12:00 Полдень"}, "-m");
  const std::string day = "Время\tМинус, июль, 2, воскресенье\n*\t12:00\tПолдень\n";
  // "--" may come right before the id or before the command; in the second form the command, the
  // id and the date after it are all operands.
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "day", "--", "-m"}), day);
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "--", "day", "-m", "2023-07-02"}), day);
  // The first "--" ends the options and the second is the channel id, which has no day file.
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "day", "--", "--"}),
               " \t \n*\t\tНет программы на этот день.\n");
}

TEST_F(OrvexqTest, TabsAndLineEndsInsideAFieldBecomeSpaces) {
  // A lone LF ends a control-file line; in a day file it is a byte of the entry.
  Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"ort\" \"Пер\tвый канал\""});
  Topic({2023, 7, 2}, {"12:00 Полдень\tи\nвечер"});
  // The separators of the output remain the only TABs in it: the heading still has two fields and
  // the row three.
  ExpectOutput(Run({"--now", "2023-07-02 12:30", "day", "ort"}),
               "Время\tПер вый канал, июль, 2, воскресенье\n*\t12:00\tПолдень и вечер\n");
  ExpectOutput(Run({"--now", "2023-07-02 12:30", "now"}),
               "Пер вый канал: Полдень и вечер (12:00)\n");
}

// A title that would set the terminal's window title, and a name with an escape.
TEST_F(OrvexqTest, ControlBytesInsideAFieldAreShownAsQuestionMarks) {
  // The name holds an ESC and a DEL, and only those two bytes become "?"; the printable rest of
  // the sequence, "[2J", stays.
  Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"ort\" \"ОРТ\" \"Пер\x1b[2Jвый\x7f\""});
  Topic({2023, 7, 2}, {"12:00 \x1b]0;взлом\x07 и\x01\x7f вечер"});
  // One mark for each control byte: ESC, BEL, 0x01 and DEL make four, and the spaces and letters
  // between them keep their places.
  const std::string title = "?]0;взлом? и?? вечер";
  ExpectOutput(Run({"--now", "2023-07-02 12:30", "day", "ort"}),
               "Время\tПер?[2Jвый?, июль, 2, воскресенье\n*\t12:00\t" + title + "\n");
  ExpectOutput(Run({"--now", "2023-07-02 12:30", "now"}), "Пер?[2Jвый?: " + title + " (12:00)\n");
  // The search writes its fields by another route than day and now, so the masking is tested there
  // as well; one day is enough to reach the entry.
  const TResult found = Run({"--now", "2023-07-02 12:30", "search", "взлом", "--days", "1"});
  ExpectOutput(found, "2023-07-02\t12:00\tПер?[2Jвый?\t" + title + "\n");
}

TEST_F(OrvexqTest, AFailedWriteToStandardOutputIsReported) {
  // A pipe whose reader has gone, and a full device where the system has one.
  std::vector<std::string> outs = {""};
  // An empty name stands for the pipe without a reader; the device is added only where the system
  // offers one.
  if (const auto full = platform::test_support::FullDevice()) outs.push_back(*full);
  for (const std::string& out : outs) {
    // --help needs no store and cannot fail by itself, so the code 2 can come only from the write.
    // The message must still arrive on standard error.
    EXPECT_EQ(
        platform::test_support::RunProgram({ORVEXQ_EXE, {"--help"}, Dir_.Str(), out, "stderr"}), 2)
        << out;
    EXPECT_EQ(testutil::ReadFile(Dir_ / "stderr"), "orvexq: cannot write to standard output\n")
        << out;
  }
}

TEST_F(OrvexqTest, HelpGoesToStandardOutput) {
  const TResult help = Run({"--help"});
  EXPECT_EQ(help.Exit, 0);
  EXPECT_EQ(help.Err, "");
  // rfind from position 0 can match only at the start, so the first line is fixed and the rest of
  // the text may change.
  EXPECT_EQ(help.Out.rfind("Usage: orvexq [OPTIONS] day ID [DATE]\n", 0), 0u);
}

TEST_F(OrvexqTest, ADamagedFileIsReportedAndTheDayShownWithoutIt) {
  // The file is made for the machine's current date, and that date is handed back through --now,
  // so that the day asked for is the day of the file.
  const core::TDate today = core::test_support::Today();
  const std::string day =
      IntToStr(today.Year) + "-" + LeadingZero(today.Month) + "-" + LeadingZero(today.Day);
  const std::string name = core::test_support::TopicPath(Store(), today, "ort");
  const auto unreadable = core::test_support::MakeUnreadable(name);
  if (!unreadable) GTEST_SKIP() << "this system cannot make a file whose read fails";
  const TResult result = Run({"--now", day + " 12:00", "day", "ort"});
  // The failed read is told on standard error, but the command itself succeeds and prints the day
  // as if it had no programme.
  EXPECT_EQ(result.Exit, 0);
  EXPECT_EQ(result.Out, " \t \n*\t\tНет программы на этот день.\n");
  EXPECT_EQ(result.Err, "Ошибка: Невозможно обработать программу " + name + "\n");
}

TEST_F(OrvexqTest, AFolderInTheStoreIsAMissingFile) {
  const std::string folder = core::test_support::TopicPath(Store(), {2023, 7, 2}, "ort");
  std::filesystem::create_directories(folder);
  // Dated three days before the programme day, so its age is no reason to pass over it; it has to
  // be ignored for being a folder.
  core::test_support::SetModified(folder, {2023, 6, 29});
  // Unlike a file whose read fails, the folder brings no message: standard error must stay empty.
  ExpectOutput(Run({"--now", "2023-07-02 12:00", "day", "ort"}),
               " \t \n*\t\tНет программы на этот день.\n");
}

}  // namespace
}  // namespace orvex::viewer::cli
