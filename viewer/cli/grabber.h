// tv_grab_orvex: the store as an XMLTV grabber, by the conventions that Tvheadend,
// tv_find_grabbers and tv_validate_grabber rely on.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"

namespace orvex::viewer::cli {

inline constexpr int kGrabberOk = 0;
inline constexpr int kGrabberFailed = 1;

struct TGrabberContext {
  core::TNow Clock;
  std::string Home;  // for the default configuration file; empty when unknown
  std::istream& In;  // --configure's answers
  std::ostream& Out;
  std::ostream& Err;
};

// Runs one command line (without the program name). 0, or 1 for any failure.
int RunGrabber(const std::vector<std::string>& args, TGrabberContext& context);

}  // namespace orvex::viewer::cli
