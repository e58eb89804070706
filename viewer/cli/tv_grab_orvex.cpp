// tv_grab_orvex: the programme store as an XMLTV grabber.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "viewer/cli/grabber.h"

namespace {

orvex::viewer::core::TNow SystemNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

}  // namespace

int main(int argc, char** argv) {
  const char* home = std::getenv("HOME");
  orvex::viewer::cli::TGrabberContext context{SystemNow(), home != nullptr ? home : "", std::cin,
                                              std::cout, std::cerr};
  return orvex::viewer::cli::RunGrabber({argv + 1, argv + argc}, context);
}
