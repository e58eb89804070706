// A schedule posting as the scan collects it: the sections that share a subject key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text.h"

namespace orvex {

struct TSection {
  std::int32_t Number = 0;
  std::vector<std::string> Lines;  // kept lines, trimmed, none empty
};

struct TPosting {
  std::string Subject;
  std::int32_t SectionCount = 0;
  std::int32_t FirstMessage = 0;
  TDateTime Written{};
  std::vector<TSection> Sections;  // in arrival order

  const TSection* FindSection(std::int32_t number) const {
    for (const auto& section : Sections) {
      if (section.Number == number) return &section;
    }
    return nullptr;
  }
};

}  // namespace orvex
