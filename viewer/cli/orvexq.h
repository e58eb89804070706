// orvexq: the programme store from a terminal, over the viewer core.
#pragma once

#include <string>
#include <vector>

#include "viewer/core/calendar.h"

namespace orvex::viewer::cli {

struct TOutput {
  std::string Out;  // UTF-8
  std::string Err;  // UTF-8
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// Runs one command line (without the program name); `clock` is "now" unless --now says
// otherwise. Gives the exit code.
// A field's text on one line, safe for a terminal: TAB, CR and LF become spaces (TAB parts
// the fields and a line end the records), every other control byte and DEL "?".
std::string OneLine(std::string text);

int RunOrvexq(const std::vector<std::string>& args, const core::TNow& clock, TOutput& output);

// The machine's local date and time, to the minute: the clock of both command-line programs.
core::TNow SystemNow();

}  // namespace orvex::viewer::cli
