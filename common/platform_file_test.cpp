/*
 * Checks the opening and reading rules of ReadOnlyFile that hold on both systems, against real
 * files in a scratch folder. The fixture writes a file, a test opens it and then changes it
 * through its path, and the reads show what the open object still gives. Where a system may or may
 * not offer a map, the tests branch on what Mapped() returns, not on the platform.
 */
#include "common/platform_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/testing/testutil.h"

namespace orvex::platform {
namespace {

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
  // before the path is returned.
  std::filesystem::path Write(const char* name, const std::string& bytes, bool append = false) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
    return path;
  }
  // Cuts the buffer to the count the read reports, so a short read shows up as a shorter string.
  static std::string ReadAt(ReadOnlyFile& file, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    bytes.resize(file.ReadAt(offset, bytes.data(), length));
    return bytes;
  }

  testutil::ScratchDir scratch_{"platform_file"};
  // Initialised from scratch_, so it must stay declared after it.
  const std::filesystem::path dir_ = scratch_.Path();
};

TEST_F(ReadOnlyFileTest, TellsAbsentFromUnopenable) {
  OpenResult result = OpenResult::Opened;
  EXPECT_EQ(ReadOnlyFile::Open(dir_ / "none", AccessPattern::Sequential, result), nullptr);
  EXPECT_EQ(result, OpenResult::Absent);
  EXPECT_EQ(ReadOnlyFile::Open(dir_ / "none" / "x", AccessPattern::Random, result), nullptr);
  EXPECT_EQ(result, OpenResult::Absent);
  std::filesystem::create_directory(dir_ / "folder");
  EXPECT_EQ(ReadOnlyFile::Open(dir_ / "folder", AccessPattern::Sequential, result), nullptr);
  EXPECT_EQ(result, OpenResult::Unopenable);
  EXPECT_NE(ReadOnlyFile::Open(Write("empty", ""), AccessPattern::Sequential, result), nullptr);
  EXPECT_EQ(result, OpenResult::Opened);
}

TEST_F(ReadOnlyFileTest, GivesNoByteBeyondTheSizeTakenAtOpen) {
  const auto path = Write("f", "0123456789");
  OpenResult result;
  auto file = ReadOnlyFile::Open(path, AccessPattern::Sequential, result);
  ASSERT_NE(file, nullptr);
  Write("f", "abcdef", true);  // grows after the open
  EXPECT_EQ(file->Size(), 10u);
  EXPECT_EQ(ReadAt(*file, 2, 5), "23456");
  // Only 10 - 8 = 2 of the 5 bytes asked for lie within the opening size, though the file now
  // holds 16.
  EXPECT_EQ(ReadAt(*file, 8, 5), "89");
  EXPECT_EQ(ReadAt(*file, 10, 5), "");
  // The largest offset is refused before any length is added to it, which would wrap round.
  EXPECT_EQ(ReadAt(*file, ~std::uint64_t{0}, 5), "");
  if (const char* mapped = file->Mapped()) {
    EXPECT_EQ(std::string(mapped, 10), "0123456789");
  }
}

// Cut shorter while open: a map is only given where the system then refuses the cut;
// without one the reads come back short. Neither way may a read fault.
TEST_F(ReadOnlyFileTest, SurvivesTheFileCutShorterUnderIt) {
  const std::string bytes(200000, 'x');
  const auto path = Write("big", bytes);
  OpenResult result;
  auto file = ReadOnlyFile::Open(path, AccessPattern::Random, result);
  ASSERT_NE(file, nullptr);
  const char* mapped = file->Mapped();
  std::error_code error;
  std::filesystem::resize_file(path, 100, error);
  // Which branch runs depends on the map taken before the cut, since its view is what makes the
  // system refuse it.
  if (mapped != nullptr) {
    EXPECT_TRUE(error);
    EXPECT_EQ(std::string(mapped, bytes.size()), bytes);
    EXPECT_EQ(ReadAt(*file, 150000, 10), "xxxxxxxxxx");
  } else {
    ASSERT_FALSE(error);
    EXPECT_EQ(ReadAt(*file, 150000, 10), "");
    // From 90 only 10 bytes are left before the new end at 100, so 20 asked for give 10.
    EXPECT_EQ(ReadAt(*file, 90, 20), std::string(10, 'x'));
    EXPECT_EQ(file->Size(), bytes.size());
  }
}

}  // namespace
}  // namespace orvex::platform
