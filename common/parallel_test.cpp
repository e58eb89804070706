#include "common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace orvex {
namespace {

TEST(InParallel, EachIndexIsDoneOnce) {
  struct Case {
    std::size_t count, threads, perThread;
  } cases[] = {{0, 4, 16},    {1, 4, 16},    {16, 4, 16}, {17, 4, 16},
               {1000, 4, 16}, {1000, 16, 1}, {5, 1, 1},   {3, 8, 0}};
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> done(c.count);
    std::atomic<std::size_t> elsewhere{0};  // items done off the calling thread
    const auto caller = std::this_thread::get_id();
    InParallel(c.count, c.threads, c.perThread, [&](std::size_t i) {
      ++done[i];
      if (std::this_thread::get_id() != caller) ++elsewhere;
    });
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i].load(), 1) << c.count << " " << i;
    // Fewer items than one thread's share stay on the calling thread.
    if (c.count <= c.perThread || c.threads == 1) {
      EXPECT_EQ(elsewhere.load(), 0u) << c.count;
    }
  }
}

}  // namespace
}  // namespace orvex
