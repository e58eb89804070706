// Damaged JAM areas: a crashmail area with single fields broken, walked to the end.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "kelbo/jam_layout.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

// The tests make small JAM areas from plain text, disturb or record their files, and check what a
// reader reports. JamDamage loads a fresh area into strings, lets a case edit them, writes them
// back and compares the walk's numbers and statuses with the expected list. The two JamArea tests
// then check that a walk leaves the directory as it was, and that a text lost after its header was
// read shows up at the first question about the text.
struct Files {
  std::string jhr, jdx, jdt;
};

using jam::BaseHeader;
using jam::IndexEntry;
using jam::MessageHeader;

// Offset of message header `index` (from 0) in the .jhr.
uint32_t HeaderAt(const Files& f, size_t index) {
  // The index is read as it stands now, so a case that breaks both a header and its index entry
  // has to edit the header first.
  return Decode<IndexEntry>(std::string_view(f.jdx).substr(index * IndexEntry::kSize)).headerOffset;
}

// Changes the header of message `index` in its place.
template <class Edit>
void EditHeader(Files& f, size_t index, Edit edit) {
  EditAt<MessageHeader>(f.jhr, HeaderAt(f, index), edit);
}

// Here `index` is a slot from 0, not a message number: with base number 1, slot 1 belongs to
// message 2.
template <class Edit>
void EditIndex(Files& f, size_t index, Edit edit) {
  EditAt<IndexEntry>(f.jdx, index * IndexEntry::kSize, edit);
}

struct DamageCase {
  const char* name;
  std::function<void(Files&)> damage;
  // A deleted message is missing from this list, while a damaged one stays in it with its error.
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
  // The cases edit slots 0 to 2, so there must be exactly three entries, 24 bytes.
  ASSERT_EQ(files.jdx.size(), 3 * IndexEntry::kSize);
  GetParam().damage(files);
  WriteFile(dir / "tv.jhr", files.jhr);
  WriteFile(dir / "tv.jdx", files.jdx);
  WriteFile(dir / "tv.jdt", files.jdt);

  std::vector<std::pair<int32_t, int32_t>> walk;
  for (const Walked& message : WalkArea("jam:" + (dir / "tv")))
    walk.emplace_back(message.number, message.status);
  EXPECT_EQ(walk, GetParam().walk);
}

// A case shows whether damage hides a message or is reported. A zeroed entry gives offset 0,
// inside the 1024 bytes of the base header, so it is an error and not a deletion. A cut index of
// 20 bytes holds 20 / 8 = 2 whole slots, so message 3 disappears without an error. With base
// number 100 the same slots become 100 to 102, whatever number the headers carry.
const DamageCase kDamageCases[] = {
    {"Intact", [](Files&) {}, {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"DeletedAttribute",
     [](Files& f) { EditHeader(f, 0, [](auto& h) { h.attributes |= jam::kDeletedAttribute; }); },
     {{2, KELBO_OK}, {3, KELBO_OK}}},
    {"DeletedIndexSlot",
     [](Files& f) { EditIndex(f, 1, [](auto& e) { e.headerOffset = jam::kNoHeader; }); },
     {{1, KELBO_OK}, {3, KELBO_OK}}},
    {"BaseNumber",
     [](Files& f) { EditAt<BaseHeader>(f.jhr, 0, [](auto& b) { b.baseNumber = 100; }); },
     {{100, KELBO_OK}, {101, KELBO_OK}, {102, KELBO_OK}}},
    {"HeaderSignature",
     [](Files& f) { EditHeader(f, 1, [](auto& h) { h.signature = jam::kSignature + 1; }); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"ZeroedIndexEntry",
     [](Files& f) { EditIndex(f, 1, [](auto& e) { e = IndexEntry{}; }); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"ZeroedIndex",
     [](Files& f) { f.jdx.assign(f.jdx.size(), '\0'); },
     {{1, KELBO_JAM_WRONG_HEADER}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_JAM_WRONG_HEADER}}},
    {"HeaderOffsetBeyondFile",
     [](Files& f) {
       // The offset itself lies inside the file, but only 10 of the 76 header bytes are left
       // behind it.
       EditIndex(f, 1, [&](auto& e) { e.headerOffset = static_cast<uint32_t>(f.jhr.size()) - 10; });
     },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_HEADER}, {3, KELBO_OK}}},
    {"TextBeyondFile",
     [](Files& f) { EditHeader(f, 1, [](auto& h) { h.textLength = 0x7fffffff; }); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_DATA}, {3, KELBO_OK}}},
    {"TextOffsetBeyondFile",
     [](Files& f) { EditHeader(f, 1, [](auto& h) { h.textOffset = 0xfffffff0; }); },
     {{1, KELBO_OK}, {2, KELBO_JAM_WRONG_DATA}, {3, KELBO_OK}}},
    {"SubfieldsBeyondFile",
     [](Files& f) { EditHeader(f, 2, [](auto& h) { h.subfieldLength = 0x7ffffff0; }); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_JAM_STREAM}}},
    {"SubfieldLengthBeyondItsBlock",
     [](Files& f) {
       // The first subfield starts right behind the 76 header bytes. Its length exceeds what is
       // left of the block, which ends the reading of message 1 only.
       EditAt<jam::SubfieldHeader>(f.jhr, HeaderAt(f, 0) + MessageHeader::kSize,
                                   [](auto& s) { s.length = 0xffffff00; });
     },
     {{1, KELBO_JAM_STREAM}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"TruncatedIndexEntry",
     [](Files& f) { f.jdx.resize(2 * IndexEntry::kSize + 4); },
     {{1, KELBO_OK}, {2, KELBO_OK}}},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, JamDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JamArea, ReadingChangesNoFile) {
  ScratchDir dir;
  WriteFile(dir / "in.txt", "From: A\nTo: All\nSubject: 1\nDate: 2026-01-01 10:00:00\n\none\n");
  const ToolResult made = MakeArea("jam", dir / "tv", dir / "in.txt");
  ASSERT_TRUE(made.Ok) << made.Output;
  // Keyed by name because a directory is listed in no fixed order; a file added or removed also
  // makes the maps differ.
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    before[entry.path().filename().string()] = ReadFile(entry.path());
  // Without a message found, unchanged files would prove nothing.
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
  // The cut falls between reading the header and the first question about the text.
  std::filesystem::resize_file(dir / "tv.jdt", 0);
  char text[KELBO_TEXT_SIZE];
  // The sender comes from the header already in memory, so this does not touch the text.
  EXPECT_EQ(kelboapiGetFrom(handle, text), 1);
  // This question triggers the read; it fails, leaving an empty text that is at its end.
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetString(handle, text), 0);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_JAM_WRONG_DATA);
  // Moving on resets the status to KELBO_OK, so the error checked below is message 2's own.
  kelboapiSeekNext(handle);
  ASSERT_EQ(kelboapiCurrent(handle), 2);
  EXPECT_EQ(kelboapiOpenMessage(handle), 1);  // its header is whole
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_JAM_WRONG_DATA);
  kelboapiDestroyMessageBase(handle);
}

}  // namespace
}  // namespace kelbo::testing
