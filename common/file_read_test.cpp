#include "common/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/platform.h"

namespace orvex {
namespace {

class ReadWholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_ =
      std::filesystem::absolute("file_read_test." + std::to_string(platform::ProcessId()));
};

TEST_F(ReadWholeFileTest, GivesEveryByte) {
  std::string content("a\r\n\x1A\0b", 6);
  content += std::string(200000, '\xFF');  // more than one read
  std::ofstream(Path("f"), std::ios::binary) << content;
  std::string bytes = "old";
  ASSERT_EQ(ReadWholeFile(Path("f"), bytes), ReadResult::Read);
  EXPECT_EQ(bytes, content);
  std::ofstream(Path("empty"), std::ios::binary).close();
  ASSERT_EQ(ReadWholeFile(Path("empty"), bytes), ReadResult::Read);
  EXPECT_EQ(bytes, "");
}

TEST_F(ReadWholeFileTest, MissingFileAndFolderCannotBeRead) {
  std::filesystem::create_directory(dir_ / "folder");
  for (const char* name : {"missing", "folder"}) {
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(Path(name), bytes), ReadResult::CannotOpen) << name;
    EXPECT_EQ(bytes, "") << name;
  }
}

}  // namespace
}  // namespace orvex
