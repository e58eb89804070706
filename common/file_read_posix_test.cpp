#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/file_read.h"
#include "common/testing/testutil.h"

namespace orvex {
namespace {

// A link to the reading process's own memory opens, and its first read (at address 0)
// fails.
TEST(ReadWholeFilePosix, AFileThatOpensButCannotBeReadFailsToRead) {
  testutil::ScratchDir dir("file_read");
  std::filesystem::create_symlink("/proc/self/mem", dir.Path() / "mem");
  std::string bytes = "old";
  EXPECT_EQ(ReadWholeFile(dir / "mem", bytes), ReadResult::ReadFailed);
  EXPECT_EQ(bytes, "");
}

// Nothing but a plain file is read, and nothing waits for a writer or reads for ever.
TEST(ReadWholeFilePosix, PipesAndDevicesCannotBeOpenedLinksToFilesCan) {
  testutil::ScratchDir dir("file_read");
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  ASSERT_TRUE(testutil::WriteFile(dir / "file", "text"));
  std::filesystem::create_symlink(dir.Path() / "file", dir.Path() / "link");
  std::filesystem::create_symlink(dir.Path() / "fifo", dir.Path() / "fifo-link");
  for (const std::string& name : {dir / "fifo", dir / "fifo-link", std::string("/dev/zero"),
                                  std::string("/dev/null"), std::string("/dev/stdin")}) {
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(name, bytes), ReadResult::CannotOpen) << name;
    EXPECT_EQ(bytes, "") << name;
  }
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "link", bytes), ReadResult::Read);
  EXPECT_EQ(bytes, "text");
}

}  // namespace
}  // namespace orvex
