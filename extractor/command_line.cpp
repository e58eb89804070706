/*
 * Turns the argument words into one TCommandLine in a single pass from left to right, and supplies
 * the texts for help, version and usage. A later file option replaces an earlier one, while the
 * action is fixed by the first word that leaves Run. A missing file name is only noted during the
 * pass and weighed at its end.
 */
#include "extractor/command_line.h"

namespace orvex {

namespace {
constexpr std::string_view kCtlEquals = "--ctl=";
constexpr std::string_view kUsageLine = "usage: orvex [--quiet] [-c FILE]\r\n";
}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool fileMissing = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-c" || arg == "--ctl") {
      // The word after the option is the file, whatever it looks like.
      if (i + 1 < args.size()) {
        // The increment consumes the file word, so in "-c --help" the second word is a file name
        // and no request for help.
        line.ControlFile = args[++i];
      } else {
        fileMissing = true;
      }
    } else if (arg.starts_with(kCtlEquals)) {
      // A bare "--ctl=" sets an empty name, which is not the same as leaving ControlFile without a
      // value.
      line.ControlFile = arg.substr(kCtlEquals.size());
    } else if (arg == "--quiet") {
      line.Quiet = true;
    } else if (line.Action == TCommandLine::TAction::Run && arg == "--help") {
      line.Action = TCommandLine::TAction::Help;
    } else if (line.Action == TCommandLine::TAction::Run && arg == "--version") {
      line.Action = TCommandLine::TAction::Version;
    }
  }
  // Only the last word can lack its file, so "--help -c" arrives here with Help already chosen and
  // keeps it.
  if (fileMissing && line.Action == TCommandLine::TAction::Run)
    line.Action = TCommandLine::TAction::Usage;
  return line;
}

std::string HelpText() {
  return std::string(kUsageLine) +
         "\r\n"
         "Reads the control file, walks the message area it names and writes one programme\r\n"
         "file per channel and day into the programme store. Never rewrites a file of\r\n"
         "this year: run it as often as wanted.\r\n"
         "\r\n"
         "  -c FILE, --ctl FILE  the control file (default: orvex.ctl beside the program)\r\n"
         "  --quiet              only problem lines and the summary, no progress counter\r\n"
         "  --help               this text\r\n"
         "  --version            the version\r\n"
         "\r\n"
         "Exit codes: 0 done, 1 an unforeseen failure, 2 the store busy or its lock\r\n"
         "impossible, 255 the control file unreadable. See orvex(1).\r\n";
}

std::string VersionText() {
  return std::string(kVersionName) +
         "\r\n"
         "Copyright (c) 2026 The Orvex developers; MIT licence.\r\n";
}

std::string UsageText() {
  return std::string(kUsageLine);
}

}  // namespace orvex
