#include <gtest/gtest.h>
#include <signal.h>

#include "platform.h"

namespace orvex {
namespace {

TEST(PlatformPosix, InterruptIsIgnored) {
  platform::IgnoreConsoleBreaks();
  ASSERT_EQ(::raise(SIGINT), 0);
  SUCCEED() << "still running after SIGINT";
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace orvex
