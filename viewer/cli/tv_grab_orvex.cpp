// tv_grab_orvex: the programme store as an XMLTV grabber.
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/platform.h"
#include "viewer/cli/grabber.h"
#include "viewer/cli/orvexq.h"

int main(int argc, char** argv) {
  // A reader that went away is a failed write, reported like any other.
  orvex::platform::PrepareStandardStreams();
  const char* home = std::getenv("HOME");
  orvex::viewer::cli::TGrabberContext context{
      orvex::viewer::cli::SystemNow(), home != nullptr ? home : "", std::cin, std::cout, std::cerr};
  return orvex::viewer::cli::RunGrabber({argv + 1, argv + argc}, context);
}
