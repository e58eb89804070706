#include "console.h"

#include <utility>

#include "platform.h"

namespace orvex {

namespace {
std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void WriteOut(std::string_view text) {
  if (Sink()) {
    Sink()(text);
  } else {
    platform::WriteStdout(text);
  }
}

void SetConsoleSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace orvex
