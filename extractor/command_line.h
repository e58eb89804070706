// What the extractor's command line asks for. Arguments it does not know are ignored: a
// tosser's hook may pass some of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

struct TCommandLine {
  enum class TAction { Run, Help, Version, Usage };
  TAction Action = TAction::Run;
  // -c FILE, --ctl FILE or --ctl=FILE, the last one given; nothing: orvex.ctl beside
  // the executable.
  std::optional<std::string> ControlFile;
  // --quiet: problem lines and the summary only.
  bool Quiet = false;
};

// --help or --version, whichever comes first, outranks everything; a -c or --ctl that
// ends the line without its file is the one argument error (Usage).
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The texts of --help, --version and of the argument error, each whole with its line ends.
std::string HelpText();
std::string VersionText();
std::string UsageText();

inline constexpr std::string_view kVersionName = "Orvex v2.03";

}  // namespace orvex
