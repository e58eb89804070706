// Replies of xcb, which the caller frees with free(), held so that they go on every way out.
#pragma once

#include <cstdlib>
#include <memory>

namespace orvex::viewer {

struct TFreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeReply>;

}  // namespace orvex::viewer
