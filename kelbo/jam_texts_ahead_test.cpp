// Which bytes of a JAM text file a walk asks the system for ahead of time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelbo/jam_layout.h"
#include "kelbo/readers.h"

namespace kelbo {
namespace {

using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;  // offset, length

// Bytes in memory that remember what they were told would be read.
class HintedSource : public MemorySource {
 public:
  HintedSource(std::string bytes, Ranges& hints) : MemorySource(std::move(bytes)), hints_(hints) {}
  void WillNeed(uint64_t offset, uint64_t length) override { hints_.push_back({offset, length}); }

 private:
  Ranges& hints_;
};

constexpr uint32_t kTextBytes = 64u << 10;
constexpr int kMessages = 200;  // 12.5 MiB of texts, several stretches of asking

struct Jam {
  std::string jhr, jdx, jdt;
};

Jam MakeJam() {
  Jam jam;
  jam.jhr = Encode(jam::BaseHeader{});
  for (int i = 0; i < kMessages; ++i) {
    jam::IndexEntry entry;
    entry.headerOffset = static_cast<uint32_t>(jam.jhr.size());
    jam.jdx += Encode(entry);
    jam::MessageHeader header;
    header.number = static_cast<uint32_t>(i + 1);
    header.textOffset = static_cast<uint32_t>(jam.jdt.size());
    header.textLength = kTextBytes;
    jam.jhr += Encode(header);
    jam.jdt += std::string(kTextBytes, static_cast<char>('a' + i % 26));
  }
  return jam;
}

// The area of MakeJam, its text file remembering into `hints`.
std::unique_ptr<Area> OpenHinted(Ranges& hints) {
  Jam jam = MakeJam();
  int32_t status = -1;
  auto area = OpenJam(std::make_unique<MemorySource>(std::move(jam.jhr)),
                      std::make_unique<MemorySource>(std::move(jam.jdx)),
                      std::make_unique<HintedSource>(std::move(jam.jdt), hints), status);
  EXPECT_EQ(status, KELBO_OK);
  return area;
}

// Walks the whole area, reading the texts of the messages `wanted` says; gives the hints.
template <typename Wanted>
Ranges Walk(Wanted wanted, std::vector<std::pair<uint64_t, bool>>* covered = nullptr) {
  Ranges hints;
  auto area = OpenHinted(hints);
  if (!area) return hints;
  Message message;
  for (int32_t n = area->FindFrom(1); n != 0; n = area->FindFrom(n + 1)) {
    EXPECT_EQ(area->ReadHeader(n, message), KELBO_OK);
    if (!wanted(n)) continue;
    std::string text;
    EXPECT_EQ(area->ReadText(n, message, text), KELBO_OK);
    EXPECT_EQ(text.size(), kTextBytes);
    if (covered == nullptr) continue;
    // Asked for before it was read, by some hint given so far.
    bool inHint = false;
    for (const auto& [offset, length] : hints)
      inHint |= offset <= message.textOffset &&
                message.textOffset + message.textLength <= offset + length;
    covered->push_back({message.textOffset, inHint});
  }
  return hints;
}

uint64_t Total(const Ranges& hints) {
  uint64_t total = 0;
  for (const auto& hint : hints) total += hint.second;
  return total;
}

TEST(JamTextsAhead, AWalkThatReadsEveryTextAsksForTheFileInOrderInLargeStretches) {
  std::vector<std::pair<uint64_t, bool>> covered;
  const Ranges hints = Walk([](int32_t) { return true; }, &covered);
  const uint64_t size = uint64_t{kTextBytes} * kMessages;
  EXPECT_EQ(Total(hints), size);  // every byte once, none twice
  uint64_t next = 0;
  for (const auto& [offset, length] : hints) {
    EXPECT_EQ(offset, next);  // in order, no gap, no overlap
    next = offset + length;
  }
  EXPECT_LT(hints.size(), 20u);  // stretches, not a hint per text
  for (const auto& [offset, inHint] : covered) EXPECT_TRUE(inHint) << offset;
}

TEST(JamTextsAhead, AWalkThatReadsFewTextsAsksForLittleBeyondThem) {
  const Ranges none = Walk([](int32_t) { return false; });
  EXPECT_LE(Total(none),
            4u << 20);  // the start of the file, before it is known that nothing is read

  const Ranges two = Walk([](int32_t n) { return n == 1 || n == 150; });
  EXPECT_LE(Total(two), 10u << 20);
  EXPECT_LT(Total(two), uint64_t{kTextBytes} * kMessages);
  bool reachesSecond = false;
  for (const auto& [offset, length] : two)
    reachesSecond |= offset <= 149u * kTextBytes && 150u * kTextBytes <= offset + length;
  EXPECT_TRUE(reachesSecond);
}

// A walk that announces the texts it wants while it reads the headers, then reads them: past
// the stretch at the file's start that the first header asks for, before anything is
// announced, the file is asked for exactly those texts, each before it is read, and nothing
// around them.
TEST(JamTextsAhead, AnnouncedTextsAreAllThatIsAskedFor) {
  Ranges hints;
  auto area = OpenHinted(hints);
  ASSERT_TRUE(area);
  Ranges wanted = {{0, kTextBytes + (2u << 20)}};
  Message message;
  for (int32_t n = area->FindFrom(1); n != 0; n = area->FindFrom(n + 1)) {
    ASSERT_EQ(area->ReadHeader(n, message), KELBO_OK);
    if (n % 7 != 3) continue;
    area->WillReadText(message);
    wanted.push_back({message.textOffset, message.textLength});
  }
  EXPECT_EQ(hints, wanted);
  for (int32_t n = 3; n <= kMessages; n += 7) {
    ASSERT_EQ(area->ReadHeader(n, message), KELBO_OK);
    std::string text;
    ASSERT_EQ(area->ReadText(n, message, text), KELBO_OK);
    EXPECT_EQ(text, std::string(kTextBytes, static_cast<char>('a' + (n - 1) % 26)));
  }
  EXPECT_EQ(hints, wanted);  // reading them asked for no stretch beyond
}

}  // namespace
}  // namespace kelbo
