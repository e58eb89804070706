/*
 * Writes control files into scratch folders, reads them with ReadControlFile and checks the
 * error's line and message, or the target folder and channel list, along with what the settings
 * file then holds. Load makes the usual trip: it writes the lines as orvex.ctl, opens orvexv.ini
 * beside it and returns error and control together. The ini stays in the folder, so a second Load
 * there acts as a later start. Ids, titles and messages come back in 1251, so comparisons with
 * Cyrillic literals go through U or W.
 */
#include "viewer/core/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.h"
#include "common/testing/testutil.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

// A control file of these lines (UTF-8 here, 866 on disk), CR LF after each.
std::string ControlText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Cp866(line) + "\r\n";
  return text;
}

struct TLoad {
  std::optional<TControlError> Error;
  TControl Control;
};

TLoad Load(const ScratchDir& dir, const std::vector<std::string>& lines) {
  WriteFile(dir / "orvex.ctl", ControlText(lines));
  TSettingsFile settings(dir / "orvexv.ini");
  TLoad load;
  load.Error = ReadControlFile(dir / "orvex.ctl", settings, load.Control);
  return load;
}

TEST(ControlFile, FirstErrorGivesItsMessageAndLine) {
  struct Case {
    std::vector<std::string> Lines;
    // Counted from 1, comments and empty lines included. What can be judged only at the end of the
    // file, a missing target or no enabled channel, is reported at the last line.
    int Line;
    const char* Message;
  };
  const std::string target = "TARGET \"/tv\"";
  const std::string ort = "CHANNEL + \"ort\" \"ОРТ\"";
  // DIVIDER knows only the enabled channels above it and compares ids with case, so "ort" before
  // its CHANNEL line or after a disabled one is unknown, as is "ORT". The watch sign may follow
  // only a third string: a + straight after the second is taken for the start of the third and
  // fails for want of a quote.
  const Case cases[] = {
      {{"; only comments", "", "   ;"}, 3, "ни одного разрешенного канала не обнаружено"},
      {{target, "CHANNEL - \"ort\" \"ОРТ\"", "CHANNEL - \"ntv\" \"НТВ\""},
       3,
       "ни одного разрешенного канала не обнаружено"},
      {{target, "CHANNEL - \"ort\" \"ОРТ\"", "DIVIDER \"ort\"", ort},
       3,
       "неизвестный канал \"ort\""},
      {{target, "DIVIDER \"ort\"", ort}, 2, "неизвестный канал \"ort\""},
      {{ort, "DIVIDER \"ORT\""}, 2, "неизвестный канал \"ORT\""},
      {{ort, ";"}, 2, "Target не был указан"},
      {{"TARGET \"\"", ort}, 2, "Target не был указан"},
      {{target, "CHANNEL"}, 2, "неправильный синтакс ключа CHANNEL"},
      {{target, "CHANNEL   "}, 2, "неправильный синтакс ключа CHANNEL"},
      {{target, "CHANNEL x \"ort\" \"ОРТ\""}, 2, "ожидали +/-"},
      {{target, "CHANNEL +\"ort\" \"ОРТ\""}, 2, "ожидали \""},
      {{target, "CHANNEL + \"ort\" \"ОРТ\" +"}, 2, "ожидали \""},
      {{target, "CHANNEL + \"ort\" \"ОРТ\"x"}, 2, "пробел или вторая \" ожидался"},
      {{target, "CHANNEL + \"ort\" \"ОРТ"}, 2, "незакрытый строковой токен (\" ожидался)"},
      {{target, "CHANNEL + \"ort\" \"ОРТ\" \"Первый\" x"}, 2, "ожидали +/-"},
      {{target, "CHANNEL +"}, 2, "ожидался строковой токен"},
      {{target, "CHANNEL + \"ort\""}, 2, "ожидался строковой токен"},
      {{"TARGET c:\\tv", ort}, 1, "ожидали \""},
      {{"TARGET", ort}, 1, "ожидался строковой токен"},
      {{target, "DIVIDER"}, 2, "ожидался строковой токен"},
  };
  ScratchDir dir("control_errors");
  for (const Case& c : cases) {
    const TLoad load = Load(dir, c.Lines);
    ASSERT_TRUE(load.Error.has_value()) << c.Lines.back();
    EXPECT_EQ(load.Error->Line, c.Line) << c.Lines.back();
    EXPECT_EQ(U(load.Error->Message), c.Message) << c.Lines.back();
  }
}

TEST(ControlFile, ErrorTextIsPathLineAndMessage) {
  ScratchDir dir("control_text");
  TSettingsFile settings(dir / "orvexv.ini");
  TControl control;
  // Nothing has been read when the open fails, so the line is 0; the path appears in the text just
  // as it was passed.
  const auto missing = ReadControlFile("nowhere/orvex.ctl", settings, control);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(U(missing->Text()), "nowhere/orvex.ctl(0): не смогли открыть");
  WriteFile(dir / "orvex.ctl", ControlText({"", "", "CHANNEL ?"}));
  const auto bad = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_TRUE(bad.has_value());
  // The / binds tighter than +, so the suffix is added to the finished path.
  EXPECT_EQ(U(bad->Text()), dir / "orvex.ctl" + "(3): ожидали +/-");
}

TEST(ControlFile, ReadsTheChannelListTheViewerWay) {
  ScratchDir dir("control_good");
  // Three channels come out of these thirteen lines. Keywords match in any case, but CHANNEL+ and
  // CHANNEL with a tab are passed over like WHATEVER. A disabled channel is dropped before its
  // strings are parsed, so the words after "old" raise no error, and neither do those after the
  // DIVIDER id.
  const TLoad load = Load(dir, {
                                   "; store",
                                   "BASE \"jam:/fido/tv\"",
                                   "target \"" + testutil::NativePath("/srv/tv") + "\"",
                                   "VALID \"*\"",
                                   "MULTIPLE \"*\"",
                                   "CHANNEL - \"old\" not a string at all",
                                   "CHANNEL + \"ort\" \"ОРТ\"",
                                   "CHANNEL+ \"x\" \"never read\"",
                                   "CHANNEL\t+ \"y\" \"nor this\"",
                                   "Channel + \"ntv\" \"НТВ\" \"НТВ \"\"Москва\"\"\" +",
                                   "CHANNEL + \"ort\" \"ОРТ again\" \"\" -",
                                   "DIVIDER \"ort\" trailing words",
                                   "WHATEVER the line says",
                               });
  ASSERT_FALSE(load.Error.has_value()) << U(load.Error->Text());
  EXPECT_EQ(load.Control.TargetDir, testutil::NativePath("/srv/tv/"));
  const auto& list = load.Control.ChannelList;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Id, "ort");
  // With no third string the second one is the title, and with no sign at the end the channel
  // starts unwatched.
  EXPECT_EQ(U(list[0].Title), "ОРТ");
  EXPECT_FALSE(list[0].Watched);
  EXPECT_TRUE(list[0].Divider);
  // The third string wins over the second as the title, and a doubled quote inside it stands for
  // one.
  EXPECT_EQ(U(list[1].Title), "НТВ \"Москва\"");
  EXPECT_TRUE(list[1].Watched);
  EXPECT_FALSE(list[1].Divider);
  // Repeated ids and empty names are accepted; only the first gets the divider.
  EXPECT_EQ(list[2].Id, "ort");
  EXPECT_EQ(list[2].Title, "");
  EXPECT_FALSE(list[2].Divider);
}

TEST(ControlFile, TargetKeepsAnEndingSeparatorAndALaterLineWins) {
  ScratchDir dir("control_target");
  // The second TARGET replaces the first, its trailing x is ignored, and the separator it already
  // ends with is not doubled.
  const TLoad load =
      Load(dir, {"TARGET \"/first\"", "Target \"" + testutil::NativePath("/srv/tv/") + "\" x",
                 "CHANNEL + \"ort\" \"ОРТ\""});
  ASSERT_FALSE(load.Error.has_value());
  EXPECT_EQ(load.Control.TargetDir, testutil::NativePath("/srv/tv/"));
}

TEST(ControlFile, WatchFlagsAreStoredAtFirstStartAndWinLater) {
  ScratchDir dir("control_watches");
  const std::vector<std::string> lines = {
      "TARGET \"/tv\"", "CHANNEL + \"ort\" \"ОРТ\" \"Первый\" +", "CHANNEL + \"ntv\" \"НТВ\""};
  // With no ini yet, the load takes the flags from the CHANNEL lines and stores one for each
  // channel: ort has a + and gets 1, ntv has no sign and gets 0.
  ASSERT_FALSE(Load(dir, lines).Error.has_value());
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"), "[Watches]\r\nort=1\r\nntv=0\r\n");

  // Both flags are turned round and the names change case, so the later load must find them
  // whatever their case and prefer them to the control file.
  WriteFile(dir / "orvexv.ini", "[watches]\r\nORT=0\r\nNtv=1\r\n");
  const TLoad later = Load(dir, lines);
  ASSERT_FALSE(later.Error.has_value());
  EXPECT_FALSE(later.Control.ChannelList[0].Watched);
  EXPECT_TRUE(later.Control.ChannelList[1].Watched);
  EXPECT_EQ(U(later.Control.ChannelList[0].Title), "Первый");
}

TEST(ControlFile, AnIdWithOuterSpacesKeepsOneWatchLine) {
  ScratchDir dir("control_spaced_id");
  const std::vector<std::string> lines = {"TARGET \"/tv\"", "CHANNEL + \" ort \" \"ОРТ\" \"\" +"};
  // If the spaces kept the stored key from being found again, each start would add another line;
  // three starts must leave one.
  for (int start = 0; start < 3; ++start) ASSERT_FALSE(Load(dir, lines).Error.has_value());
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"), "[Watches]\r\nort=1\r\n");

  TLoad load = Load(dir, lines);
  ASSERT_EQ(load.Control.ChannelList[0].Id, " ort ");
  TSettingsFile settings(dir / "orvexv.ini");
  SetWatched(load.Control.ChannelList[0], false, settings);
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"), "[Watches]\r\nort=0\r\n");
  EXPECT_FALSE(Load(dir, lines).Control.ChannelList[0].Watched);
}

TEST(ControlFile, ReadOnlySettingsFailTheFirstChannelLine) {
  ScratchDir dir("control_readonly");
  // The file must exist to be made read-only. Being empty, it has no flag for ort, so the load has
  // to write one, and the failure is reported at the CHANNEL line.
  WriteFile(dir / "orvexv.ini", "");
  std::filesystem::permissions(dir / "orvexv.ini", std::filesystem::perms::owner_read);
  const TLoad load = Load(dir, {"TARGET \"/tv\"", "", "CHANNEL + \"ort\" \"ОРТ\""});
  ASSERT_TRUE(load.Error.has_value());
  EXPECT_EQ(load.Error->Line, 3);
  EXPECT_EQ(U(load.Error->Message), "не смогли отпарсить");
}

TEST(ControlFile, LeavingTheSettingsAloneWritesNothing) {
  ScratchDir dir("control_leave");
  WriteFile(dir / "orvex.ctl", ControlText({"TARGET \"/tv\"", "CHANNEL + \"ort\" \"ОРТ\" \"\" +"}));
  TSettingsFile settings(dir / "orvexv.ini");
  TControl control;
  // Leave still takes the flag from the CHANNEL line but does not store it, so no ini appears.
  ASSERT_FALSE(
      ReadControlFile(dir / "orvex.ctl", settings, control, TWatchWriteBack::Leave).has_value());
  EXPECT_TRUE(control.ChannelList[0].Watched);
  EXPECT_FALSE(std::filesystem::exists(dir / "orvexv.ini"));
}

// The lone CR matters: text after a TARGET string is ignored, so if CR did not end the line,
// "/wrong" would remain the target. The literal is split after \x1A because a hex escape takes in
// every hex digit that follows, and the C of CHANNEL is one.
TEST(ControlFile, LinesEndAtCrLfCrOrLfAndCtrlZ) {
  ScratchDir dir("control_lines");
  // Ctrl-Z hides the rest.
  WriteFile(dir / "orvex.ctl",
            "; note\nTARGET \"/wrong\"\rTARGET \"/tv\"\nCHANNEL + \"ort\" \"x\"\r\n"
            "\x1A"
            "CHANNEL + \"late\" \"y\"\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  TControl control;
  const auto error = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_FALSE(error.has_value()) << U(error->Text());
  EXPECT_EQ(control.TargetDir, AddBackslash("/tv"));
  ASSERT_EQ(control.ChannelList.size(), 1u);
  EXPECT_EQ(control.ChannelList[0].Id, "ort");

  // A file written on Linux: each LF is a line of its own.
  WriteFile(dir / "orvex.ctl", "TARGET \"/tv\"\nCHANNEL + \"ort\" \"x\"\n\nDIVIDER \"none\"\n");
  const auto lf = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_TRUE(lf.has_value());
  EXPECT_EQ(lf->Line, 4);
  EXPECT_EQ(U(lf->Message), "неизвестный канал \"none\"");
}

TEST(ControlFile, AUtf8FileIsReadAs1251WithItsFoldersAsWritten) {
  ScratchDir dir("control_utf8");
  TSettingsFile settings(dir / "orvexv.ini");
  WriteFile(dir / "orvex.ctl", "TARGET \"/srv/Телегид\"\nCHANNEL + \"нтв\" \"НТВ\" \"НТВ — №1\"\n");
  TControl control;
  const auto error = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_FALSE(error.has_value()) << U(error->Text());
  // The folder is kept in the system's file-name form, whereas the id and title become 1251, which
  // has both the dash and the number sign used here.
  EXPECT_EQ(control.TargetDir, AddBackslash(platform::FileNameFromUtf8("/srv/Телегид")));
  ASSERT_EQ(control.ChannelList.size(), 1u);
  EXPECT_EQ(control.ChannelList[0].Id, W("нтв"));
  EXPECT_EQ(control.ChannelList[0].Title, W("НТВ — №1"));

  // A character that 1251 lacks is its line's error.
  WriteFile(dir / "orvex.ctl", "TARGET \"/tv\"\nCHANNEL + \"ort\" \"ОРТ Ө\"\n");
  const auto lacking = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_TRUE(lacking.has_value());
  EXPECT_EQ(lacking->Line, 2);
  EXPECT_EQ(U(lacking->Message), "символ вне кодовой страницы 1251");

  // An 866 file whose bytes happen to decode ("тел") reads as 866, its folder too.
  WriteFile(dir / "orvex.ctl", Cp866("TARGET \"/srv/тел\"\r\nCHANNEL + \"тел\" \"тел\"\r\n"));
  // In 866 "тел" is E2 A5 AB, which is also one valid three-byte UTF-8 character, so a check for
  // valid UTF-8 alone would misread this file.
  ASSERT_FALSE(ReadControlFile(dir / "orvex.ctl", settings, control).has_value());
  EXPECT_EQ(control.ChannelList[0].Id, W("тел"));
  EXPECT_EQ(control.TargetDir, AddBackslash(platform::FileNameFromUtf8("/srv/тел")));
}

TEST(ControlFile, ALineIsReadAsItsFirst255Characters) {
  ScratchDir dir("control_long");
  const std::string longTitle(260, 'x');
  const TLoad load = Load(dir, {"TARGET \"/tv\"", "CHANNEL + \"ort\" \"" + longTitle + "\""});
  // The 17 characters up to the title's opening quote, 260 of title and the closing quote make
  // 278. The cut at 255 drops the closing quote, so the string is unclosed.
  ASSERT_TRUE(load.Error.has_value());
  EXPECT_EQ(load.Error->Line, 2);
  EXPECT_EQ(U(load.Error->Message), "незакрытый строковой токен (\" ожидался)");

  // Characters, not bytes, in a UTF-8 file: 200 Cyrillic letters take 400 bytes.
  std::string letters;
  // With 17 characters before them and a quote after, the letters make a line of 218 characters
  // but 418 bytes; a cut at 255 bytes would lose the closing quote.
  for (int i = 0; i < 200; ++i) letters += "Ж";
  WriteFile(dir / "orvex.ctl", "TARGET \"/tv\"\nCHANNEL + \"ort\" \"" + letters + "\"\n");
  TSettingsFile settings(dir / "orvexv.ini");
  TControl control;
  const auto error = ReadControlFile(dir / "orvex.ctl", settings, control);
  ASSERT_FALSE(error.has_value()) << U(error->Text());
  ASSERT_EQ(control.ChannelList.size(), 1u);
  EXPECT_EQ(U(control.ChannelList[0].Title), letters);
}

TEST(ControlFile, PathComesFromTheSettings) {
  ScratchDir dir("control_path");
  WriteFile(dir / "tv.ctl", ControlText({"TARGET \"/tv\"", "CHANNEL + \"ort\" \"ОРТ\""}));
  WriteFile(dir / "orvexv.ini", "[General]\r\norvex.ctl=" + dir / "tv.ctl" + "\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_EQ(ControlFilePath(settings), dir / "tv.ctl");
  TControl control;
  EXPECT_FALSE(ReadControlFile(settings, control).has_value());
  // Without an ini the name falls back to orvex.ctl, with no folder before it.
  EXPECT_EQ(ControlFilePath(TSettingsFile(dir / "absent.ini")), "orvex.ctl");
}

// The settings file is 1251: a Cyrillic control-file path there names the file the
// system knows, and a message shows the path as the settings give it.
TEST(ControlFile, ACyrillicPathFromTheSettingsNamesTheFileOfItsWords) {
  ScratchDir dir("control_path_cyrillic");
  WriteFile(dir / "Телегид.ctl", ControlText({"TARGET \"/tv\"", "CHANNEL + \"ort\" \"ОРТ\""}));
  WriteFile(dir / "orvexv.ini", "[General]\r\norvex.ctl=" + W(dir / "Телегид.ctl") + "\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  TControl control;
  EXPECT_FALSE(ReadControlFile(settings, control).has_value());
  ASSERT_EQ(control.ChannelList.size(), 1u);
  // The u8 literal makes a path from UTF-8 whatever the system's narrow encoding. With the file
  // gone, the next read fails at opening.
  std::filesystem::remove(dir.Path() / u8"Телегид.ctl");
  const std::optional<TControlError> error = ReadControlFile(settings, control);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(U(error->Text()), dir / "Телегид.ctl" + "(0): не смогли открыть");
}

TEST(ControlFile, AFolderCannotBeOpenedAndAFailedReadFailsToParse) {
  ScratchDir dir("control_unreadable");
  std::filesystem::create_directory(dir / "folder.ctl");
  // The file stays unreadable only while this result lives, so it is held to the end of the test.
  const auto unreadable = test_support::MakeUnreadable(dir / "unreadable.ctl");
  struct Case {
    const char* Name;
    int Line;
    const char* Message;
  };
  // A folder fails at opening, before any line, hence 0; the unreadable file opens and fails at
  // its first line, hence 1.
  std::vector<Case> cases = {{"folder.ctl", 0, "не смогли открыть"}};
  // Not every system can make a file whose read fails.
  if (unreadable) cases.push_back({"unreadable.ctl", 1, "не смогли отпарсить"});
  TSettingsFile settings(dir / "orvexv.ini");
  for (const Case& c : cases) {
    TControl control;
    const auto error = ReadControlFile(dir / c.Name, settings, control);
    ASSERT_TRUE(error.has_value()) << c.Name;
    EXPECT_EQ(error->Line, c.Line) << c.Name;
    EXPECT_EQ(U(error->Message), c.Message) << c.Name;
  }
}

}  // namespace
}  // namespace orvex::viewer::core
