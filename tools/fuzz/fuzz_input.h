// A fuzz input carries the files of one area: every file but the last is preceded by its
// length (32 bits, little-endian), the last takes what remains. make_seeds.sh packs real
// areas this way.
#ifndef TOOLS_FUZZ_FUZZ_INPUT_H
#define TOOLS_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kelbo/area.h"
#include "kelbo/textlines.h"

namespace kelbo::fuzz {

inline std::vector<std::string> SplitFiles(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> files;
  size_t at = 0;
  for (size_t i = 0; i + 1 < count; ++i) {
    uint32_t length = 0;
    for (size_t k = 0; k < 4; ++k)
      length |= static_cast<uint32_t>(at + k < size ? data[at + k] : 0) << (8 * k);
    at = at + 4 < size ? at + 4 : size;
    const size_t take = length < size - at ? length : size - at;
    files.emplace_back(reinterpret_cast<const char*>(data) + at, take);
    at += take;
  }
  files.emplace_back(reinterpret_cast<const char*>(data) + at, size - at);
  return files;
}

// Everything the C interface does with an area: walk up and down, read every message and
// every line of it.
inline void WalkEverything(Area& area) {
  for (int32_t number = area.FindFrom(1); number != 0;
       number = number == INT32_MAX ? 0 : area.FindFrom(number + 1)) {
    Message message;
    if (area.Read(number, message) != KELBO_OK) continue;
    TextLines lines;
    lines.Reset(std::move(message.text));
    while (!lines.AtEnd()) lines.Next(KELBO_TEXT_MAX);
  }
  for (int32_t number = area.FindBefore(INT32_MAX); number != 0; number = area.FindBefore(number)) {
  }
  CountMessages(area);
}

}  // namespace kelbo::fuzz

#endif  // TOOLS_FUZZ_FUZZ_INPUT_H
