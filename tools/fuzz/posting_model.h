// What one run over a memory area hands the store, worked out from the rules of the scan
// and the parser on their own, without the extractor's code for them.
#ifndef TOOLS_FUZZ_POSTING_MODEL_H
#define TOOLS_FUZZ_POSTING_MODEL_H

#include <cstddef>
#include <string>
#include <vector>

#include "extractor/control_file.h"
#include "tools/fuzz/memory_area.h"

namespace orvex::fuzz {

// A day block of an enabled channel, as the run meets it: the file it names ("MM/DD.Id"),
// the text it would write, its posting (counted from 0 in the order of the run) and the
// posting's written date-time.
struct ExpectedBlock {
  std::string Name;
  std::string Text;
  std::size_t Posting;
  kelboDateTime Written;
};

std::vector<ExpectedBlock> ExpectBlocks(const std::vector<MemoryMessage>& area,
                                        const TConfig& config);

}  // namespace orvex::fuzz

#endif  // TOOLS_FUZZ_POSTING_MODEL_H
