#include <cstdio>
#include <ctime>
#include <string>

#include "orvexq.h"

namespace {

orvex::viewer::core::TNow SystemNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  orvex::viewer::cli::TOutput output;
  const int code = orvex::viewer::cli::RunOrvexq({argv + 1, argv + argc}, SystemNow(), output);
  Write(stdout, output.Out);
  Write(stderr, output.Err);
  return code;
}
