// Damaged JAM areas: a crashmail area with single fields broken, walked to the end.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

struct Files {
  std::string jhr, jdx, jdt;
};

uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Offset of message header `index` (from 0) in the .jhr.
size_t HeaderAt(const Files& files, size_t index) {
  return Get32(files.jdx, index * 8 + 4);
}

struct DamageCase {
  const char* name;
  std::function<void(Files&)> damage;
  std::vector<std::pair<int32_t, int32_t>> walk;  // number and OpenMessage status
};

class JamDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(JamDamage, WalkReportsTheDamagedMessageAndGoesOn) {
  static const char* const kMessages =
      "From: A\nTo: All\nSubject: 1\nDate: 2026-01-01 10:00:00\n\none\n%%\n"
      "From: B\nTo: All\nSubject: 2\nDate: 2026-01-02 10:00:00\n\ntwo\n%%\n"
      "From: C\nTo: All\nSubject: 3\nDate: 2026-01-03 10:00:00\n\nthree\n";
  ScratchDir dir;
  WriteFile(dir / "in.txt", kMessages);
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "in.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  Files files{ReadFile(dir / "tv.jhr"), ReadFile(dir / "tv.jdx"), ReadFile(dir / "tv.jdt")};
  ASSERT_EQ(files.jdx.size(), 24u);
  GetParam().damage(files);
  WriteFile(dir / "tv.jhr", files.jhr);
  WriteFile(dir / "tv.jdx", files.jdx);
  WriteFile(dir / "tv.jdt", files.jdt);

  std::vector<std::pair<int32_t, int32_t>> walk;
  for (const Walked& message : WalkArea("jam:" + (dir / "tv")))
    walk.emplace_back(message.number, message.status);
  EXPECT_EQ(walk, GetParam().walk);
}

constexpr uint32_t kDeleted = 0x80000000;

const DamageCase kDamageCases[] = {
    {"Intact", [](Files&) {}, {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"DeletedAttribute",
     [](Files& f) {
       Put32(f.jhr, HeaderAt(f, 0) + 52, Get32(f.jhr, HeaderAt(f, 0) + 52) | kDeleted);
     },
     {{2, KELBO_OK}, {3, KELBO_OK}}},
    {"DeletedIndexSlot",
     [](Files& f) { Put32(f.jdx, 1 * 8 + 4, 0xffffffff); },
     {{1, KELBO_OK}, {3, KELBO_OK}}},
    {"BaseNumber",
     [](Files& f) { Put32(f.jhr, 20, 100); },
     {{100, KELBO_OK}, {101, KELBO_OK}, {102, KELBO_OK}}},
    {"HeaderSignature",
     [](Files& f) { f.jhr[HeaderAt(f, 1)] = 'X'; },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"ZeroedIndexEntry",
     [](Files& f) { f.jdx.replace(1 * 8, 8, std::string(8, '\0')); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"ZeroedIndex",
     [](Files& f) { f.jdx.assign(f.jdx.size(), '\0'); },
     {{1, KELBO_JAM_WRONG_HEADER}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_JAM_WRONG_HEADER}}},
    {"HeaderOffsetBeyondFile",
     [](Files& f) { Put32(f.jdx, 1 * 8 + 4, static_cast<uint32_t>(f.jhr.size()) - 10); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"TextBeyondFile",
     [](Files& f) { Put32(f.jhr, HeaderAt(f, 1) + 64, 0x7fffffff); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_DATA}, {3, KELBO_OK}}},
    {"TextOffsetBeyondFile",
     [](Files& f) { Put32(f.jhr, HeaderAt(f, 1) + 60, 0xfffffff0); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_DATA}, {3, KELBO_OK}}},
    {"SubfieldsBeyondFile",
     [](Files& f) { Put32(f.jhr, HeaderAt(f, 2) + 8, 0x7ffffff0); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_JAM_STREAM}}},
    {"SubfieldLengthBeyondItsBlock",
     [](Files& f) { Put32(f.jhr, HeaderAt(f, 0) + 76 + 4, 0xffffff00); },
     {{1, KELBO_JAM_STREAM}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"TruncatedIndexEntry", [](Files& f) { f.jdx.resize(20); }, {{1, KELBO_OK}, {2, KELBO_OK}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, JamDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JamArea, ReadingChangesNoFile) {
  ScratchDir dir;
  WriteFile(dir / "in.txt", "From: A\nTo: All\nSubject: 1\nDate: 2026-01-01 10:00:00\n\none\n");
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "in.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    before[entry.path().filename().string()] = ReadFile(entry.path());
  ASSERT_EQ(WalkArea("jam:" + (dir / "tv")).size(), 1u);
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    after[entry.path().filename().string()] = ReadFile(entry.path());
  EXPECT_EQ(before, after);
}

// A text is read when it is first asked for, not when its message is opened; a text cut
// from the file since the area was opened is damage, never a fault.
TEST(JamArea, TextIsReadWhenAskedForAndTextGoneSinceTheOpenIsDamage) {
  ScratchDir dir;
  WriteFile(dir / "in.txt",
            "From: A\nTo: All\nSubject: 1\nDate: 2026-01-01 10:00:00\n\none\n%%\n"
            "From: B\nTo: All\nSubject: 2\nDate: 2026-01-02 10:00:00\n\ntwo\n");
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "in.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenMessageBase(&handle, ("jam:" + (dir / "tv")).c_str()), 1);
  kelboapiSeek(handle, 1);
  ASSERT_EQ(kelboapiOpenMessage(handle), 1);
  std::filesystem::resize_file(dir / "tv.jdt", 0);
  char text[KELBO_TEXT_SIZE];
  EXPECT_EQ(kelboapiGetFrom(handle, text), 1);
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetString(handle, text), 0);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_JAM_WRONG_DATA);
  kelboapiSeekNext(handle);
  ASSERT_EQ(kelboapiCurrent(handle), 2);
  EXPECT_EQ(kelboapiOpenMessage(handle), 1);  // its header is whole
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_JAM_WRONG_DATA);
  kelboapiDestroyMessageBase(handle);
}

}  // namespace
}  // namespace kelbo::testing
