// The file source: windows of positioned reads (or a map) must give exactly the bytes of
// the file, wherever a read falls, and never a byte beyond the size taken at open.
#include "kelbo/source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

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

// A file in memory that counts the bytes read from it.
class CountedFile : public orvex::platform::ReadOnlyFile {
 public:
  explicit CountedFile(std::string bytes) : ReadOnlyFile(bytes.size()), Bytes_(std::move(bytes)) {}
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t length) override {
    const std::size_t count = std::min<std::uint64_t>(length, Bytes_.size() - offset);
    std::memcpy(into, Bytes_.data() + offset, count);
    Read += count;
    Largest = std::max(Largest, count);
    return count;
  }
  void WillNeed(std::uint64_t, std::uint64_t) override {}
  const char* Mapped() override { return nullptr; }
  std::uint64_t Read = 0;
  std::size_t Largest = 0;

 private:
  std::string Bytes_;
};

// A walk through the headers of a file, either way, reads each byte about once, not once
// per field nor once for each window that overlaps it.
TEST(FileSource, AWalkEitherWayReadsEachByteAboutOnce) {
  const std::string bytes = Pattern(3000017);
  for (const bool forward : {true, false}) {
    auto owned = std::make_unique<CountedFile>(bytes);
    CountedFile* file = owned.get();
    FileSource source(std::move(owned), AccessPattern::Sequential);
    std::uint64_t wanted = 0;
    for (std::uint64_t i = 0; i < bytes.size() / 190; ++i) {
      const std::uint64_t at = forward ? i * 190 : bytes.size() - 190 * (i + 1);
      std::string_view view;
      ASSERT_TRUE(source.View(at, 76, view));
      ASSERT_EQ(view, std::string_view(bytes).substr(at, 76));
      ASSERT_TRUE(source.View(at + 76, 114, view));
      ASSERT_EQ(view, std::string_view(bytes).substr(at + 76, 114));
      wanted += 190;
    }
    EXPECT_LT(file->Read, wanted + wanted / 20) << (forward ? "forward" : "backward");
  }
}

// What a handle holds follows what it reads: runs of index records here and there (a
// reader's share of an area) keep small windows, a walk through headers grows them.
TEST(FileSource, WindowsGrowOnlyAlongAWalkAcrossTheirEnds) {
  const std::string bytes = Pattern(3000017);
  struct Case {
    std::uint64_t record, recordsPerRun, runEvery;
    std::size_t largestAtMost, largestAtLeast;
  };
  const Case cases[] = {
      {8, 1024, 40u << 10, 16u << 10, 8u << 10},        // a reader's index, run by run
      {8, 375000, 3000000, 16u << 10, 16u << 10},       // the whole index on one handle
      {190, 5000, 3000000, 128u << 10, 128u << 10},     // headers in order
      {190, 1000, 600u << 10, 128u << 10, 128u << 10},  // a reader's headers, run by run
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<CountedFile>(bytes);
    CountedFile* file = owned.get();
    FileSource source(std::move(owned), AccessPattern::Sequential);
    std::uint64_t wanted = 0;
    for (std::uint64_t run = 0; run + c.runEvery <= bytes.size(); run += c.runEvery) {
      for (std::uint64_t i = 0; i < c.recordsPerRun; ++i) {
        std::string_view view;
        const std::uint64_t at = run + i * c.record;
        ASSERT_TRUE(source.View(at, c.record, view));
        ASSERT_EQ(view, std::string_view(bytes).substr(at, c.record));
        wanted += c.record;
      }
    }
    EXPECT_LE(file->Largest, c.largestAtMost) << c.record << " every " << c.runEvery;
    EXPECT_GE(file->Largest, c.largestAtLeast) << c.record << " every " << c.runEvery;
    EXPECT_LT(file->Read, wanted + wanted / 20 + c.largestAtMost * (bytes.size() / c.runEvery))
        << c.record << " every " << c.runEvery;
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
