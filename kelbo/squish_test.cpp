// Squish areas built from the format's records (squish_test_support.h), then single fields
// broken.
#include <gtest/gtest.h>

#include <functional>

#include "kelbo/squish_test_support.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

// Between them the texts cover the ways a line can end: an empty line between two \r, a closing
// \r, and a last line without one. The packed words hold the year from 1980 and the seconds in
// steps of two, so 46 gives 2026 and 29 gives 58 seconds.
std::vector<SquishMessage> ThreeMessages() {
  return {
      // 2026-06-10 12:00:58; "Программа ТВ" in code page 866.
      {"ZeveDav", "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \x92\x82",
       "\x8d\x92\x82\r\rSEEN-BY: 5020/1\r", (46 << 9) | (6 << 5) | 10, (12 << 11) | 29},
      {"Two", "2", "two\r", (46 << 9) | (6 << 5) | 11, 0},
      {"Three", "3", "three", (46 << 9) | (6 << 5) | 12, 0},
  };
}

// Reduces a walk to pairs of message number and status. A message the walk passes over leaves no
// pair, only a gap in the numbers.
std::vector<std::pair<int32_t, int32_t>> Walk(const SquishFiles& files) {
  ScratchDir dir;
  WriteFile(dir / "sq.sqd", files.sqd);
  WriteFile(dir / "sq.sqi", files.sqi);
  std::vector<std::pair<int32_t, int32_t>> walk;
  for (const Walked& message : WalkArea("squish:" + (dir / "sq")))
    walk.emplace_back(message.number, message.status);
  return walk;
}

TEST(SquishArea, MessagesComeBackAsWritten) {
  ScratchDir dir;
  const SquishFiles files = BuildSquish(ThreeMessages());
  WriteFile(dir / "sq.sqd", files.sqd);
  WriteFile(dir / "sq.sqi", files.sqi);
  // The area is named with the $ prefix here and with squish: in Walk, so both spellings are
  // exercised.
  const auto walked = WalkArea("$" + (dir / "sq"));
  // Must stop the test on a mismatch, because the checks below index into the vector.
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].number, 1);
  EXPECT_EQ(walked[0].from, "ZeveDav");
  EXPECT_EQ(walked[0].to, "All");
  // Still the raw code page 866 bytes: the reader cuts the field at its zero padding and converts
  // nothing.
  EXPECT_EQ(walked[0].subject, "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \x92\x82");
  EXPECT_EQ(walked[0].written, When(2026, 6, 10, 12, 0, 58));
  // Control lines stay out of the text; the slack after it ends at its zero bytes.
  EXPECT_EQ(walked[0].lines, (std::vector<std::string>{"\x8d\x92\x82", "", "SEEN-BY: 5020/1"}));
  // The text has no closing \r, yet its last line must not be lost.
  EXPECT_EQ(walked[2].lines, (std::vector<std::string>{"three"}));
}

using squish::FrameHeader;
using squish::IndexEntry;

// Changes the frame header of message `index` (from 0) in its place.
template <class Edit>
void EditFrame(SquishFiles& f, size_t index, Edit edit) {
  // Only this frame changes; the links of its neighbours and the index stay as built, which is
  // what lets the reader tell whose link is wrong.
  EditAt<FrameHeader>(f.sqd, f.frames[index], edit);
}

// Changes index entry `index` (from 0) and leaves .sqd alone. Entry 1 starts at byte 12.
template <class Edit>
void EditIndex(SquishFiles& f, size_t index, Edit edit) {
  EditAt<IndexEntry>(f.sqi, index * IndexEntry::kSize, edit);
}

struct SquishCase {
  const char* name;
  std::function<void(SquishFiles&)> damage;
  // The expected pairs of number and status; a number left out is a message the walk must skip
  // without reporting it.
  std::vector<std::pair<int32_t, int32_t>> walk;
};

class SquishDamage : public ::testing::TestWithParam<SquishCase> {};

// Each case damages a freshly built area, so no damage carries over. Comparing the whole walk also
// proves that the neighbours of the damaged message still read well.
TEST_P(SquishDamage, WalkReportsTheDamagedMessageAndGoesOn) {
  std::vector<SquishMessage> messages = ThreeMessages();
  SquishFiles files = BuildSquish(messages);
  GetParam().damage(files);
  EXPECT_EQ(Walk(files), GetParam().walk);
}

// The frames lie at 256, 577 and 881. Damage to one index entry spares the neighbours because
// their links are also accepted when the frame they name links back: with entry 1 beyond the file,
// message 1 still points to 577, whose prev is 256. In NextLinkCutShort the same test works the
// other way: next is 0, but the frame at 577 links back to 256, so the link was lost and message 1
// is reported. TruncatedIndex leaves 30 bytes, which is two whole entries; the odd 6 bytes are
// ignored.
const SquishCase kSquishCases[] = {
    {"Intact", [](SquishFiles&) {}, {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"FreeFrame",
     [](SquishFiles& f) { EditFrame(f, 1, [](auto& h) { h.type = squish::FreeFrame; }); },
     {{1, KELBO_OK}, {3, KELBO_OK}}},
    {"EmptyIndexEntry",
     [](SquishFiles& f) { EditIndex(f, 0, [](auto& e) { e.frame = squish::kNoFrame; }); },
     {{2, KELBO_OK}, {3, KELBO_OK}}},
    {"BadFrameId",
     [](SquishFiles& f) { EditFrame(f, 1, [](auto& h) { h.id = squish::kFrameId + 1; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"IndexBeyondFile",
     [](SquishFiles& f) { EditIndex(f, 1, [](auto& e) { e.frame = 0x7ffffff0; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"IndexIntoBaseHeader",
     [](SquishFiles& f) { EditIndex(f, 1, [](auto& e) { e.frame = 8; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"BrokenNextLink",
     [](SquishFiles& f) { EditFrame(f, 1, [](auto& h) { h.next = 0x00ffffff; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"LoopOntoItself",
     [](SquishFiles& f) { EditFrame(f, 1, [&](auto& h) { h.next = f.frames[1]; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"PrevLinkToAnotherFrame",
     [](SquishFiles& f) { EditFrame(f, 2, [&](auto& h) { h.prev = f.frames[0]; }); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_GRUNGED_FRAME}}},
    {"PrevLinkBeyondFile",
     [](SquishFiles& f) { EditFrame(f, 1, [](auto& h) { h.prev = 0x00ffffff; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"PrevLinkOfFirstFrame",
     [](SquishFiles& f) { EditFrame(f, 0, [&](auto& h) { h.prev = f.frames[2]; }); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"NextLinkCutShort",
     [](SquishFiles& f) { EditFrame(f, 0, [](auto& h) { h.next = squish::kNoFrame; }); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"LoopBackToFirst",
     [](SquishFiles& f) { EditFrame(f, 2, [&](auto& h) { h.next = f.frames[0]; }); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_GRUNGED_FRAME}}},
    {"MessageLongerThanFrame",
     [](SquishFiles& f) { EditFrame(f, 1, [](auto& h) { h.messageLength = 0x10000; }); },
     {{1, KELBO_OK}, {2, KELBO_SQ_DATA}, {3, KELBO_OK}}},
    {"MessageBeyondFile",
     [](SquishFiles& f) {
       // Both lengths have to grow: with frameLength left as built, the message would be refused
       // for being longer than its frame, as in MessageLongerThanFrame. Here the text length comes
       // to almost 2 GiB and is refused by the kMaxTextBytes limit of 16 MiB.
       EditFrame(f, 2, [](auto& h) {
         h.frameLength = 0x7fffffff;
         h.messageLength = 0x7ffffff0;
       });
     },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_DATA}}},
    {"ControlLongerThanMessage",
     [](SquishFiles& f) { EditFrame(f, 0, [](auto& h) { h.controlLength = 0xffffff00; }); },
     {{1, KELBO_SQ_DATA}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"CompressedFrame",
     [](SquishFiles& f) { EditFrame(f, 0, [](auto& h) { h.type = squish::CompressedFrame; }); },
     {{1, KELBO_SQ_UNSUPPORTED}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"UnknownFrameType",
     [](SquishFiles& f) { EditFrame(f, 0, [](auto& h) { h.type = 9; }); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"TruncatedIndex",
     [](SquishFiles& f) { f.sqi.resize(2 * IndexEntry::kSize + 6); },
     {{1, KELBO_OK}, {2, KELBO_OK}}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SquishDamage, ::testing::ValuesIn(kSquishCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelbo::testing
