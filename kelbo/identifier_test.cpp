// Area identifiers and the open status of each kind of missing, unreadable or broken area.
#include <gtest/gtest.h>

#include <functional>

#include "kelbo/jam_layout.h"
#include "kelbo/squish_layout.h"
#include "kelbo/walk_test_support.h"

namespace kelbo::testing {
namespace {

// One identifier and what splitting it must give. The expected return value is not stored: it
// follows from `kind`, 0 for KELBO_KIND_NONE and 1 otherwise.
struct SplitCase {
  std::string id;  // "@" stands for the scratch folder
  unsigned char kind;
  std::string path;
};

class SplitId : public ::testing::TestWithParam<SplitCase> {};

// An area of each kind lies in the folder for every case, so a bare path is told apart by its name
// alone.
TEST_P(SplitId, GivesKindAndPath) {
  ScratchDir dir;
  WriteFile(dir / "jamarea.jhr", "");
  WriteFile(dir / "sqarea.sqd", "");
  std::filesystem::create_directory(dir.Path() / "msgdir");
  // Used on the identifier and on the expected path alike, since the folder's name is known only
  // at run time. Only the first "@" is replaced.
  auto expand = [&](std::string text) {
    if (const size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, dir.Str());
    return text;
  };
  // 77 is none of the KELBO_KIND values, so a call that leaves `kind` unwritten fails the check.
  unsigned char kind = 77;
  char path[KELBO_TEXT_SIZE];
  const int32_t usable = kelboapiSplitID(expand(GetParam().id).c_str(), &kind, path);
  EXPECT_EQ(kind, GetParam().kind);
  EXPECT_EQ(usable, GetParam().kind != KELBO_KIND_NONE ? 1 : 0);
  EXPECT_EQ(std::string(path), expand(GetParam().path));
}

// One byte more than KELBO_TEXT_MAX. The limit applies to the path behind the prefix, so "jam:" in
// front does not count towards it.
const std::string kTooLong(256, 'x');

// "hudson:" is no known kind word, so that whole identifier is tried as a bare path and finds no
// files, although the area named behind the colon exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitId,
    ::testing::Values(
        SplitCase{"jam:/fido/tv", KELBO_KIND_JAM, "/fido/tv"},
        SplitCase{"JaM:/fido/tv", KELBO_KIND_JAM, "/fido/tv"},
        SplitCase{"squish:a/b", KELBO_KIND_SQUISH, "a/b"},
        SplitCase{"SQUISH:a", KELBO_KIND_SQUISH, "a"},
        SplitCase{"msg:/fido/net", KELBO_KIND_MSG, "/fido/net"},
        SplitCase{"Msg:net", KELBO_KIND_MSG, "net"},
        SplitCase{"!/fido/tv", KELBO_KIND_JAM, "/fido/tv"},
        SplitCase{"$/fido/sq", KELBO_KIND_SQUISH, "/fido/sq"},
        SplitCase{"@/jamarea", KELBO_KIND_JAM, "@/jamarea"},
        SplitCase{"@/sqarea", KELBO_KIND_SQUISH, "@/sqarea"},
        SplitCase{"@/msgdir", KELBO_KIND_MSG, "@/msgdir"},
        // Unusable: nothing to tell the kind by, no path, a path too long to give back.
        SplitCase{"@/missing", KELBO_KIND_NONE, ""}, SplitCase{"", KELBO_KIND_NONE, ""},
        SplitCase{"jam:", KELBO_KIND_NONE, ""}, SplitCase{"!", KELBO_KIND_NONE, ""},
        SplitCase{"msg:", KELBO_KIND_NONE, ""}, SplitCase{"hudson:@/jamarea", KELBO_KIND_NONE, ""},
        SplitCase{"jam:" + kTooLong, KELBO_KIND_NONE, ""}));

// One area to prepare and the status its opening must leave. `name` becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct OpenCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> prepare;  // builds the area in the folder
  std::string id;                                             // "@" stands for the folder
  bool create;
  int32_t status;
};

void Empty(const std::filesystem::path&) {}

// The base headers of new, empty areas.
std::string JamBaseHeader() {
  return Encode(jam::BaseHeader{});
}

// The parameter lets one case store a frame header size other than kFrameHeaderSize while the rest
// of the header stays as in a new area.
std::string SquishBaseHeader(uint16_t frameHeaderSize = squish::kFrameHeaderSize) {
  squish::BaseHeader header;
  header.frameHeaderSize = frameHeaderSize;
  return Encode(header);
}

// The .jhr with a good header is written each time, so a part left out is the only thing wrong
// with the area.
void JamParts(const std::filesystem::path& dir, bool jdx, bool jdt) {
  WriteFile(dir / "a.jhr", JamBaseHeader());
  if (jdx) WriteFile(dir / "a.jdx", "");
  if (jdt) WriteFile(dir / "a.jdt", "");
}

class OpenStatus : public ::testing::TestWithParam<OpenCase> {};

// Checks the status, the return value and the handle against each other: success goes with
// KELBO_OK and a nonzero handle, failure with another status and a handle of 0.
TEST_P(OpenStatus, ReportsWhatIsWrong) {
  ScratchDir dir;
  GetParam().prepare(dir.Path());
  std::string id = GetParam().id;
  if (const size_t at = id.find('@'); at != std::string::npos) id.replace(at, 1, dir.Str());
  // Starts nonzero so that a failed open has to clear it; starting from 0 would hide an open that
  // leaves it alone.
  kelboHandle handle = 99;
  const int32_t opened =
      kelboapiOpenMessageBaseEx(&handle, id.c_str(), GetParam().create ? 1 : 0, 200);
  EXPECT_EQ(kelboapiGetOpenStatus(), GetParam().status);
  EXPECT_EQ(opened, GetParam().status == KELBO_OK ? 1 : 0);
  EXPECT_EQ(handle != 0, opened == 1);
  // The cases that open all hold an empty area, so one set of checks fits them: no messages, and a
  // seek to 1 finds nothing.
  if (opened == 1) {
    EXPECT_EQ(kelboapiGetCount(handle), 0);
    kelboapiSeek(handle, 1);
    EXPECT_EQ(kelboapiSeekFound(handle), 0);
    EXPECT_EQ(kelboapiClose(handle), 1);
    kelboapiDestroyMessageBase(handle);
  }
}

// A directory under a file's name stands for a file that is present but cannot be opened, which
// needs no change of permissions. A missing bare path gives KELBO_OPEN_BADID even with `create`,
// because without files there is nothing to tell which kind to make.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenStatus,
    ::testing::Values(
        OpenCase{"EmptyId", Empty, "", false, KELBO_OPEN_BADID},
        OpenCase{"BarePathToNothing", Empty, "@/a", false, KELBO_OPEN_BADID},
        OpenCase{"UnknownKindWord", Empty, "hudson:@/a", false, KELBO_OPEN_BADID},
        OpenCase{"JamAbsentJhr", Empty, "jam:@/a", false, KELBO_JAM_ABSENT_JHR},
        OpenCase{"JamAbsentJdx", [](const auto& d) { JamParts(d, false, true); }, "jam:@/a", false,
                 KELBO_JAM_ABSENT_JDX},
        OpenCase{"JamAbsentJdt", [](const auto& d) { JamParts(d, true, false); }, "jam:@/a", false,
                 KELBO_JAM_ABSENT_JDT},
        OpenCase{"JamCantOpenJhr",
                 [](const auto& d) { std::filesystem::create_directory(d / "a.jhr"); }, "jam:@/a",
                 false, KELBO_JAM_CANT_OPEN_JHR},
        OpenCase{"JamCantOpenJdx",
                 [](const auto& d) {
                   // The index is left out here so that its name is free for the directory made
                   // next.
                   JamParts(d, false, true);
                   std::filesystem::create_directory(d / "a.jdx");
                 },
                 "jam:@/a", false, KELBO_JAM_CANT_OPEN_JDX},
        OpenCase{"JamCantOpenJdt",
                 [](const auto& d) {
                   JamParts(d, true, false);
                   std::filesystem::create_directory(d / "a.jdt");
                 },
                 "jam:@/a", false, KELBO_JAM_CANT_OPEN_JDT},
        OpenCase{"JamShortBaseHeader",
                 [](const auto& d) {
                   JamParts(d, true, true);
                   // Replaces the good header with three bytes. The index and text files stay, so
                   // the open cannot stop at an absent part instead.
                   WriteFile(d / "a.jhr", "JAM");
                 },
                 "jam:@/a", false, KELBO_JAM_WRONG_HEADER},
        OpenCase{"JamBareOpen", [](const auto& d) { JamParts(d, true, true); }, "@/a", false,
                 KELBO_OK},
        OpenCase{"JamCreate", Empty, "jam:@/a", true, KELBO_OK},
        OpenCase{"JamCreateInMissingFolder", Empty, "jam:@/no/a", true, KELBO_JAM_CANT_CREATE_JHR},
        OpenCase{"SquishAbsentSqd", Empty, "squish:@/a", false, KELBO_SQ_ABSENT_SQD},
        OpenCase{"SquishAbsentSqi",
                 [](const auto& d) { WriteFile(d / "a.sqd", SquishBaseHeader()); }, "$@/a", false,
                 KELBO_SQ_ABSENT_SQI},
        OpenCase{"SquishCantOpenSqd",
                 [](const auto& d) { std::filesystem::create_directory(d / "a.sqd"); },
                 "squish:@/a", false, KELBO_SQ_CANT_OPEN_SQD},
        OpenCase{"SquishCantOpenSqi",
                 [](const auto& d) {
                   // The .sqd has to be good, or the open could fail on it and never report the
                   // index.
                   WriteFile(d / "a.sqd", SquishBaseHeader());
                   std::filesystem::create_directory(d / "a.sqi");
                 },
                 "squish:@/a", false, KELBO_SQ_CANT_OPEN_SQI},
        OpenCase{"SquishBadBaseHeader",
                 [](const auto& d) {
                   // Exactly as long as a base header, so it is refused for its contents and not
                   // for being short.
                   WriteFile(d / "a.sqd", std::string(squish::BaseHeader::kSize, '\x7f'));
                   WriteFile(d / "a.sqi", "");
                 },
                 "squish:@/a", false, KELBO_SQ_DATA},
        OpenCase{"SquishOtherFrameHeaderSize",
                 [](const auto& d) {
                   // A header that differs from a good one only in this size gets a status of its
                   // own, KELBO_SQ_UNSUPPORTED and not KELBO_SQ_DATA.
                   WriteFile(d / "a.sqd", SquishBaseHeader(40));
                   WriteFile(d / "a.sqi", "");
                 },
                 "squish:@/a", false, KELBO_SQ_UNSUPPORTED},
        OpenCase{"SquishBareOpen",
                 [](const auto& d) {
                   WriteFile(d / "a.sqd", SquishBaseHeader());
                   WriteFile(d / "a.sqi", "");
                 },
                 "@/a", false, KELBO_OK},
        OpenCase{"SquishCreate", Empty, "squish:@/a", true, KELBO_OK},
        OpenCase{"SquishCreateInMissingFolder", Empty, "squish:@/no/a", true,
                 KELBO_SQ_CANT_CREATE_SQD},
        OpenCase{"MsgWrongPath", Empty, "msg:@/net", false, KELBO_MSG_WRONG_PATH},
        OpenCase{"MsgPathIsAFile", [](const auto& d) { WriteFile(d / "net", ""); }, "msg:@/net",
                 false, KELBO_MSG_WRONG_PATH},
        OpenCase{"MsgCreate", Empty, "msg:@/net", true, KELBO_OK},
        OpenCase{"BarePathCannotBeCreated", Empty, "@/a", true, KELBO_OPEN_BADID}),
    [](const auto& info) { return std::string(info.param.name); });

// Can share its suite name with the cases above because those are registered as Cases/OpenStatus.
TEST(OpenStatus, CreatedAreasOpenAgainWithoutCreate) {
  ScratchDir dir;
  for (const std::string kind : {"jam:", "squish:", "msg:"}) {
    // All three kinds use the base name "new" in one folder. They do not collide: JAM and Squish
    // add their own extensions, *.MSG makes a directory, and the prefix settles the kind without a
    // look at the files.
    const std::string id = kind + (dir / "new");
    kelboHandle handle = 0;
    ASSERT_EQ(kelboapiOpenOrCreateMessageBase(&handle, id.c_str()), 1) << id;
    kelboapiDestroyMessageBase(handle);
    // Opening without create shows that the first call left every file this kind needs. The first
    // handle was destroyed with no Close before it, which closes the area too.
    ASSERT_EQ(kelboapiOpenMessageBase(&handle, id.c_str()), 1)
        << id << " " << kelboapiGetOpenStatus();
    EXPECT_EQ(kelboapiGetHighest(handle), 0);
    kelboapiDestroyMessageBase(handle);
  }
}

TEST(Handles, ClosedAndUnknownHandlesAreRefused) {
  ScratchDir dir;
  kelboHandle handle = 0;
  ASSERT_EQ(kelboapiOpenOrCreateMessageBase(&handle, ("msg:" + (dir / "net")).c_str()), 1);
  EXPECT_EQ(kelboapiClose(handle), 1);
  EXPECT_EQ(kelboapiClose(handle), 0);
  // Seek returns nothing, so its refusal shows only in the status.
  kelboapiSeek(handle, 1);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_MSG_ALREADY_CLOSED);
  EXPECT_EQ(kelboapiOpenMessage(handle), 0);
  // From here on the handle is unknown, not just closed; the calls below must still give harmless
  // answers.
  kelboapiDestroyMessageBase(handle);
  // Filled beforehand to show that a refused call still writes an empty text, so a caller never
  // prints what was left in the buffer.
  char text[KELBO_TEXT_SIZE] = "junk";
  EXPECT_EQ(kelboapiGetString(handle, text), 0);
  EXPECT_EQ(std::string(text), "");
  // Reporting the end lets a loop that reads until the end of the message stop on a refused
  // handle.
  EXPECT_EQ(kelboapiEndOfMessage(handle), 1);
  EXPECT_EQ(kelboapiSeekFound(handle), 0);
  EXPECT_EQ(kelboapiGetStatus(handle), KELBO_MSG_ALREADY_CLOSED);
}

}  // namespace
}  // namespace kelbo::testing
