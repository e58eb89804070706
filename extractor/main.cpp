#include <cstdlib>
#include <exception>
#include <string>

#include "common/platform.h"
#include "extractor/console.h"
#include "extractor/run.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#if defined(__GLIBC__)
  // The walk's readers allocate the texts that other threads let go: each reader's heap
  // grows a megabyte at a time instead of a page (hundreds of mprotect calls, each holding
  // up every thread's page faults). Room only reserved costs no memory until it is used.
  mallopt(M_TOP_PAD, 1 << 20);
#endif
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
