#include <cstdlib>
#include <exception>
#include <string>

#include "common/platform.h"
#include "extractor/console.h"
#include "extractor/run.h"

namespace {

// A failure that nothing foresaw ends the run with a line on the console: standard error
// is never written, and a runtime's own report would go there.
constexpr int kExitUnforeseen = 1;

[[noreturn]] void EndQuietly() {
  std::_Exit(kExitUnforeseen);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(EndQuietly);
  try {
    const int code = orvex::RunExtractor(orvex::platform::Arguments(argc, argv));
    orvex::FlushOut();
    return code;
  } catch (const std::exception& failure) {
    orvex::WriteOut(std::string("\runforeseen failure: ") + failure.what() + "\r\n");
  } catch (...) {
    orvex::WriteOut("\runforeseen failure\r\n");
  }
  orvex::FlushOut();
  return kExitUnforeseen;
}
