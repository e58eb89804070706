#include "common/platform.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path.h"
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
  std::string root_ = dir_.Str();
};

TEST_F(PlatformTest, ForceDirectoriesCreatesEveryLevelAndExistsSeesDirectories) {
  const std::string deep = Join(Join(root_, "a"), "b");
  EXPECT_FALSE(FileExists(deep));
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
  EXPECT_EQ(platform::CreateNewFile(Join(Join(root_, "none"), "f"), "x"),
            platform::CreateResult::Failed);
}

TEST_F(PlatformTest, FlushFilesTellsEachFile) {
  const std::string one = Join(root_, "one"), two = Join(root_, "two");
  EXPECT_EQ(platform::CreateNewFileUnflushed(one, "1"), platform::CreateResult::Created);
  EXPECT_EQ(platform::CreateNewFileUnflushed(two, "22"), platform::CreateResult::Created);
  EXPECT_EQ(platform::CreateNewFileUnflushed(one, "x"), platform::CreateResult::Exists);
  EXPECT_EQ(platform::FlushFiles({one, Join(root_, "none"), two}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ReadFile(one), "1");
  EXPECT_EQ(ReadFile(two), "22");
}

TEST_F(PlatformTest, PublishFileNeverReplaces) {
  const std::string tmp1 = Join(root_, "t1"), tmp2 = Join(root_, "t2"),
                    final = Join(root_, "05.ort");
  ASSERT_EQ(platform::CreateNewFile(tmp1, "first"), platform::CreateResult::Created);
  ASSERT_EQ(platform::CreateNewFile(tmp2, "second"), platform::CreateResult::Created);
  EXPECT_EQ(platform::PublishFile(tmp1, final), platform::PublishResult::Published);
  EXPECT_FALSE(FileExists(tmp1));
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
  const auto files = platform::ListFiles(root_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_GT(files[0].AgeSeconds, 24 * 60 * 60);  // an age from the time set, not the write
  EXPECT_EQ(platform::ModificationTime(Join(root_, "missing")), std::nullopt);
  platform::CreateDir(Join(root_, "a"));
  EXPECT_EQ(platform::ModificationTime(Join(root_, "a")), std::nullopt);  // not a plain file
}

TEST_F(PlatformTest, MoveToNewNameMovesOnceAndNeverReplaces) {
  const std::string from = Join(root_, "05.ort"), to = Join(root_, "t1"), taken = Join(root_, "t2");
  ASSERT_EQ(platform::CreateNewFile(from, "old", 1000000000), platform::CreateResult::Created);
  ASSERT_EQ(platform::CreateNewFile(taken, "other"), platform::CreateResult::Created);
  EXPECT_FALSE(platform::MoveToNewName(from, taken));
  EXPECT_EQ(ReadFile(taken), "other");
  EXPECT_TRUE(platform::MoveToNewName(from, to));
  EXPECT_FALSE(FileExists(from));
  EXPECT_EQ(ReadFile(to), "old");
  EXPECT_EQ(platform::ModificationTime(to), 1000000000);           // the file itself, time and all
  EXPECT_FALSE(platform::MoveToNewName(from, Join(root_, "t3")));  // the second mover fails
  EXPECT_FALSE(FileExists(Join(root_, "t3")));
}

TEST_F(PlatformTest, ListFilesGivesPlainFilesWithAges) {
  platform::CreateDir(Join(root_, "a"));
  ASSERT_EQ(platform::CreateNewFile(Join(root_, "f"), ""), platform::CreateResult::Created);
  const auto files = platform::ListFiles(root_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].Name, "f");
  EXPECT_GE(files[0].AgeSeconds, 0);
  EXPECT_LT(files[0].AgeSeconds, 3600);
}

TEST(Platform, ExecutablePathIsFullAndExists) {
  const std::string exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(FileExists(exe));
  EXPECT_EQ(platform::FullPath(exe), exe);
  EXPECT_FALSE(ExtractPath(exe).empty());
}

// One name for the extractor's 866 and the viewer's 1251: the viewer finds the file the
// extractor wrote, and each program words the name in its own code page.
TEST(FileName, BothCodePagesMeetInOneName) {
  using platform::FileName;
  using platform::FileNameFromUtf8;
  using platform::FileNameText;
  const std::string from866 = FileName("25.\xAD\xE2\xA2", CodePage::Cp866);    // "25.нтв"
  const std::string from1251 = FileName("25.\xED\xF2\xE2", CodePage::Cp1251);  // "25.нтв"
  EXPECT_EQ(from866, from1251);
  EXPECT_EQ(FileNameFromUtf8("25.нтв"), from866);
  EXPECT_EQ(FileName("25.ort", CodePage::Cp866), "25.ort");
  EXPECT_EQ(FileNameText(from866, CodePage::Cp866), "25.\xAD\xE2\xA2");
  EXPECT_EQ(FileNameText(from866, CodePage::Cp1251), "25.\xED\xF2\xE2");
}

}  // namespace
}  // namespace orvex
