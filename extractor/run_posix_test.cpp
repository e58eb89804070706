// The run on control files that are no plain files: refused at once, never waited for
// or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/testing/testutil.h"
#include "extractor/run.h"
#include "extractor/test_support.h"

namespace orvex {
namespace {

constexpr const char* kBanner = "Orvex v2.03 - TV programme guide extractor\r\n\r\n";

TEST(RunExtractorPosix, ControlFileThatIsNoPlainFileCannotBeOpened) {
  testutil::ScratchDir dir("run_posix");
  const std::string fifo = dir / "orvex.ctl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/stdin")}) {
    testing_support::CapturedConsole console;
    EXPECT_EQ(RunExtractor({"-c", path}), 255) << path;
    EXPECT_EQ(console.Take(), std::string(kBanner) + "unable to open " + path + "\r\n");
  }
}

}  // namespace
}  // namespace orvex
