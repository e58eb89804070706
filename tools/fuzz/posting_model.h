// What the store must hold after one run over a memory area, worked out from the rules of
// the scan, the parser and the store on their own, without the extractor's code.
#ifndef TOOLS_FUZZ_POSTING_MODEL_H
#define TOOLS_FUZZ_POSTING_MODEL_H

#include <map>
#include <string>
#include <vector>

#include "extractor/control_file.h"
#include "tools/fuzz/memory_area.h"

namespace orvex::fuzz {

struct ExpectedStore {
  // "MM/DD.Id" -> the text of every day block that names that file, in the order of the
  // run. A run writes one of them (which one is the store's rule) and nothing else.
  std::map<std::string, std::vector<std::string>> Files;
  int Blocks = 0;  // day blocks of enabled channels
};

ExpectedStore ExpectStore(const std::vector<MemoryMessage>& area, const TConfig& config);

}  // namespace orvex::fuzz

#endif  // TOOLS_FUZZ_POSTING_MODEL_H
