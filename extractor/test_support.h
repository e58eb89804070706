// The console captured for the extractor's tests; the helpers every module's tests share
// are in common/testing/testutil.h.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "extractor/console.h"

namespace orvex::testing_support {

// Everything written to the console while the object lives.
class CapturedConsole {
 public:
  CapturedConsole() {
    SetConsoleSink([this](std::string_view text) { text_ += text; });
  }
  ~CapturedConsole() { SetConsoleSink(nullptr); }
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;
  // What was written since the last call.
  std::string Take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

}  // namespace orvex::testing_support
