#include <cstdio>
#include <exception>
#include <string>

#include "common/platform.h"
#include "viewer/cli/orvexq.h"

namespace {

bool Write(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away is a failed write, reported like any other.
  orvex::platform::PrepareStandardStreams();
  orvex::viewer::cli::TOutput output;
  int code = orvex::viewer::cli::kExitUsage;
  // What nothing foresaw (memory running out) ends the run with a word, not an abort.
  try {
    code = orvex::viewer::cli::RunOrvexq(orvex::platform::Arguments(argc, argv),
                                         orvex::viewer::cli::SystemNow(), output);
  } catch (const std::exception& failure) {
    output = {};
    output.Err = std::string("orvexq: unforeseen failure: ") + failure.what() + "\n";
  } catch (...) {
    output = {};
    output.Err = "orvexq: unforeseen failure\n";
  }
  if (!Write(stdout, output.Out)) {
    output.Err += "orvexq: cannot write to standard output\n";
    code = orvex::viewer::cli::kExitUsage;
  }
  Write(stderr, output.Err);
  return code;
}
