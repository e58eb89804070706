// A schedule posting as the scan collects it: the sections that share a subject key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
};

// The postings of one scan in the order they were first met, with indexes beside the
// list: every message looks up its posting and section, and an area may hold many.
class TPostings {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The first posting with this subject; when `byDate`, the first that also has this
  // written date-time (equal as CompareDateTime tells it). npos when there is none.
  std::size_t Find(const std::string& subject, const TDateTime& written, bool byDate) const;

  // Appends a posting that has no sections yet; gives its index.
  std::size_t Add(TPosting posting);

  // Appends section `number` to the posting; nullptr when it has that section already.
  TSection* AddSection(std::size_t posting, std::int32_t number);

  TPosting& operator[](std::size_t i) { return List_[i]; }
  const std::vector<TPosting>& List() const { return List_; }

 private:
  std::vector<TPosting> List_;
  std::unordered_map<std::string, std::size_t> BySubject_;
  std::unordered_map<std::string, std::size_t> BySubjectAndDate_;
  std::vector<std::unordered_set<std::int32_t>> SectionNumbers_;
};

// The sections 1 to SectionCount in number order; empty with `missing` set to the first
// absent number when one is absent (0 when none is).
std::vector<const TSection*> SectionsInOrder(const TPosting& posting, std::int32_t& missing);

}  // namespace orvex
