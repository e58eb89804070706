// Work shared by a few threads, the calling one among them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace orvex {

// Calls work(i) once for each i below `count`, on up to `threads` threads, each taking the
// next index when it is done with one; returns when all are done. Fewer threads start when
// there are fewer than `perThread` items for each, and none when the system refuses one:
// the calling thread then does the rest. `work` must not throw.
template <typename Work>
void InParallel(std::size_t count, std::size_t threads, std::size_t perThread, const Work& work) {
  const std::size_t per = std::max<std::size_t>(perThread, 1);
  threads = std::min(threads, (count + per - 1) / per);
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(run);
    } catch (...) {  // no thread to be had (std::system_error) or no memory for one
      break;
    }
  }
  run();
  for (auto& helper : helpers) helper.join();
}

}  // namespace orvex
