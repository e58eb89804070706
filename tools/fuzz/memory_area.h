// One message area held in memory, behind the library's own C interface (kelbo.h): the
// library's opener is replaced, so that the extractor's scan runs unchanged on messages
// made from fuzz input or a test. Every identifier of a known kind opens it.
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
  bool cut = false;      // the text went from the file after the header was read
  std::string from;      // at most KELBO_TEXT_MAX bytes, no zero byte
  std::string subject;   // the same
  kelboDateTime written{};
  std::string text;  // lines as the library splits them
};

// The area that every open finds from here on.
void SetMemoryArea(std::vector<MemoryMessage> messages);

}  // namespace orvex::fuzz

#endif  // TOOLS_FUZZ_MEMORY_AREA_H
