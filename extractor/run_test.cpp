#include "extractor/run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

struct ArgumentCase {
  std::vector<std::string> args;
  std::optional<std::string> file;
};

TEST(ControlFileArgument, NamesTheFileOrNothing) {
  const ArgumentCase cases[] = {
      {{}, std::nullopt},
      {{"-c", "/etc/fido/orvex.ctl"}, "/etc/fido/orvex.ctl"},
      {{"--ctl", "tv.ctl"}, "tv.ctl"},
      {{"--ctl=tv.ctl"}, "tv.ctl"},
      {{"--ctl="}, ""},
      {{"-c", ""}, ""},
      // The word after -c is the file, whatever it looks like.
      {{"-c", "--ctl"}, "--ctl"},
      {{"-c", "first.ctl", "--ctl", "second.ctl"}, "second.ctl"},
      {{"extra", "-v", "-c", "tv.ctl", "more"}, "tv.ctl"},
      // Without a file the option is one more ignored argument.
      {{"-c"}, std::nullopt},
      {{"tv.ctl", "--ctl"}, std::nullopt},
      {{"-ctv.ctl", "-C", "tv.ctl", "--control", "tv.ctl", "--ctl:tv.ctl"}, std::nullopt},
  };
  for (const ArgumentCase& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " [" + arg + "]";
    EXPECT_EQ(ControlFileArgument(c.args), c.file) << line;
  }
}

}  // namespace
}  // namespace orvex
