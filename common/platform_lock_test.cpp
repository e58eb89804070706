#include "common/platform_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/testing/testutil.h"

namespace orvex::platform {
namespace {

using testutil::ScratchDir;

// A second holder waits until the first lets go; the system knows nothing of threads
// here, each Acquire is an open of its own.
TEST(FileLock, ASecondHolderWaitsForTheFirst) {
  ScratchDir dir("file_lock");
  const std::string path = dir / "shared.lock";
  std::string error;
  auto first = FileLock::Acquire(path, error);
  ASSERT_TRUE(first) << error;
  std::atomic<bool> taken{false};
  std::thread second([&] {
    std::string secondError;
    auto lock = FileLock::Acquire(path, secondError);
    taken = lock != nullptr;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(taken);
  first.reset();
  second.join();
  EXPECT_TRUE(taken);
}

TEST(FileLock, AFolderThatIsNotThereSaysWhy) {
  ScratchDir dir("file_lock");
  std::string error;
  EXPECT_FALSE(FileLock::Acquire(dir / "missing/shared.lock", error));
  EXPECT_EQ(error.rfind("cannot open " + (dir / "missing/shared.lock") + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace orvex::platform
