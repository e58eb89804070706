#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "common/platform_file.h"
#include "common/testing/testutil.h"

namespace orvex::platform {
namespace {

// A named pipe is no plain file; opening it must not wait for a writer that never comes.
TEST(ReadOnlyFilePosix, NamedPipeIsUnopenableAndDoesNotBlock) {
  const testutil::ScratchDir dir("platform_file_fifo");
  const auto path = dir.Path() / "fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  OpenResult result = OpenResult::Opened;
  EXPECT_EQ(ReadOnlyFile::Open(path, AccessPattern::Sequential, result), nullptr);
  EXPECT_EQ(result, OpenResult::Unopenable);
}

}  // namespace
}  // namespace orvex::platform
