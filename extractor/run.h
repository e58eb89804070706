#pragma once

#include <string>
#include <vector>

namespace orvex {

// One whole run of the extractor on its arguments (without the program name); gives the
// process exit code.
int RunExtractor(const std::vector<std::string>& args);

}  // namespace orvex
