// One message area held in memory behind the library's C interface (kelbo.h), so that the
// extractor's scan runs unchanged on messages made from fuzz input. Every identifier opens
// it, as a JAM area.
#ifndef TOOLS_FUZZ_MEMORY_AREA_H
#define TOOLS_FUZZ_MEMORY_AREA_H

#include <cstdint>
#include <string>
#include <vector>

#include "kelbo/kelbo.h"

namespace orvex::fuzz {

struct MemoryMessage {
  int32_t number = 0;    // ascending, above 0
  bool readable = true;  // false: OpenMessage fails, as on a damaged header
  std::string from;      // at most KELBO_TEXT_MAX bytes, no zero byte
  std::string subject;   // the same
  kelboDateTime written{};
  std::string text;  // lines as the library splits them
};

// The area that the next open finds.
void SetMemoryArea(std::vector<MemoryMessage> messages);

}  // namespace orvex::fuzz

#endif  // TOOLS_FUZZ_MEMORY_AREA_H
