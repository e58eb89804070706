#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "extractor/command_line.h"

namespace orvex {
namespace {

using TAction = TCommandLine::TAction;

struct ArgumentCase {
  std::vector<std::string> args;
  TAction action;
  std::optional<std::string> file;
  bool quiet = false;
};

TEST(ParseCommandLine, FileQuietHelpVersionAndTheOneError) {
  const ArgumentCase cases[] = {
      {{}, TAction::Run, std::nullopt},
      {{"-c", "/etc/fido/orvex.ctl"}, TAction::Run, "/etc/fido/orvex.ctl"},
      {{"--ctl", "tv.ctl"}, TAction::Run, "tv.ctl"},
      {{"--ctl=tv.ctl"}, TAction::Run, "tv.ctl"},
      {{"--ctl="}, TAction::Run, ""},
      {{"-c", ""}, TAction::Run, ""},
      // The word after -c is the file, whatever it looks like.
      {{"-c", "--ctl"}, TAction::Run, "--ctl"},
      {{"-c", "--help"}, TAction::Run, "--help"},
      {{"-c", "first.ctl", "--ctl", "second.ctl"}, TAction::Run, "second.ctl"},
      // Unknown arguments are ignored, wherever they stand.
      {{"extra", "-v", "-c", "tv.ctl", "more"}, TAction::Run, "tv.ctl"},
      {{"-ctv.ctl", "-C", "tv.ctl", "--control", "tv.ctl", "--ctl:tv.ctl", "-h", "-q"},
       TAction::Run,
       std::nullopt},
      {{"--quiet", "-c", "tv.ctl"}, TAction::Run, "tv.ctl", true},
      {{"-c", "tv.ctl", "--quiet"}, TAction::Run, "tv.ctl", true},
      // An option without its file is the one error.
      {{"-c"}, TAction::Usage, std::nullopt},
      {{"tv.ctl", "--ctl"}, TAction::Usage, std::nullopt},
      {{"-c", "tv.ctl", "-c"}, TAction::Usage, "tv.ctl"},
      // --help and --version outrank it, the first of them the other.
      {{"--help"}, TAction::Help, std::nullopt},
      {{"--version", "--help"}, TAction::Version, std::nullopt},
      {{"-c", "--help", "--help", "-c"}, TAction::Help, "--help"},
  };
  for (const ArgumentCase& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " [" + arg + "]";
    const TCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.Action, c.action) << line;
    EXPECT_EQ(parsed.ControlFile, c.file) << line;
    EXPECT_EQ(parsed.Quiet, c.quiet) << line;
  }
}

}  // namespace
}  // namespace orvex
