// The file source: windows of positioned reads (or a map) must give exactly the bytes of
// the file, wherever a read falls, and never a byte beyond the size taken at open.
#include "kelbo/source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  return bytes;
}

std::unique_ptr<Source> Open(const std::filesystem::path& path, AccessPattern pattern) {
  std::unique_ptr<Source> source;
  EXPECT_EQ(OpenFile(path, source, pattern), FileState::Open);
  return source;
}

TEST(FileSource, GivesTheFilesBytesWhereverAReadFalls) {
  ScratchDir dir;
  const std::string bytes = Pattern(1000003);  // several windows and a ragged end
  WriteFile(dir / "f", bytes);
  for (const AccessPattern pattern : {AccessPattern::Sequential, AccessPattern::Random}) {
    auto source = Open(dir / "f", pattern);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->Size(), bytes.size());
    // Forward, backward, straddling window edges, one read larger than a window.
    const std::pair<uint64_t, uint64_t> reads[] = {
        {0, 76},          {76, 1000},       {262100, 200}, {262144, 8}, {500000, 300000},
        {65530, 20},      {65500, 100},     {999990, 13},  {0, 0},      {1000003, 0},
        {300000, 700003}, {131072, 131072}, {1, 1000002}};
    for (const auto& [offset, length] : reads) {
      std::string_view view;
      ASSERT_TRUE(source->View(offset, length, view)) << offset << "+" << length;
      EXPECT_EQ(view, std::string_view(bytes).substr(offset, length)) << offset << "+" << length;
      std::string copy;
      ASSERT_TRUE(source->Read(offset, length, copy));
      EXPECT_EQ(copy, bytes.substr(offset, length)) << offset << "+" << length;
    }
    std::string_view view;
    std::string copy;
    EXPECT_FALSE(source->View(999990, 14, view));
    EXPECT_FALSE(source->View(1000004, 0, view));
    EXPECT_FALSE(source->View(~uint64_t{0} - 1, 4, view));
    EXPECT_FALSE(source->Read(10, ~uint64_t{0} - 5, copy));
  }
}

// Cut shorter after the open: what is gone is not there, without a fault.
TEST(FileSource, BytesGoneSinceTheOpenAreNotThere) {
  ScratchDir dir;
  const std::string bytes = Pattern(1 << 20);
  WriteFile(dir / "f", bytes);
  auto source = Open(dir / "f", AccessPattern::Random);
  ASSERT_NE(source, nullptr);
  std::error_code error;
  std::filesystem::resize_file(dir / "f", 4096, error);
  if (error) GTEST_SKIP() << "the system does not cut a file that is open (and mapped)";
  EXPECT_EQ(source->Size(), bytes.size());
  std::string_view view;
  std::string copy;
  EXPECT_FALSE(source->View(500000, 100, view));
  EXPECT_FALSE(source->Read(4000, 200, copy));
  ASSERT_TRUE(source->View(10, 100, view));
  EXPECT_EQ(view, std::string_view(bytes).substr(10, 100));
}

}  // namespace
}  // namespace kelbo::testing
