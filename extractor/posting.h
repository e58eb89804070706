// A schedule posting as the scan collects it: the sections that share a subject key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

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
  // Gives back the room that growing left over.
  void ShrinkToFit() {
    Text_.shrink_to_fit();
    Ends_.shrink_to_fit();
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

  const TSection* FindSection(std::int32_t number) const {
    for (const auto& section : Sections) {
      if (section.Number == number) return &section;
    }
    return nullptr;
  }
};

}  // namespace orvex
