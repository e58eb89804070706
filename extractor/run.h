#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex {

// The control file that the command line names with -c FILE, --ctl FILE or --ctl=FILE
// (the last one given wins); nothing when it names none. Every other argument is ignored.
std::optional<std::string> ControlFileArgument(const std::vector<std::string>& args);

// One whole run of the extractor on its arguments (without the program name); gives the
// process exit code.
int RunExtractor(const std::vector<std::string>& args);

}  // namespace orvex
