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

TEST(PlatformPosix, FileNamesRefuseOnlyTheSeparatorAndZero) {
  for (const std::string name :
       {"05.ort", "05.n\\tv", "05.n:tv", "05.n*tv", "05. ort ", "05.\x01", "05.\x8D\xA0"}) {
    EXPECT_TRUE(platform::IsValidFileName(name)) << name;
  }
  for (const std::string& name :
       {std::string("05.n/tv"), std::string("/"), std::string("05.n\0tv", 8), std::string(),
        std::string("."), std::string("..")}) {
    EXPECT_FALSE(platform::IsValidFileName(name)) << name;
  }
}

}  // namespace
}  // namespace orvex
