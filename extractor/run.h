#pragma once

namespace orvex {

// One whole run of the extractor; gives the process exit code.
int RunExtractor();

}  // namespace orvex
