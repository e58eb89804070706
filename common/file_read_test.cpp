/*
 * Checks whole-file reading on real files in a scratch folder: the bytes come unchanged, the size
 * limit holds to the byte, and the buffer never keeps old content.
 */
#include "common/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/testing/testutil.h"

namespace orvex {
namespace {

using testutil::ScratchDir;
using testutil::WriteFile;

TEST(ReadWholeFileTest, GivesEveryByte) {
  ScratchDir dir("file_read");
  // The length 6 is given because the text holds a NUL, where a plain literal would end.
  std::string content("a\r\n\x1A\0b", 6);
  content += std::string(200000, '\xFF');  // more than one read
  ASSERT_TRUE(WriteFile(dir / "f", content));
  std::string bytes = "old";
  ASSERT_EQ(ReadWholeFile(dir / "f", bytes), ReadResult::Read);
  EXPECT_EQ(bytes, content);
  ASSERT_TRUE(WriteFile(dir / "empty", ""));
  // `bytes` still holds the 200006 bytes of the first read, so an empty file must clear it.
  ASSERT_EQ(ReadWholeFile(dir / "empty", bytes), ReadResult::Read);
  EXPECT_EQ(bytes, "");
}

TEST(ReadWholeFileTest, MissingFileAndFolderCannotBeRead) {
  ScratchDir dir("file_read");
  std::filesystem::create_directory(dir.Path() / "folder");
  for (const char* name : {"missing", "folder"}) {
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(dir / name, bytes), ReadResult::CannotOpen) << name;
    EXPECT_EQ(bytes, "") << name;
  }
}

// A file far beyond any of ours is there, but not read into memory.
TEST(ReadWholeFileTest, FileOverTheLimitFailsToReadAndGivesNothing) {
  ScratchDir dir("file_read");
  ASSERT_TRUE(WriteFile(dir / "at", std::string(kWholeFileLimit, 'x')));
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "at", bytes), ReadResult::Read);
  EXPECT_EQ(bytes.size(), kWholeFileLimit);
  ASSERT_TRUE(WriteFile(dir / "over", "x"));
  // Grows the one-byte file to just past the limit without building its content in memory.
  std::filesystem::resize_file(dir.Path() / "over", kWholeFileLimit + 1);
  EXPECT_EQ(ReadWholeFile(dir / "over", bytes), ReadResult::ReadFailed);
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace orvex
