// A schedule posting as the scan collects it: the sections that share a subject key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/text.h"

namespace orvex {

// The kept lines of a section, in order. They stay in memory until the whole area has been
// walked, so they are held end to end in one text: a line costs its bytes and an offset,
// not a string of its own.
class TLines {
 public:
  TLines() = default;
  TLines(std::initializer_list<std::string_view> lines) { *this = lines; }
  TLines& operator=(std::initializer_list<std::string_view> lines) {
    Text_.clear();
    Ends_.clear();
    for (const auto line : lines) push_back(line);
    return *this;
  }

  void push_back(std::string_view line) {
    Text_ += line;
    Ends_.push_back(static_cast<std::uint32_t>(Text_.size()));
  }
  // Empty; the room stays, for the next lines.
  void clear() {
    Text_.clear();
    Ends_.clear();
  }
  std::size_t size() const { return Ends_.size(); }
  bool empty() const { return Ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : Ends_[i - 1];
    return std::string_view(Text_).substr(begin, Ends_[i] - begin);
  }

  class const_iterator {
   public:
    const_iterator(const TLines& lines, std::size_t at) : Lines_(&lines), At_(at) {}
    std::string_view operator*() const { return (*Lines_)[At_]; }
    const_iterator& operator++() {
      ++At_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return At_ == other.At_; }

   private:
    const TLines* Lines_;
    std::size_t At_;
  };
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, size()}; }

 private:
  std::string Text_;
  std::vector<std::uint32_t> Ends_;
};

struct TSection {
  std::int32_t Number = 0;
  TLines Lines;  // kept lines, trimmed, none empty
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
  bool HasSection(std::size_t posting, std::int32_t number) const {
    return SectionNumbers_[posting].count(number) != 0;
  }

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
