// tv_grab_orvex: the programme store as an XMLTV grabber.
#include <cstdlib>
#include <exception>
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
  // What nothing foresaw (memory running out) ends the run with a word, not an abort.
  try {
    return orvex::viewer::cli::RunGrabber(orvex::platform::Arguments(argc, argv), context);
  } catch (const std::exception& failure) {
    std::cerr << "tv_grab_orvex: unforeseen failure: " << failure.what() << "\n";
  } catch (...) {
    std::cerr << "tv_grab_orvex: unforeseen failure\n";
  }
  return 1;
}
