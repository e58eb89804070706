#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "common/platform.h"
#include "common/platform_file.h"

namespace orvex::platform {
namespace {

// A named pipe is no plain file; opening it must not wait for a writer that never comes.
TEST(ReadOnlyFilePosix, NamedPipeIsUnopenableAndDoesNotBlock) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("platform_file_fifo_" + std::to_string(ProcessId()));
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  OpenResult result = OpenResult::Opened;
  EXPECT_EQ(ReadOnlyFile::Open(path, AccessPattern::Sequential, result), nullptr);
  EXPECT_EQ(result, OpenResult::Unopenable);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace orvex::platform
