/*
 * Exercises the settings file through real files in a scratch folder: a test lays down raw bytes,
 * reads or writes through TSettingsFile, then compares the returned values or the bytes on disk.
 * Reads are checked against defaults chosen so that a rejected value can be told from a parsed
 * one. Writes are checked byte for byte, which pins line ends, spelling of names and placement.
 * The action tests open a TSettingsAction on the same object, whose calls then go to the action's
 * copy until the outer one commits. The last tests cover refusals, where the old contents must
 * survive.
 */
#include "viewer/core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.h"
#include "common/testing/testutil.h"
#include "viewer/core/codepage.h"

namespace orvex::viewer::core {
namespace {

using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

TEST(SettingsFile, IntegersReadByTheProfileRules) {
  ScratchDir dir("settings_int");
  struct Case {
    const char* Stored;
    std::int32_t Expected;
  };
  // 137 is the default passed below, so it marks text that was refused. Decimal is held to the
  // signed range, so 2147483648 is refused, while hexadecimal may fill all 32 bits and wraps:
  // $FFFFFFFF gives -1. Leading zeros do not count towards the limit, so 0X00000000000000FF is
  // still 255. A sign may stand before "$", and blanks inside the quotes are skipped as well.
  const Case cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"  42  ", 42},
      {"-17", -17},
      {"+5", 5},
      {"\"12\"", 12},
      {"abc", 137},
      {"", 137},
      {"0x", 137},
      {"0x1G", 137},
      {"12a", 137},
      {"2147483648", 137},
      {"99999999999", 137},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483649", 137},
      {"-0", 0},
      {"0x000000001", 1},
      {"$000000001", 1},
      {"0X00000000000000FF", 255},
      {"-$0000000010", -16},
      {"$FFFFFFFF", -1},
      {"0x7FFFFFFF", 2147483647},
      {"0x100000000", 137},
      {"$0100000000", 137},
      {"00000000002147483647", 2147483647},
      {"\" -7\"", -7},
  };
  for (const Case& c : cases) {
    // The stored text goes in raw, so its blanks and quotes reach the parser as a hand edit would
    // leave them.
    WriteFile(dir / "orvexv.ini", std::string("[General]\r\nTop=") + c.Stored + "\r\n");
    TSettingsFile settings(dir / "orvexv.ini");
    EXPECT_EQ(settings.ReadInteger("General", "Top", 137), c.Expected) << c.Stored;
  }
}

TEST(SettingsFile, BooleansAreIntegers) {
  ScratchDir dir("settings_bool");
  WriteFile(dir / "orvexv.ini", "[Watches]\nTwo=2\nMinus=-1\nYes=yes\nZero=0\n");
  TSettingsFile settings(dir / "orvexv.ini");
  // Each default here is the opposite of the stored meaning, so a pass cannot come from the
  // default. "yes" is not an integer, hence it is read with both defaults and must follow each.
  EXPECT_TRUE(settings.ReadBool("Watches", "Two", false));
  EXPECT_TRUE(settings.ReadBool("Watches", "Minus", false));
  EXPECT_FALSE(settings.ReadBool("Watches", "Yes", false));
  EXPECT_TRUE(settings.ReadBool("Watches", "Yes", true));
  EXPECT_FALSE(settings.ReadBool("Watches", "Zero", true));
  EXPECT_TRUE(settings.ReadBool("Watches", "Absent", true));
  EXPECT_TRUE(settings.ReadBool("Nowhere", "Two", true));
}

TEST(SettingsFile, StringsAreTrimmedUnquotedAndCut) {
  ScratchDir dir("settings_string");
  const std::string longValue(1500, 'x');
  // Blanks stand around the brackets, inside them, around the equals sign and after the closing
  // quote. The long value has 1500 characters, over the limit of 1023.
  WriteFile(dir / "orvexv.ini",
            "; a comment\r\n [ general ] \r\n\torvex.ctl =  \"c:\\tv\\orvex.ctl\" \r\n"
            "Quoted='one' \r\nInner=a \"b\" c\r\nLong=" +
                longValue + "\r\n[Other]\r\nInner=other\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_EQ(settings.ReadString("GENERAL", "ORVEX.CTL", "orvex.ctl"), "c:\\tv\\orvex.ctl");
  EXPECT_EQ(settings.ReadString("General", "Quoted", ""), "one");
  // Quotes are dropped only as an enclosing pair; this value starts with a letter, so its inner
  // quotes stay.
  EXPECT_EQ(settings.ReadString("General", "Inner", ""), "a \"b\" c");
  EXPECT_EQ(settings.ReadString("General", "Long", ""), std::string(1023, 'x'));
  EXPECT_EQ(settings.ReadString("Other", "Inner", ""), "other");
  EXPECT_EQ(settings.ReadString("General", "Absent", "def"), "def");
}

TEST(SettingsFile, KeysAndSectionsMatchWithoutCaseInCyrillicToo) {
  ScratchDir dir("settings_case");
  WriteFile(dir / "orvexv.ini", "[watches]\r\n" + core::W("ОРТ") + "=1\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_TRUE(settings.ReadBool("Watches", core::W("орт"), false));
  settings.WriteBool("WATCHES", core::W("Орт"), false);
  // The line keeps its own spelling of the key.
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"), "[watches]\r\n" + core::W("ОРТ") + "=0\r\n");
}

TEST(SettingsFile, OnlyANameInBracketsStartsASection) {
  ScratchDir dir("settings_sections");
  // "[broken" has no closing bracket, so it opens no section and Top=5 still belongs to General.
  // "[x=1" is likewise an ordinary entry whose key is "[x".
  WriteFile(dir / "orvexv.ini", "[General]\r\n[broken\r\nTop=5\r\n[x=1\r\n[Watches]\r\nort=1\r\n");
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_EQ(settings.ReadInteger("General", "Top", 137), 5);
  EXPECT_EQ(settings.ReadString("General", "[x", ""), "1");
  EXPECT_EQ(settings.ReadInteger("broken", "Top", 137), 137);
  EXPECT_TRUE(settings.ReadBool("Watches", "ort", false));
  settings.WriteInteger("General", "Left", 2);
  // Left lands after "[x=1", the last line of General, which shows that writes divide the file
  // into sections just as reads do.
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"),
            "[General]\r\n[broken\r\nTop=5\r\n[x=1\r\nLeft=2\r\n[Watches]\r\nort=1\r\n");
}

// No file exists at the start, so the first write has to create it. Watches comes before General
// because sections are added in the order they are first written.
TEST(SettingsFile, FirstRunCreatesTheFileInTheOrderOfWriting) {
  ScratchDir dir("settings_first");
  TSettingsFile settings(dir / "orvexv.ini");
  settings.WriteBool("Watches", "ort", true);
  settings.WriteBool("Watches", "ntv", false);
  settings.WriteInteger("General", "Top", 137);
  settings.WriteInteger("General", "Left", 191);
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"),
            "[Watches]\r\nort=1\r\nntv=0\r\n[General]\r\nTop=137\r\nLeft=191\r\n");
}

TEST(SettingsFile, WritesReplaceInPlaceAndAddAtTheEndOfTheSection) {
  ScratchDir dir("settings_write");
  WriteFile(dir / "orvexv.ini", "[General]\nTop=1\n; keep me\nLeft=2\n\n[Watches]\nort=1\n");
  TSettingsFile settings(dir / "orvexv.ini");
  settings.WriteInteger("general", "top", -40);
  settings.WriteBool("General", "Informer", false);
  settings.WriteString("Watches", "ntv", "1");
  // Informer goes after the last non-blank line of General, so the blank line still separates the
  // sections. The comment and the spelling "Top" survive, and the bare LF line ends of the input
  // come back as CR LF.
  EXPECT_EQ(ReadFile(dir / "orvexv.ini"),
            "[General]\r\nTop=-40\r\n; keep me\r\nLeft=2\r\nInformer=0\r\n\r\n"
            "[Watches]\r\nort=1\r\nntv=1\r\n");
  // Read again from the file, not from anything kept.
  WriteFile(dir / "orvexv.ini", "[General]\r\nTop=7\r\n");
  EXPECT_EQ(settings.ReadInteger("General", "Top", 0), 7);
}

TEST(SettingsFile, ReadOnlyFileRefusesTheWriteAndStaysWhole) {
  ScratchDir dir("settings_readonly");
  const std::string path = dir / "orvexv.ini";
  WriteFile(path, "[Watches]\r\nort=1\r\n");
  // Only the file loses its write permission. The folder stays writable, so a rename over the file
  // could succeed and the refusal has to come from looking at the file itself.
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  TSettingsFile settings(path);
  try {
    settings.WriteBool("Watches", "ort", false);
    // Without this a write that succeeded would skip the catch block, and the message would go
    // unchecked.
    FAIL() << "the write went through";
  } catch (const TSettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
  }
  EXPECT_EQ(ReadFile(path), "[Watches]\r\nort=1\r\n");
  // Nothing is left beside it either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 1);
}

TEST(SettingsFile, AnActionReadsOnceAndWritesOnceAtItsEnd) {
  ScratchDir dir("settings_action");
  const std::string path = dir / "orvexv.ini";
  WriteFile(path, "[Watches]\nort=1\n");
  TSettingsFile settings(path);
  {
    // The file is read here, with ort=1, and the calls on settings below work on that copy until
    // the scope ends.
    TSettingsAction action(settings);
    settings.WriteBool("Watches", "ntv", false);
    settings.WriteInteger("General", "Top", 137);
    // A hand edit now is not seen by this action, and its writes are not in the file yet.
    WriteFile(path, "[Watches]\nort=0\n");
    EXPECT_TRUE(settings.ReadBool("Watches", "ort", false));
    EXPECT_EQ(settings.ReadInteger("General", "Top", 0), 137);
    {
      TSettingsAction inner(settings);
      settings.WriteInteger("General", "Left", 191);
      inner.Commit();
    }
    // The inner commit has written nothing: the file still holds the hand edit.
    EXPECT_EQ(ReadFile(path), "[Watches]\nort=0\n");
    action.Commit();
  }
  // The commit writes the whole copy, so the hand edit ort=0 is replaced by the ort=1 read at the
  // opening.
  EXPECT_EQ(ReadFile(path), "[Watches]\r\nort=1\r\nntv=0\r\n[General]\r\nTop=137\r\nLeft=191\r\n");
  // The next action reads the file anew.
  WriteFile(path, "[General]\r\nTop=5\r\n");
  {
    // The action needs a name: a temporary would end with its own statement, before the read.
    const TSettingsAction action(settings);
    EXPECT_EQ(settings.ReadInteger("General", "Top", 0), 5);
  }
  // An action that ends without its commit leaves the file as it was.
  {
    TSettingsAction action(settings);
    settings.WriteInteger("General", "Top", 6);
  }
  EXPECT_EQ(ReadFile(path), "[General]\r\nTop=5\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 1);
}

TEST(SettingsFile, AnActionReadsAndWritesAsSingleCallsDo) {
  ScratchDir dir("settings_action_same");
  // A hand-edited file: lines before any section, a second section of the same name, blank
  // lines and comments at a section's end, names in other cases and with blanks.
  const std::string original =
      W("; заметка\nstray=1\n[watches]\r\n ОРТ = 0\n\n;конец\n\n[General]\nTop=5\n"
        "[Watches]\nntv=1\n[Пусто]\n");
  struct TWrite {
    const char* Section;
    const char* Key;
    const char* Value;
  };
  // Between them the writes replace an entry with blanks around its name, reach a key held by the
  // second section of the same name, add keys and a section, and store quotes and a line break.
  // The last one hits the key that an earlier write added, under another case.
  const TWrite writes[] = {{"Watches", "орт", "1"},         {"WATCHES", "ntv", "0"},
                           {"Watches", " нтв ", "1"},       {"General", "Left", "191"},
                           {"general", "top", "-7"},        {"Новая", "Ключ", "\"а b\""},
                           {"Пусто", "x", "line\r\nbreak"}, {"Новая", "КЛЮЧ", "2"}};
  const std::string single = dir / "single.ini";
  const std::string batched = dir / "batched.ini";
  WriteFile(single, original);
  WriteFile(batched, original);
  TSettingsFile one(single);
  TSettingsFile all(batched);
  TSettingsAction action(all);
  for (const TWrite& write : writes) {
    one.WriteString(W(write.Section), W(write.Key), W(write.Value));
    all.WriteString(W(write.Section), W(write.Key), W(write.Value));
    // All the keys are read after each write, not just the one written, so a write that disturbs
    // another entry or is not yet visible inside the action shows at once. "-" stands for an
    // absent key.
    for (const TWrite& read : writes) {
      EXPECT_EQ(all.ReadString(W(read.Section), W(read.Key), "-"),
                one.ReadString(W(read.Section), W(read.Key), "-"))
          << read.Section << "/" << read.Key;
    }
    EXPECT_EQ(all.ReadString("", "stray", "-"), one.ReadString("", "stray", "-"));
  }
  action.Commit();
  // The expected text is whatever the single writes produced; this test fixes only that both ways
  // agree.
  EXPECT_EQ(ReadFile(batched), ReadFile(single));
}

TEST(SettingsFile, AnActionOnAReadOnlyFileRefusesItsFirstWrite) {
  ScratchDir dir("settings_action_readonly");
  const std::string path = dir / "orvexv.ini";
  WriteFile(path, "[Watches]\r\nort=1\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  TSettingsFile settings(path);
  TSettingsAction action(settings);
  // The second round shows that the refusal is repeated, and that a failed first write does not
  // let later ones through.
  for (int write = 0; write < 2; ++write) {
    EXPECT_THROW(settings.WriteBool("Watches", "ort", false), TSettingsWriteError);
  }
  // No write was accepted, so the commit has nothing to store and does not throw.
  action.Commit();
  EXPECT_EQ(ReadFile(path), "[Watches]\r\nort=1\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 1);
}

TEST(SettingsFile, MissingDirectoryRefusesTheWriteWithTheFullPath) {
  // Made full against the current directory; the folder is never created.
  const std::string relative = testutil::NativePath(
      "settings_nodir." + std::to_string(platform::ProcessId()) + "/missing/orvexv.ini");
  TSettingsFile settings(relative);
  EXPECT_EQ(settings.Path(), (std::filesystem::current_path() / relative).string());
  EXPECT_THROW(settings.WriteString("General", "Top", "1"), TSettingsWriteError);
  EXPECT_EQ(settings.ReadString("General", "Top", "none"), "none");
}

TEST(SettingsFile, AFileThatCannotBeReadIsNotWrittenOver) {
  ScratchDir dir("settings_unreadable");
  // A folder stands where the file should be, so it exists but cannot be read as one. Its
  // subfolder keeps it from being empty, and is looked for again at the end.
  std::filesystem::create_directories(dir / "orvexv.ini" + "/inside");
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_EQ(settings.ReadInteger("General", "Top", 137), 137);
  EXPECT_THROW(settings.WriteInteger("General", "Top", 1), TSettingsWriteError);
  EXPECT_TRUE(std::filesystem::exists(dir / "orvexv.ini" + "/inside"));
}

// A file far larger than any settings file is there but unreadable: never replaced by
// one of defaults.
TEST(SettingsFile, AHugeFileIsNotWrittenOver) {
  ScratchDir dir("settings_huge");
  WriteFile(dir / "orvexv.ini", "[General]\r\nTop=5\r\n");
  // Growing the file to 64 MB keeps its text at the front, so a read of the first part alone would
  // find Top=5. The default below shows that the file is refused as a whole.
  std::filesystem::resize_file(dir / "orvexv.ini", 64u << 20);
  TSettingsFile settings(dir / "orvexv.ini");
  EXPECT_EQ(settings.ReadInteger("General", "Top", 137), 137);
  EXPECT_THROW(settings.WriteInteger("General", "Top", 1), TSettingsWriteError);
  EXPECT_EQ(std::filesystem::file_size(dir / "orvexv.ini"), 64u << 20);
}

}  // namespace
}  // namespace orvex::viewer::core
