/*
 * Exercises the platform layer through real files: creating, flushing, publishing, renaming,
 * listing, timing and locking them, and turning code page names into UTF-8 ones. The fixture gives
 * its tests a scratch folder, and they build their paths under it. Many tests make one call
 * succeed, repeat it where it must be refused, and then read the files back, so that a refusal
 * which still changed something is caught. The expected answers separate a target that exists from
 * other failures, since callers get these as different results.
 */
#include "common/platform.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/path.h"
#include "common/platform_file.h"
#include "common/testing/testutil.h"

namespace orvex {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  return AddBackslash(dir) + name;
}

using testutil::ReadFile;

class PlatformTest : public ::testing::Test {
 protected:
  testutil::ScratchDir dir_{"platform"};
  // Members are initialised in the order they are declared, so dir_ must stay above root_, which
  // reads it.
  std::string root_ = dir_.Str();
};

TEST_F(PlatformTest, ForceDirectoriesCreatesEveryLevelAndExistsSeesDirectories) {
  const std::string deep = Join(Join(root_, "a"), "b");
  EXPECT_FALSE(FileExists(deep));
  // The trailing separator must not count as one more, empty level.
  EXPECT_TRUE(ForceDirectories(AddBackslash(deep)));
  EXPECT_TRUE(FileExists(deep));
  EXPECT_TRUE(FileExists(Join(root_, "a")));
  EXPECT_TRUE(ForceDirectories(deep));  // again: nothing to do, still true
  EXPECT_FALSE(FileExists(""));
}

TEST_F(PlatformTest, CreateNewFileNeverReplaces) {
  const std::string path = Join(root_, "f.txt");
  EXPECT_EQ(platform::CreateNewFile(path, "one\r\n"), platform::CreateResult::Created);
  EXPECT_EQ(platform::CreateNewFile(path, "two"), platform::CreateResult::Exists);
  EXPECT_EQ(ReadFile(path), "one\r\n");
  // A missing parent folder stops the open itself, so the answer is Failed. WriteFailed is for a
  // file that was made but could not be completed.
  EXPECT_EQ(platform::CreateNewFile(Join(Join(root_, "none"), "f"), "x"),
            platform::CreateResult::Failed);
}

TEST_F(PlatformTest, FlushFilesTellsEachFile) {
  const std::string one = Join(root_, "one"), two = Join(root_, "two");
  EXPECT_EQ(platform::CreateNewFileUnflushed(one, "1"), platform::CreateResult::Created);
  EXPECT_EQ(platform::CreateNewFileUnflushed(two, "22"), platform::CreateResult::Created);
  EXPECT_EQ(platform::CreateNewFileUnflushed(one, "x"), platform::CreateResult::Exists);
  // Answers stand in the order of the paths, and the missing file in the middle must not keep the
  // one after it from being flushed.
  EXPECT_EQ(platform::FlushFiles({one, Join(root_, "none"), two}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ReadFile(one), "1");
  EXPECT_EQ(ReadFile(two), "22");
  // A batch big enough to be flushed by several threads: each answer in its place.
  std::vector<std::string> many;
  std::vector<bool> expected;
  for (int i = 0; i < 100; ++i) {
    many.push_back(Join(root_, "many" + std::to_string(i)));
    // Every seventh file is left out, beginning with number 3: 3, 10, 17 and so on up to 94, which
    // makes 14 missing files among 100. The gaps are spread over the batch, so an answer stored in
    // a wrong place shows up as a mismatch.
    expected.push_back(i % 7 != 3);
    if (expected.back()) {
      EXPECT_EQ(platform::CreateNewFileUnflushed(many.back(), "m"),
                platform::CreateResult::Created);
    }
  }
  EXPECT_EQ(platform::FlushFiles(many), expected);
}

TEST_F(PlatformTest, PublishFileNeverReplaces) {
  const std::string tmp1 = Join(root_, "t1"), tmp2 = Join(root_, "t2"),
                    final = Join(root_, "05.ort");
  ASSERT_EQ(platform::CreateNewFile(tmp1, "first"), platform::CreateResult::Created);
  ASSERT_EQ(platform::CreateNewFile(tmp2, "second"), platform::CreateResult::Created);
  EXPECT_EQ(platform::PublishFile(tmp1, final), platform::PublishResult::Published);
  EXPECT_FALSE(FileExists(tmp1));
  // A refused publish must leave both sides alone: the source stays for the caller to deal with,
  // and the target keeps its first content.
  EXPECT_EQ(platform::PublishFile(tmp2, final), platform::PublishResult::Exists);
  EXPECT_TRUE(FileExists(tmp2));
  EXPECT_EQ(ReadFile(final), "first");
  EXPECT_EQ(platform::PublishFile(Join(root_, "missing"), Join(root_, "x")),
            platform::PublishResult::Failed);
}

TEST_F(PlatformTest, CreateNewFileSetsTheModificationTime) {
  const std::string path = Join(root_, "05.ort");
  const std::int64_t when = 1780000000;  // in 2026
  ASSERT_EQ(platform::CreateNewFile(path, "text", when), platform::CreateResult::Created);
  EXPECT_EQ(platform::ModificationTime(path), when);
  EXPECT_EQ(ReadFile(path), "text");
  // The change time is the write's, whatever modification time was set.
  EXPECT_EQ(platform::ListFiles(root_), std::vector<std::string>{"05.ort"});
  EXPECT_GT(platform::ChangeTime(path), when + 24 * 60 * 60);
  EXPECT_EQ(platform::ModificationTime(Join(root_, "missing")), std::nullopt);
  platform::CreateDir(Join(root_, "a"));
  EXPECT_EQ(platform::ModificationTime(Join(root_, "a")), std::nullopt);  // not a plain file
  // The same in one look: a file with its time, a folder without, nothing.
  EXPECT_TRUE(platform::StatusOf(path).Exists);
  EXPECT_EQ(platform::StatusOf(path).Modified, when);
  // For a folder and for a missing path Modified is empty alike; only Exists tells the two apart.
  EXPECT_TRUE(platform::StatusOf(Join(root_, "a")).Exists);
  EXPECT_EQ(platform::StatusOf(Join(root_, "a")).Modified, std::nullopt);
  EXPECT_FALSE(platform::StatusOf(Join(root_, "missing")).Exists);
}

TEST_F(PlatformTest, RenameOverReplacesInOneStepTimeAndAll) {
  const std::string from = Join(root_, "t1"), to = Join(root_, "05.ort");
  // The two files get different times, so the time found after the rename shows that it travelled
  // with the new file and was neither kept from the old one nor set to the present.
  ASSERT_EQ(platform::CreateNewFile(to, "old", 1000000000), platform::CreateResult::Created);
  ASSERT_EQ(platform::CreateNewFile(from, "new", 1100000000), platform::CreateResult::Created);
  EXPECT_TRUE(platform::RenameOver(from, to));
  EXPECT_FALSE(FileExists(from));
  EXPECT_EQ(ReadFile(to), "new");
  EXPECT_EQ(platform::ModificationTime(to), 1100000000);
  // A failed rename must not cost the target: it is read again below and still holds the new
  // content.
  EXPECT_FALSE(platform::RenameOver(from, to));  // nothing left to move
  EXPECT_EQ(ReadFile(to), "new");
  EXPECT_TRUE(platform::SyncDirectory(root_));
}

TEST_F(PlatformTest, ListFilesGivesPlainFilesAndChangeTimesTheirLastChange) {
  platform::CreateDir(Join(root_, "a"));
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  // The modification time is set to 2001, far outside the window checked below. A ChangeTime that
  // returned the modification time by mistake would fail the lower bound.
  ASSERT_EQ(platform::CreateNewFile(Join(root_, "f"), "", 1000000000),
            platform::CreateResult::Created);
  EXPECT_EQ(platform::ListFiles(root_), std::vector<std::string>{"f"});
  const auto changed = platform::ChangeTime(Join(root_, "f"));
  ASSERT_TRUE(changed);
  EXPECT_GE(*changed, before - 5);  // file systems round their times
  EXPECT_LT(*changed, before + 3600);
  EXPECT_EQ(platform::ChangeTime(Join(root_, "missing")), std::nullopt);
}

// One holder at a time, also within one process: a lock belongs to its open file.
TEST_F(PlatformTest, FileLockHasOneHolderAndMakesItsFile) {
  const std::string path = Join(root_, ".lock");
  platform::FileLock first, second;
  EXPECT_EQ(first.Take(path, 0), platform::FileLock::Result::Locked);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(second.Take(path, 0), platform::FileLock::Result::Busy);
  // A wait of 0 makes a single attempt, while a positive wait retries until its deadline. On Win32
  // the retries come about 100 ms apart, so with 250 ms the attempts fall near 0, 100, 200 and
  // 300, and the last one gives up with Busy.
  EXPECT_EQ(second.Take(path, 250), platform::FileLock::Result::Busy);
  first.Release();
  EXPECT_EQ(second.Take(path, 0), platform::FileLock::Result::Locked);
  // Busy means that another holder has the lock. Here the lock file cannot even be made, because
  // its folder is missing, and waiting would not help.
  EXPECT_EQ(first.Take(Join(Join(root_, "none"), ".lock"), 0), platform::FileLock::Result::Failed);
}

TEST(Platform, ExecutablePathIsFullAndExists) {
  const std::string exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(FileExists(exe));
  // Making the path full again must change nothing, which shows that it was already absolute and
  // in the layer's normal form.
  EXPECT_EQ(platform::FullPath(exe), exe);
  EXPECT_FALSE(ExtractPath(exe).empty());
}

// One name for the extractor's 866 and the viewer's 1251: the viewer finds the file the
// extractor wrote, and each program words the name in its own code page.
TEST(FileName, BothCodePagesMeetInOneName) {
  using platform::FileName;
  using platform::FileNameFromUtf8;
  using platform::FileNameText;
  // The same byte means different letters in the two pages: E2 is the second letter of the
  // extension in 866 and the third in 1251. Comparing raw bytes would therefore never match the
  // names.
  const std::string from866 = FileName("25.\xAD\xE2\xA2", CodePage::Cp866);    // "25.нтв"
  const std::string from1251 = FileName("25.\xED\xF2\xE2", CodePage::Cp1251);  // "25.нтв"
  EXPECT_EQ(from866, from1251);
  EXPECT_EQ(from866, "25.нтв");  // UTF-8 on every system, whatever the locale
  EXPECT_EQ(FileNameFromUtf8("25.нтв"), from866);
  EXPECT_EQ(FileName("25.ort", CodePage::Cp866), "25.ort");
  EXPECT_EQ(FileNameText(from866, CodePage::Cp866), "25.\xAD\xE2\xA2");
  EXPECT_EQ(FileNameText(from866, CodePage::Cp1251), "25.\xED\xF2\xE2");
}

// Every call of the layer takes the UTF-8 name to the same Unicode name, whatever the
// system's ANSI code page: the standard library's own Unicode path finds what it made.
TEST(FileName, TheLayerNamesACyrillicFileByItsUnicodeName) {
  testutil::ScratchDir dir("platform_unicode");
  const std::string folder = dir / "Телегид";
  const std::string name = AddBackslash(folder) + "25.нтв";
  ASSERT_TRUE(platform::CreateDir(folder));
  EXPECT_TRUE(platform::IsDirectory(folder));
  ASSERT_EQ(platform::CreateNewFile(name, "x", 1688300000), platform::CreateResult::Created);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / u8"Телегид" / u8"25.нтв"));
  EXPECT_TRUE(platform::Exists(name));
  EXPECT_EQ(platform::ModificationTime(name), 1688300000);
  EXPECT_EQ(platform::ListFiles(folder), std::vector<std::string>{"25.нтв"});
  // The path is already absolute, so the trip through the system's own encoding and back must
  // return the same UTF-8 bytes.
  EXPECT_EQ(platform::FullPath(name), name);
  std::string bytes;
  EXPECT_EQ(platform::ReadPlainFile(name, 10, bytes), platform::WholeFileResult::Read);
  EXPECT_EQ(bytes, "x");
  // The file goes to a second name and back. Publishing frees the first name, so RenameOver is
  // also seen to work where there is no target to replace. The change time and the removal after
  // it need the file back under its first name.
  const std::string moved = AddBackslash(folder) + "26.нтв";
  EXPECT_EQ(platform::PublishFile(name, moved), platform::PublishResult::Published);
  EXPECT_TRUE(platform::RenameOver(moved, name));
  EXPECT_TRUE(platform::ChangeTime(name).has_value());
  EXPECT_TRUE(platform::RemoveFile(name));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / u8"Телегид" / u8"25.нтв"));
}

}  // namespace
}  // namespace orvex
