#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvex
