// Squish areas built byte by byte (squish_test_support.h), then single fields broken.
#include <gtest/gtest.h>

#include <functional>

#include "kelbo/squish_test_support.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

std::vector<SquishMessage> ThreeMessages() {
  return {
      // 2026-06-10 12:00:58; "Программа ТВ" in code page 866.
      {"ZeveDav", "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \x92\x82",
       "\x8d\x92\x82\r\rSEEN-BY: 5020/1\r", (46 << 9) | (6 << 5) | 10, (12 << 11) | 29},
      {"Two", "2", "two\r", (46 << 9) | (6 << 5) | 11, 0},
      {"Three", "3", "three", (46 << 9) | (6 << 5) | 12, 0},
  };
}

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
  const auto walked = WalkArea("$" + (dir / "sq"));
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].number, 1);
  EXPECT_EQ(walked[0].from, "ZeveDav");
  EXPECT_EQ(walked[0].to, "All");
  EXPECT_EQ(walked[0].subject, "\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \x92\x82");
  EXPECT_EQ(walked[0].written, When(2026, 6, 10, 12, 0, 58));
  // Control lines stay out of the text; the slack after it ends at its zero bytes.
  EXPECT_EQ(walked[0].lines, (std::vector<std::string>{"\x8d\x92\x82", "", "SEEN-BY: 5020/1"}));
  EXPECT_EQ(walked[2].lines, (std::vector<std::string>{"three"}));
}

struct SquishCase {
  const char* name;
  std::function<void(SquishFiles&)> damage;
  std::vector<std::pair<int32_t, int32_t>> walk;
};

class SquishDamage : public ::testing::TestWithParam<SquishCase> {};

TEST_P(SquishDamage, WalkReportsTheDamagedMessageAndGoesOn) {
  std::vector<SquishMessage> messages = ThreeMessages();
  SquishFiles files = BuildSquish(messages);
  GetParam().damage(files);
  EXPECT_EQ(Walk(files), GetParam().walk);
}

const SquishCase kSquishCases[] = {
    {"Intact", [](SquishFiles&) {}, {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"FreeFrame",
     [](SquishFiles& f) { Put16(f.sqd, f.frames[1] + 24, 1); },
     {{1, KELBO_OK}, {3, KELBO_OK}}},
    {"EmptyIndexEntry", [](SquishFiles& f) { Put32(f.sqi, 0, 0); }, {{2, KELBO_OK}, {3, KELBO_OK}}},
    {"BadFrameId",
     [](SquishFiles& f) { f.sqd[f.frames[1]] = 'X'; },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"IndexBeyondFile",
     [](SquishFiles& f) { Put32(f.sqi, 12, 0x7ffffff0); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"IndexIntoBaseHeader",
     [](SquishFiles& f) { Put32(f.sqi, 12, 8); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"BrokenNextLink",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[1] + 4, 0x00ffffff); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"LoopOntoItself",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[1] + 4, f.frames[1]); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"PrevLinkToAnotherFrame",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[2] + 8, f.frames[0]); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_GRUNGED_FRAME}}},
    {"PrevLinkBeyondFile",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[1] + 8, 0x00ffffff); },
     {{1, KELBO_OK}, {2, KELBO_SQ_GRUNGED_FRAME}, {3, KELBO_OK}}},
    {"PrevLinkOfFirstFrame",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[0] + 8, f.frames[2]); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"NextLinkCutShort",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[0] + 4, 0); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"LoopBackToFirst",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[2] + 4, f.frames[0]); },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_GRUNGED_FRAME}}},
    {"MessageLongerThanFrame",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[1] + 16, 0x10000); },
     {{1, KELBO_OK}, {2, KELBO_SQ_DATA}, {3, KELBO_OK}}},
    {"MessageBeyondFile",
     [](SquishFiles& f) {
       Put32(f.sqd, f.frames[2] + 12, 0x7fffffff);
       Put32(f.sqd, f.frames[2] + 16, 0x7ffffff0);
     },
     {{1, KELBO_OK}, {2, KELBO_OK}, {3, KELBO_SQ_DATA}}},
    {"ControlLongerThanMessage",
     [](SquishFiles& f) { Put32(f.sqd, f.frames[0] + 20, 0xffffff00); },
     {{1, KELBO_SQ_DATA}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"CompressedFrame",
     [](SquishFiles& f) { Put16(f.sqd, f.frames[0] + 24, 2); },
     {{1, KELBO_SQ_UNSUPPORTED}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"UnknownFrameType",
     [](SquishFiles& f) { Put16(f.sqd, f.frames[0] + 24, 9); },
     {{1, KELBO_SQ_GRUNGED_FRAME}, {2, KELBO_OK}, {3, KELBO_OK}}},
    {"TruncatedIndex", [](SquishFiles& f) { f.sqi.resize(30); }, {{1, KELBO_OK}, {2, KELBO_OK}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SquishDamage, ::testing::ValuesIn(kSquishCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelbo::testing
