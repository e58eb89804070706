// orvexq xmltv and search, and tv_grab_orvex, run as built on fixture stores; their
// documents checked by Debian's XMLTV tools (tv_validate_file, tv_validate_grabber).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "common/testing/testutil.h"
#include "viewer/core/dated_store_test_support.h"

namespace orvex::viewer::cli {
namespace {

using core::TDate;
using core::test_support::WriteDatedTopic;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::ShellQuoted;
using testutil::WriteFile;

using TResult = testutil::ShellResult;

// The command prefix that runs a program at a fixed moment. An instrumented program must
// not object to libfaketime being loaded before its sanitizer runtime, and the files'
// own times stay true: they tell which year a programme file belongs to.
std::string Faketime(const std::string& moment) {
  // The caller's ASAN_OPTIONS come first and the added flag last, because the sanitizer lets a
  // later setting override an earlier one. With the variable unset the value is just
  // ":verify_asan_link_order=0". The result ends in a blank and must stand directly before the
  // program; only other variable assignments may come before it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS=" +
         ShellQuoted(std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0") +
         " NO_FAKE_STAT=1 faketime " + ShellQuoted(moment) + " ";
}

// Gives each test a scratch folder with a control file, orvex.ctl, and an empty store. The
// programs run with that folder as working directory, so tests can use relative file names and
// orvexq finds the control file without --ctl.
class GuideCliTest : public ::testing::Test {
 protected:
  // Channels marked "+" are on offer; "off" is marked "-", and the tests expect it to count as
  // unknown. "ort" has a second name, which is the one shown in results, and "tv_3" has an
  // underscore, which its XMLTV id must encode.
  GuideCliTest() : Dir_("guide_cli") {
    Control({"TARGET \"" + Store() + "\"", "CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +",
             "CHANNEL + \"ntv\" \"НТВ\"", "CHANNEL - \"off\" \"Выкл\"",
             "CHANNEL + \"tv_3\" \"ТВ-3\""});
    // The store has to exist even while empty: the grabber treats a missing TARGET folder as a
    // failure, not as a guide without programmes.
    std::filesystem::create_directories(Store());
  }

  std::string Store() const { return Dir_ / "store"; }

  // Replaces the whole control file. The lines are UTF-8 in this source and are written in code
  // page 866 with CR LF ends.
  void Control(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Cp866(line) + "\r\n";
    WriteFile(Dir_ / "orvex.ctl", text);
  }

  void Topic(const TDate& date, const std::vector<std::string>& entries,
             const std::string& id = "ort") {
    WriteDatedTopic(Store(), date, id, entries);
  }

  // A shell command line run in the scratch folder with Berlin's time zone, standard
  // input from `input`.
  TResult Shell(const std::string& command, const std::string& input = "") const {
    // The assignments hold only for the first simple command, so `command` must begin with a
    // program or with further assignments, not with a list joined by ";". The fixed zone makes
    // offsets such as +0100 independent of the machine running the tests.
    return testutil::RunShell(Dir_, "TZ=Europe/Berlin XMLTV_SUPPLEMENT=/usr/share/xmltv " + command,
                              input);
  }

  TResult Run(const char* program, const std::vector<std::string>& args,
              const std::string& input = "") const {
    // Each argument is quoted by itself, so "2024-03-29 12:00" arrives as one argument and
    // characters such as "<" or "€" do not reach the shell bare. A test that needs variables or
    // several words from one string calls Shell instead.
    std::string command = ShellQuoted(program);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    return Shell(command, input);
  }
  TResult Orvexq(const std::vector<std::string>& args) const { return Run(ORVEXQ_EXE, args); }
  TResult Grabber(const std::vector<std::string>& args, const std::string& input = "") const {
    return Run(TV_GRAB_ORVEX_EXE, args, input);
  }

  // Files around 30 and 31 March 2024, when summer time begins: nights past midnight,
  // equal start times, a day without a file, titles that XML must escape.
  void SpringStore() {
    // Entries past midnight stand in the file of the evening before: 01:10 here is broadcast on 30
    // March, and search prints it with that date.
    Topic({2024, 3, 29}, {"19:00 Новости", "23:30 Кино", "01:10 Ночные новости"});
    // 01:50 falls on 31 March, ten minutes before the clocks go from 02:00 to 03:00. It therefore
    // starts at +0100 and lasts until 07:00 at +0200. The two entries at 06:00 are the equal start
    // times.
    Topic({2024, 3, 30}, {"06:00 Утро", "06:00 Зарядка", "12:00 Том & Джерри <мульт>",
                          "23:50 \"Ночной\" сеанс", "01:50 Ночь"});
    Topic({2024, 3, 31}, {"07:00 Утро воскресенья", "20:00 ЁЛКИ", "00:40 Музыка"});
    // "ort" has no file for 1 April, so an export running to this day has to cross the gap.
    Topic({2024, 4, 2}, {"08:00 Утро вторника"});
    Topic({2024, 3, 30}, {"09:00 Сегодня", "19:00 Новости дня"}, "ntv");
    Topic({2024, 3, 31}, {"10:00 Ёлки-палки"}, "tv_3");
  }

  void Configuration(const std::string& text) const { WriteFile(Dir_ / "grab.conf", text); }

  // Whatever a test writes goes below this folder. XmltvDocumentPassesTheXmltvValidator counts its
  // entries, so another file created by the fixture changes that number.
  ScratchDir Dir_;
};

// Success here also means silence: a warning on standard error fails the check even when the exit
// code is 0. Tests that expect messages compare Exit and Err themselves.
void ExpectOk(const TResult& result) {
  EXPECT_EQ(result.Exit, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
}

TEST_F(GuideCliTest, XmltvDocumentPassesTheXmltvValidator) {
  SpringStore();
  // Five days from 29 March end with 2 April, the last day that has a file.
  const TResult written =
      Orvexq({"--now", "2024-03-29 12:00", "xmltv", "--days", "5", "--output", "guide.xml"});
  ExpectOk(written);
  EXPECT_EQ(written.Out, "");
  const std::string document = ReadFile(Dir_ / "guide.xml");
  const TResult validated = Shell("tv_validate_file guide.xml");
  EXPECT_EQ(validated.Exit, 0) << validated.Out << validated.Err;
  EXPECT_EQ(validated.Out, "Validated ok.\n");
  // Standard output gets the same document; a second --output replaces the file.
  const TResult printed = Orvexq({"xmltv", "--now", "2024-03-29 12:00", "--days", "5"});
  ExpectOk(printed);
  EXPECT_EQ(printed.Out, document);
  // One day instead of five must give another document, so the comparison below shows that the old
  // file was really replaced.
  ExpectOk(Orvexq({"--now", "2024-03-30 12:00", "xmltv", "--days", "1", "--output", "guide.xml"}));
  EXPECT_NE(ReadFile(Dir_ / "guide.xml"), document);
  // The iterator does not descend, so the store counts as one entry whatever it holds. A temporary
  // file left by --output would make the count seven.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir_.Str()),
                          std::filesystem::directory_iterator()),
            6);  // orvex.ctl, store, stdin, stdout, stderr, guide.xml: nothing left behind
  // The night of the 30th runs into summer time; the last programme has no stop.
  EXPECT_NE(document.find("  <programme start=\"20240331015000 +0100\" stop=\"20240331070000 "
                          "+0200\" channel=\"ort.orvex\">\n    <title lang=\"ru\">Ночь</title>"),
            std::string::npos);
  EXPECT_NE(document.find("<programme start=\"20240402080000 +0200\" channel=\"ort.orvex\">"),
            std::string::npos);
  // The id is made from the control file's "tv_3": the underscore becomes "-5F", a hyphen and its
  // hexadecimal character code, and ".orvex" is appended.
  EXPECT_NE(document.find("<channel id=\"tv-5F3.orvex\">\n    <display-name lang=\"ru\">ТВ-3<"),
            std::string::npos);
  EXPECT_NE(document.find("Том &amp; Джерри &lt;мульт&gt;"), std::string::npos);
}

TEST_F(GuideCliTest, XmltvReportsADamagedFileAndExportsTheRest) {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  const TDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  char now[32];
  // Only the date is taken from the clock; noon is literal text. As the same date goes to --now, a
  // midnight passing while the test runs does not shift the exported days.
  std::strftime(now, sizeof now, "%Y-%m-%d 12:00", &local);
  const auto unreadable = core::test_support::WriteUnreadableTopic(Store(), today, "ort");
  Topic(core::NextDay(today), {"10:00 Завтра"});
  const TResult result = Orvexq({"--now", now, "xmltv", "--days", "2"});
  // One damaged day is reported but is not a failure: the other day is still exported and the exit
  // code stays 0. The exact comparison of Err below also fails if the message appears twice.
  EXPECT_EQ(result.Exit, 0);
  EXPECT_NE(result.Out.find("<title lang=\"ru\">Завтра</title>"), std::string::npos);
  EXPECT_EQ(result.Err, "Ошибка: Невозможно обработать программу " +
                            core::test_support::TopicPath(Store(), today, "ort") + "\n");
}

TEST_F(GuideCliTest, XmltvOutputThatCannotBeWritten) {
  // --output does not create missing folders, unlike the grabber's --configure, which makes "conf"
  // for its file. This failure exits with 2 but carries no "Try" hint, since the command line
  // itself is well formed.
  const TResult result = Orvexq({"xmltv", "--output", "missing/guide.xml"});
  EXPECT_EQ(result.Exit, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "orvexq: cannot write \"missing/guide.xml\": No such file or directory\n");
}

TEST_F(GuideCliTest, SearchFindsTitlesWhateverTheirLetterCase) {
  SpringStore();
  // Results are sorted by time across channels: ТВ-3 at 10:00 comes before Первый канал at 20:00,
  // although "ort" stands first in the control file. The lower-case "ё" must match both "Ё" in a
  // mixed title and one in capitals.
  const TResult found = Orvexq({"--now", "2024-03-29 12:00", "search", "ёлки", "--days", "4"});
  ExpectOk(found);
  EXPECT_EQ(found.Out,
            "2024-03-31\t10:00\tТВ-3\tЁлки-палки\n"
            "2024-03-31\t20:00\tПервый канал\tЁЛКИ\n");
  // Offset -1 from 30 March with two days covers the files of the 29th and 30th. The 01:10 entry
  // comes from the file of the 29th but is printed and sorted under the 30th. The text may stand
  // anywhere in a title, as in "Ночные новости".
  const TResult news =
      Orvexq({"search", "НОВОСТИ", "--now", "2024-03-30 08:00", "--offset", "-1", "--days", "2"});
  ExpectOk(news);
  EXPECT_EQ(news.Out,
            "2024-03-29\t19:00\tПервый канал\tНовости\n"
            "2024-03-30\t01:10\tПервый канал\tНочные новости\n"
            "2024-03-30\t19:00\tНТВ\tНовости дня\n");
  // --channel takes the id of the control file, "ntv", not the XMLTV id "ntv.orvex".
  const TResult oneChannel =
      Orvexq({"search", "новости", "--channel", "ntv", "--now", "2024-03-30 08:00", "--days", "1"});
  ExpectOk(oneChannel);
  EXPECT_EQ(oneChannel.Out, "2024-03-30\t19:00\tНТВ\tНовости дня\n");
}

TEST_F(GuideCliTest, SearchWithoutAMatchExitsWithOne) {
  SpringStore();
  // "футбол" is merely absent from the store. "€" has no place in code page 866, and such a
  // character must lead to an ordinary empty result, not to an error message. Exit code 1 means
  // nothing found, which scripts can tell from 2, a bad command line.
  for (const char* text : {"футбол", "€"}) {
    const TResult none = Orvexq({"--now", "2024-03-29 12:00", "search", text});
    EXPECT_EQ(none.Exit, 1) << text;
    EXPECT_EQ(none.Out, "");
    EXPECT_EQ(none.Err, "");
  }
}

TEST_F(GuideCliTest, BadCommandLinesExitWithTwo) {
  struct TCase {
    std::vector<std::string> Args;
    const char* Message;
  };
  // The values 0 and 367 lie just outside the permitted 1 to 366. Several cases use an option that
  // exists but belongs to another command; the message then names the commands that accept it.
  const TCase cases[] = {
      {{"search"}, "search needs one text"},
      {{"search", "a", "b"}, "search needs one text"},
      {{"search", "a", "--days", "0"}, "bad --days \"0\" (1 to 366)"},
      {{"search", "a", "--days", "367"}, "bad --days \"367\" (1 to 366)"},
      {{"xmltv", "--offset", "x"}, "bad --offset \"x\" (-366 to 366)"},
      {{"search", "a", "--offset"}, "option --offset needs a value"},
      {{"search", "a", "--channel", "off"}, "unknown channel \"off\""},
      {{"search", "a", "--output", "x.xml"}, "--output belongs to xmltv and ics"},
      {{"search", "a", "--watched"}, "--watched belongs to now"},
      {{"search", "a", "--fuzzy"}, "unknown option \"--fuzzy\""},
      {{"xmltv", "--channel", "ort"}, "--channel belongs to search"},
      {{"xmltv", "ort"}, "xmltv takes no operands"},
      {{"day", "ort", "--days", "2"}, "--days and --offset belong to xmltv, search and ics"},
  };
  // Standard output must stay empty: a command line is refused before any result is printed.
  for (const TCase& c : cases) {
    const TResult result = Orvexq(c.Args);
    EXPECT_EQ(result.Exit, 2) << c.Message;
    EXPECT_EQ(result.Out, "") << c.Message;
    EXPECT_EQ(result.Err, std::string("orvexq: ") + c.Message + "\nTry \"orvexq --help\".\n");
  }
}

// Named pipes and devices in place of the files read whole neither hang the programs nor
// fill their memory; neither does a control file far larger than any real one.
TEST_F(GuideCliTest, PipesDevicesAndHugeFilesAreRefused) {
  SpringStore();
  const std::string day = core::test_support::TopicPath(Store(), {2024, 3, 30}, "ort");
  // mkfifo fails when the path already exists, so the regular file has to go first. Opening a pipe
  // that has no writer blocks a plain reader, which is how a hang would show. ASSERT stops the
  // test if the pipe is not there, because the checks after it would then prove nothing.
  std::filesystem::remove(day);
  ASSERT_EQ(::mkfifo(day.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((Dir_ / "fifo").c_str(), 0600), 0);
  WriteFile(Dir_ / "huge.ctl", "");
  // Extends the empty file to 600 MiB, 629,145,600 bytes, without writing them; on file systems
  // with sparse files it takes up hardly any disk space.
  std::filesystem::resize_file(Dir_ / "huge.ctl", 600u << 20);
  // timeout ends a program that hangs and then exits with 124, so the checks of the exit codes
  // below also catch a hang.
  const std::string limited = "timeout 60 ";
  // These strings are appended unquoted so that the shell splits them into words.
  for (const char* command : {"day ort 2024-03-30", "now", "xmltv --days 2", "search Утро"}) {
    const TResult result =
        Shell(limited + ShellQuoted(ORVEXQ_EXE) + " --now '2024-03-30 12:00' " + command);
    // Either code will do, since a command may or may not find something in the remaining files.
    // "Зарядка" stood only in the file replaced by the pipe, so it must not turn up. The pipe is
    // passed over without a message, whereas a damaged file is reported.
    EXPECT_EQ(result.Exit == 0 || result.Exit == 1, true) << command << ": " << result.Exit;
    EXPECT_EQ(result.Err, "") << command;
    EXPECT_EQ(result.Out.find("Зарядка"), std::string::npos) << command;
  }
  for (const std::string ctl : {"fifo", "/dev/zero", "huge.ctl"}) {
    // Without a control file orvexq cannot work, so it exits with 2 and names the file. The
    // settings file given by --ini is different: if it cannot be read, the command still succeeds.
    const TResult result = Shell(limited + ShellQuoted(ORVEXQ_EXE) + " --ctl " + ctl + " now");
    EXPECT_EQ(result.Exit, 2) << ctl;
    EXPECT_NE(result.Err.find(ctl), std::string::npos) << ctl << ": " << result.Err;
  }
  const TResult ini = Shell(limited + ShellQuoted(ORVEXQ_EXE) + " --ini fifo now");
  EXPECT_EQ(ini.Exit, 0) << ini.Err;
  const TResult grabber =
      Shell(limited + ShellQuoted(TV_GRAB_ORVEX_EXE) + " --config-file fifo --quiet");
  EXPECT_EQ(grabber.Exit, 1);
  EXPECT_EQ(
      grabber.Err,
      "tv_grab_orvex: cannot read the configuration \"fifo\"; run tv_grab_orvex --configure\n");
  // Reaches the control file by way of a readable configuration, so the refusal must also work one
  // step further on. "/" binds more tightly than "+", so the path is complete before the text is
  // joined.
  Configuration("control-file=" + Dir_ / "fifo" + "\n");
  EXPECT_EQ(Shell(limited + ShellQuoted(TV_GRAB_ORVEX_EXE) + " --config-file grab.conf").Exit, 1);
}

TEST_F(GuideCliTest, GrabberAnswersTheConventionalQuestions) {
  // This and the next two questions are asked without naming a configuration, since programs that
  // look for grabbers ask them before anything is configured.
  const TResult description = Grabber({"--description"});
  ExpectOk(description);
  EXPECT_EQ(description.Out, "Orvex programme store (TV guide from echomail)\n");
  const TResult version = Grabber({"--version"});
  ExpectOk(version);
  EXPECT_EQ(version.Out, "tv_grab_orvex " ORVEX_VERSION "\n");
  const TResult capabilities = Grabber({"--capabilities"});
  ExpectOk(capabilities);
  EXPECT_EQ(capabilities.Out, "baseline\nmanualconfig\n");
  // The first three are faults of the command line and end with the "Try" hint; a configuration
  // that cannot be read points to --configure instead. "--quiet=1" shows that "--name=value" is
  // understood and that a switch refuses a value. All exit with 1, where orvexq uses 2 for a bad
  // command line.
  const std::pair<std::vector<std::string>, std::string> failures[] = {
      {{"--ahdmegkeja"}, "unknown option \"--ahdmegkeja\"\nTry \"tv_grab_orvex --help\".\n"},
      {{"--days", "x"}, "bad --days \"x\" (1 to 366)\nTry \"tv_grab_orvex --help\".\n"},
      {{"--quiet=1"}, "option --quiet takes no value\nTry \"tv_grab_orvex --help\".\n"},
      {{"--config-file", "none.conf"},
       "cannot read the configuration \"none.conf\"; run tv_grab_orvex --configure\n"},
  };
  for (const auto& [args, message] : failures) {
    const TResult failed = Grabber(args);
    EXPECT_EQ(failed.Exit, 1) << message;
    EXPECT_EQ(failed.Out, "");
    EXPECT_EQ(failed.Err, "tv_grab_orvex: " + message);
  }
  // The default configuration file is below $HOME.
  const TResult home =
      Shell("HOME=" + ShellQuoted(Dir_ / "home") + " " + ShellQuoted(TV_GRAB_ORVEX_EXE));
  EXPECT_EQ(home.Exit, 1);
  EXPECT_EQ(home.Err, "tv_grab_orvex: cannot read the configuration \"" + Dir_ / "home" +
                          "/.xmltv/tv_grab_orvex.conf\"; run tv_grab_orvex --configure\n");
}

TEST_F(GuideCliTest, ConfigureAsksAndTakesTheDefaultsAtTheEndOfItsInput) {
  const std::string control = Dir_ / "orvex.ctl";
  // Answers: a control file that is not there, then the default; no to НТВ; the input
  // ends before ТВ-3, which takes its default.
  const TResult asked =
      Grabber({"--configure", "--config-file", "conf/grab.conf"}, "missing.ctl\n\n\nнет\n");
  EXPECT_EQ(asked.Exit, 0) << asked.Err;
  EXPECT_EQ(asked.Out, "");
  // Questions go to standard error, leaving standard output empty. They run on in one line because
  // input from a file is not echoed; the line break after the last one comes from the program when
  // its input ends. The switched-off channel is not asked about.
  EXPECT_EQ(asked.Err, "Control file of the programme store [" + control +
                           "]: " + Dir_ / "missing.ctl" +
                           "(0): не смогли открыть\n"
                           "Control file of the programme store [" +
                           control +
                           "]: "
                           "Include Первый канал (ort.orvex)? [yes]: "
                           "Include НТВ (ntv.orvex)? [yes]: "
                           "Include ТВ-3 (tv-5F3.orvex)? [yes]: \n"
                           "Configuration written to conf/grab.conf\n");
  const std::string written = ReadFile(Dir_ / "conf/grab.conf");
  // "=" marks a chosen channel and "!" a declined one. The control file is stored with its full
  // path, so the configuration also works from another folder.
  EXPECT_EQ(written,
            "# tv_grab_orvex configuration, written by tv_grab_orvex --configure\n"
            "control-file=" +
                control +
                "\n"
                "channel=ort.orvex\nchannel!ntv.orvex\nchannel=tv-5F3.orvex\n");
  // Run again unattended, it keeps what was chosen.
  const TResult again = Grabber({"--configure", "--config-file", "conf/grab.conf", "--quiet"});
  EXPECT_EQ(again.Exit, 0);
  EXPECT_EQ(ReadFile(Dir_ / "conf/grab.conf"), written);
}

TEST_F(GuideCliTest, GrabberExportsTheConfiguredChannels) {
  SpringStore();
  // Comments and blank lines are skipped. Only "ntv" is exported: "ort" is declined, "tv_3" is not
  // mentioned, and "gone", which the control file does not have, is ignored without a message.
  Configuration("# comment\ncontrol-file=" + Dir_ / "orvex.ctl" +
                "\n\nchannel=ntv.orvex\nchannel!ort.orvex\nchannel=gone.orvex\n");
  // faketime sets the grabber's clock, as --now does for orvexq. The moment is read in Berlin's
  // zone, which Shell sets.
  const TResult grabbed = Shell(Faketime("2024-03-30 08:00:00") + ShellQuoted(TV_GRAB_ORVEX_EXE) +
                                " --config-file grab.conf --days 1");
  ExpectOk(grabbed);
  EXPECT_EQ(grabbed.Out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
            "<tv generator-info-name=\"tv_grab_orvex/" ORVEX_VERSION
            "\">\n"
            "  <channel id=\"ntv.orvex\">\n"
            "    <display-name lang=\"ru\">НТВ</display-name>\n"
            "  </channel>\n"
            "  <programme start=\"20240330090000 +0100\" stop=\"20240330190000 +0100\" "
            "channel=\"ntv.orvex\">\n"
            "    <title lang=\"ru\">Сегодня</title>\n"
            "  </programme>\n"
            "  <programme start=\"20240330190000 +0100\" channel=\"ntv.orvex\">\n"
            "    <title lang=\"ru\">Новости дня</title>\n"
            "  </programme>\n"
            "</tv>\n");
  // The list offers every channel that could be chosen, so the declined "ort" and the unmentioned
  // "tv_3" appear too.
  const TResult listed = Grabber({"--list-channels", "--config-file=grab.conf"});
  ExpectOk(listed);
  EXPECT_NE(listed.Out.find("<channel id=\"ort.orvex\">"), std::string::npos);
  EXPECT_NE(listed.Out.find("<channel id=\"tv-5F3.orvex\">"), std::string::npos);
  // An unknown line stops the grabber, and the message gives the file and the line, here the
  // second, in the usual "file:line:" form.
  Configuration("control-file=" + Dir_ / "orvex.ctl" + "\nchannels=all\n");
  const TResult bad = Grabber({"--config-file", "grab.conf"});
  EXPECT_EQ(bad.Exit, 1);
  EXPECT_EQ(bad.Err, "tv_grab_orvex: grab.conf:2: unknown line \"channels=all\"\n");
}

TEST_F(GuideCliTest, GrabberIsQuietWhenAsked) {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The grabber runs on the real clock here, so the damaged file has to be today's to lie within
  // --days 1.
  const TDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  const auto unreadable = core::test_support::WriteUnreadableTopic(Store(), today, "ort");
  Configuration("control-file=" + Dir_ / "orvex.ctl" + "\nchannel=ort.orvex\n");
  const TResult loud = Grabber({"--config-file", "grab.conf", "--days", "1"});
  EXPECT_EQ(loud.Exit, 0);
  EXPECT_NE(loud.Err.find("Невозможно обработать программу"), std::string::npos);
  // --quiet drops the message and nothing else: the exit code and the document are the same as in
  // the run before.
  const TResult quiet = Grabber({"--config-file", "grab.conf", "--days", "1", "--quiet"});
  ExpectOk(quiet);
  EXPECT_EQ(quiet.Out, loud.Out);
}

// tv_validate_grabber calls the grabber with --offset and --days and checks that one
// run of two days is the two runs of one day each, summer time beginning in between.
// It configures the grabber itself, unattended: the control file here is the default.
TEST_F(GuideCliTest, GrabberPassesTheXmltvGrabberValidator) {
  SpringStore();
  // The validator starts the grabber as a child process, which inherits faketime's environment and
  // so sees the same date.
  const TResult validated = Shell(Faketime("2024-03-29 12:00:00") + "tv_validate_grabber " +
                                  ShellQuoted(TV_GRAB_ORVEX_EXE));
  EXPECT_EQ(validated.Exit, 0) << validated.Out << validated.Err;
  EXPECT_NE(validated.Out.find("Grabber validated ok.\n"), std::string::npos) << validated.Out;
  EXPECT_NE(validated.Out.find("validates ok\n"), std::string::npos) << validated.Out;
}

// Tvheadend starts the grabber in a folder of its own: the relative TARGET of the shipped
// example lies beside the control file. A configuration written with the former ids still
// names its channels, and "tz=" gives the schedules' zone.
TEST_F(GuideCliTest, GrabberFindsTheStoreBesideItsControlFile) {
  std::filesystem::create_directories(Dir_ / "tv/store");
  // Written directly, not through Control(), so this control file is UTF-8 with plain line feeds;
  // the programs have to read both forms.
  WriteFile(Dir_ / "tv/orvex.ctl",
            "TARGET \"store\"\nCHANNEL + \"нтв\" \"НТВ\"\nCHANNEL + \"a_b\" \"АБ\"\n");
  WriteDatedTopic(Dir_ / "tv/store", {2024, 3, 30}, "нтв", {"09:00 Сегодня", "19:00 Новости"});
  WriteDatedTopic(Dir_ / "tv/store", {2024, 3, 30}, "a_b", {"10:00 Б"});
  // "ED F2 E2" are the Windows-1251 codes of "нтв". The present id has an underscore in front,
  // "_-ED-F2-E2.orvex"; the configuration uses the form without it and must still select the
  // channel. "a-5Fb" is "a_b", declined.
  Configuration("control-file=" + Dir_ / "tv/orvex.ctl" +
                "\ntz=Europe/Moscow\nchannel=-ED-F2-E2.orvex\nchannel!a-5Fb.orvex\n");
  const TResult grabbed = Shell(Faketime("2024-03-30 08:00:00") + ShellQuoted(TV_GRAB_ORVEX_EXE) +
                                " --config-file grab.conf --days 1");
  ExpectOk(grabbed);
  EXPECT_NE(grabbed.Out.find("<channel id=\"_-ED-F2-E2.orvex\">"), std::string::npos)
      << grabbed.Out;
  // "tz=" overrides the TZ that Shell sets. The clock time of the schedule is kept and only the
  // offset changes: 09:00 becomes 09:00 +0300, not a time converted from Berlin's.
  EXPECT_NE(grabbed.Out.find("<programme start=\"20240330090000 +0300\" stop=\"20240330190000 "
                             "+0300\" channel=\"_-ED-F2-E2.orvex\">"),
            std::string::npos)
      << grabbed.Out;
  EXPECT_EQ(grabbed.Out.find("a-5Fb"), std::string::npos) << grabbed.Out;

  // A store that is not there is a failure with no output, so that a wrong path is not mistaken
  // for an empty guide.
  WriteFile(Dir_ / "tv/orvex.ctl", "TARGET \"nowhere\"\nCHANNEL + \"ort\" \"ОРТ\"\n");
  const TResult missing = Grabber({"--config-file", "grab.conf"});
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "tv_grab_orvex: no programme store \"" + Dir_ / "tv/nowhere/" +
                             "\" (TARGET of " + Dir_ / "tv/orvex.ctl" + ")\n");
  // Goes back to the fixture's control file, whose store exists, leaving the zone as the only
  // fault.
  Configuration("control-file=" + Dir_ / "orvex.ctl" + "\ntz=Mars/Olympus\nchannel=ort.orvex\n");
  const TResult zone = Grabber({"--config-file", "grab.conf"});
  EXPECT_EQ(zone.Exit, 1);
  EXPECT_EQ(zone.Err, "tv_grab_orvex: unknown time zone \"Mars/Olympus\"\n");
}

// orvexq xmltv --tz: the schedules are Moscow's wherever the machine is.
TEST_F(GuideCliTest, XmltvInTheSchedulesZone) {
  Topic({2024, 3, 30}, {"09:00 Утро", "21:00 Время"});
  const TResult moscow =
      Orvexq({"--now", "2024-03-30 08:00", "xmltv", "--days", "1", "--tz", "Europe/Moscow"});
  ExpectOk(moscow);
  EXPECT_NE(moscow.Out.find("start=\"20240330090000 +0300\" stop=\"20240330210000 +0300\""),
            std::string::npos)
      << moscow.Out;
  // The name has to be checked explicitly, because the C library does not report an unknown zone
  // but quietly falls back to UTC.
  const TResult unknown = Orvexq({"xmltv", "--tz", "Nowhere/City"});
  EXPECT_EQ(unknown.Exit, 2);
  EXPECT_EQ(unknown.Err, "orvexq: unknown time zone \"Nowhere/City\"\n");
}

// Days of 30-odd entries around Berlin's change nights of 2026 and 2027, with entries in
// the repeated and in the skipped hour; tv_validate_grabber started on each side of each
// change finds the runs additive and in order.
TEST_F(GuideCliTest, GrabberPassesTheValidatorAcrossTheChangeNights) {
  // Builds one day's file: two entries for each hour from 6 to 23, which makes 36, followed by the
  // night's entries, whose smaller times belong to the next calendar day. The titles contain "&",
  // "<" and ">" to exercise the escaping.
  const auto day = [](const std::vector<std::string>& night) {
    std::vector<std::string> entries;
    for (int hour = 6; hour <= 23; ++hour) {
      entries.push_back(LeadingZero(hour) + ":00 Передача в " + std::to_string(hour));
      entries.push_back(LeadingZero(hour) + ":35 Новости & погода <" + std::to_string(hour) + ">");
    }
    entries.insert(entries.end(), night.begin(), night.end());
    return entries;
  };
  const std::vector<std::string> plainNight = {"00:30 Ночной эфир", "01:45 Музыка"};
  // At 03:00 the clocks go back to 02:00, so 02:00 and 02:30 each occur twice and the program has
  // to settle on one of them without upsetting the order.
  const std::vector<std::string> autumn = {"00:30 Ночной эфир", "02:00 Повтор", "02:30 Ещё повтор",
                                           "03:00 Музыка"};
  // 02:00 and 02:30 do not exist on this night. Taken with the winter offset, 02:30 would be 03:30
  // summer time, later than the 03:00 entry that follows it; such times must still come out in
  // order.
  const std::vector<std::string> spring = {"00:30 Ночной эфир", "02:00 Пропуск", "02:30 Пропуск 2",
                                           "03:00 Назад", "03:40 Музыка"};
  for (const TDate& change : {TDate{2026, 10, 25}, TDate{2027, 3, 28}}) {
    // Clears the autumn files before the spring ones are written, so that each change is tested on
    // its own eight days.
    std::filesystem::remove_all(Store());
    for (int offset = -3; offset <= 4; ++offset) {
      const TDate date = core::AddDays(change, offset);
      // The hours of the change stand in the file of the day before: 02:00 on 25 October is in the
      // file of the 24th.
      const bool night = offset == -1;
      Topic(date, day(night ? (change.Month == 10 ? autumn : spring) : plainNight));
    }
    // Noon on the day before the change, and noon on the day itself, when the clocks have already
    // been moved.
    for (const int side : {-1, 0}) {
      const TDate today = core::AddDays(change, side);
      char moment[32];
      std::snprintf(moment, sizeof moment, "%04d-%02d-%02d 12:00:00", today.Year, today.Month,
                    today.Day);
      // A new home folder makes the validator configure the grabber afresh, without a
      // configuration kept from the previous round. Removing a folder that does not exist is not
      // an error.
      std::filesystem::remove_all(Dir_ / "home");
      const TResult validated =
          Shell("HOME=" + ShellQuoted(Dir_ / "home") + " " + Faketime(moment) +
                "tv_validate_grabber " + ShellQuoted(TV_GRAB_ORVEX_EXE));
      EXPECT_EQ(validated.Exit, 0) << moment << validated.Out << validated.Err;
      EXPECT_NE(validated.Out.find("Grabber validated ok.\n"), std::string::npos)
          << moment << validated.Out;
    }
  }
}

}  // namespace
}  // namespace orvex::viewer::cli
