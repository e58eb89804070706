/*
 * Pins the path routines with tables of inputs and expected results. The style is passed in each
 * call, so both the DOS and the POSIX rules are checked on every system, and nothing here touches
 * the disk.
 */
#include "common/path.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Covers the places where a cut could go wrong: a root keeps its separator, a bare drive keeps its
// colon, and a path that ends in a separator loses just that.
TEST(ExtractPath, DosStyle) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"C:\\TV\\x", "C:\\TV"},
      {"C:\\x", "C:\\"},
      {"C:x", "C:"},
      {"\\x", "\\"},
      {"x", ""},
      {"", ""},
      {"C:\\TV\\01\\", "C:\\TV\\01"},
      {"a\\b\\c.ctl", "a\\b"},
      {"C:", "C:"},
      {"\\\\srv\\share\\f", "\\\\srv\\share"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractPath(c.path, kDosStyle), c.dir) << c.path;
}

// Without drives a colon is an ordinary character, so "C:x" has no folder part.
TEST(ExtractPath, PosixStyle) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"/usr/bin/orvex", "/usr/bin"}, {"/orvex", "/"}, {"orvex", ""}, {"a/b", "a"}, {"C:x", ""},
      {"/tv/01/", "/tv/01"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractPath(c.path, kPosixStyle), c.dir) << c.path;
}

TEST(BesideFile, RelativePathsFromTheFilesFolder) {
  struct TCase {
    const char* Path;
    const char* File;
    // A reference is enough, as the cases name the namespace-wide style constants, which outlive
    // the table.
    const PathStyle& Style;
    const char* Expected;
  };
  const TCase cases[] = {
      {"store", "/home/u/tv/orvex.ctl", kPosixStyle, "/home/u/tv/store"},
      {"../store", "tv/orvex.ctl", kPosixStyle, "tv/../store"},
      {"store", "orvex.ctl", kPosixStyle, "store"},
      {"/srv/store", "/home/u/orvex.ctl", kPosixStyle, "/srv/store"},
      {"", "/home/u/orvex.ctl", kPosixStyle, ""},
      {"store", "C:\\TV\\orvex.ctl", kDosStyle, "C:\\TV\\store"},
      {"store", "C:\\orvex.ctl", kDosStyle, "C:\\store"},
      {"D:\\store", "C:\\TV\\orvex.ctl", kDosStyle, "D:\\store"},
      {"\\store", "C:\\TV\\orvex.ctl", kDosStyle, "\\store"},
      {"D:store", "C:\\TV\\orvex.ctl", kDosStyle, "D:store"},
      {"store", "tv/orvex.ctl", kDosStyle, "tv\\store"},
  };
  // ".." is joined as text and not resolved: "../store" beside "tv/orvex.ctl" stays "tv/../store".
  for (const TCase& c : cases) EXPECT_EQ(BesideFile(c.Path, c.File, c.Style), c.Expected) << c.Path;
}

TEST(AddBackslash, BothStyles) {
  EXPECT_EQ(AddBackslash("C:\\TV", kDosStyle), "C:\\TV\\");
  EXPECT_EQ(AddBackslash("C:\\TV\\", kDosStyle), "C:\\TV\\");
  EXPECT_EQ(AddBackslash("", kDosStyle), "");
  EXPECT_EQ(AddBackslash("/tv", kPosixStyle), "/tv/");
  EXPECT_EQ(AddBackslash("/tv/", kPosixStyle), "/tv/");
  // A bare file name survives being split and joined: its empty folder gains no separator, which
  // would have made it "/orvex.ctl".
  EXPECT_EQ(AddBackslash(ExtractPath("orvex.ctl", kPosixStyle), kPosixStyle) + "orvex.ctl",
            "orvex.ctl");
}

}  // namespace
}  // namespace orvex
