// A schedule posting as the scan collects it: the sections that share a subject key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/text.h"

namespace orvex {

// The kept lines of a section, in order. They stay in memory until their posting is cut, or
// to the end of the walk, so they are held end to end in one text, each behind its length:
// a line costs its bytes and one more (five from 255 bytes on), not a string of its own.
class TLines {
 public:
  TLines() = default;
  TLines(std::initializer_list<std::string_view> lines) { *this = lines; }
  TLines& operator=(std::initializer_list<std::string_view> lines) {
    clear();
    for (const auto line : lines) push_back(line);
    return *this;
  }

  void push_back(std::string_view line) {
    if (line.size() < kLong) {
      Text_ += static_cast<char>(line.size());
    } else {
      Text_ += static_cast<char>(kLong);
      const auto size = static_cast<std::uint32_t>(line.size());
      for (int shift = 0; shift < 32; shift += 8)
        Text_ += static_cast<char>((size >> shift) & 0xFF);
    }
    Text_ += line;
    ++Size_;
  }
  // Room for the kept lines of a text of `bytes`: a line's end makes way for its length,
  // which takes four bytes more from 255 bytes on.
  void reserve_for_text(std::size_t bytes) { Text_.reserve(bytes + bytes / 64 + 8); }
  // Empty; the room stays, for the next lines.
  void clear() {
    Text_.clear();
    Size_ = 0;
  }
  std::size_t size() const { return Size_; }
  bool empty() const { return Size_ == 0; }
  // Equal for equal lines, and all but surely different for different ones.
  std::uint32_t Hash() const {
    const std::uint64_t hash = std::hash<std::string>{}(Text_);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }
  std::string_view operator[](std::size_t i) const {
    auto at = begin();
    while (i-- > 0) ++at;
    return *at;
  }

  class const_iterator {
   public:
    const_iterator(const std::string& text, std::size_t at) : Text_(&text), At_(at) {}
    std::string_view operator*() const {
      const auto [start, length] = Line();
      return std::string_view(*Text_).substr(start, length);
    }
    const_iterator& operator++() {
      const auto [start, length] = Line();
      At_ = start + length;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return At_ == other.At_; }

   private:
    // Where the line at At_ starts behind its length, and its length.
    std::pair<std::size_t, std::size_t> Line() const {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*Text_)[i]); };
      if (byte(At_) < kLong) return {At_ + 1, byte(At_)};
      std::uint32_t size = 0;
      for (int i = 4; i >= 1; --i) size = (size << 8) | byte(At_ + static_cast<std::size_t>(i));
      return {At_ + 5, size};
    }
    const std::string* Text_;
    std::size_t At_;
  };
  const_iterator begin() const { return {Text_, 0}; }
  const_iterator end() const { return {Text_, Text_.size()}; }

 private:
  static constexpr unsigned char kLong = 0xFF;  // a four-byte length follows
  std::string Text_;
  std::size_t Size_ = 0;
};

struct TSection {
  std::int32_t Number = 0;
  TLines Lines;                 // kept lines, trimmed, none empty
  std::int32_t Message = 0;     // the message they came from, to read them again
  std::uint32_t LinesHash = 0;  // of the lines as the walk kept them, to know them again
};

struct TPosting {
  std::string Subject;
  std::int32_t SectionCount = 0;
  std::int32_t FirstMessage = 0;
  TDateTime Written{};
  std::vector<TSection> Sections;  // in arrival order
  bool LinesLetGo = false;         // the sections' lines are gone until read again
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
  bool HasSection(std::size_t posting, std::int32_t number) const;

  TPosting& operator[](std::size_t i) { return List_[i]; }
  const std::vector<TPosting>& List() const { return List_; }
  std::vector<TPosting>& List() { return List_; }

 private:
  // An area holds thousands of postings: the indexes keep no copy of a subject, only its
  // hash beside the posting's index, and the list itself is compared.
  using TIndex = std::unordered_multimap<std::size_t, std::size_t>;
  std::size_t FindIn(const TIndex& index, std::size_t hash, const std::string& subject,
                     const TDateTime* written) const;

  std::vector<TPosting> List_;
  TIndex BySubject_;
  TIndex BySubjectAndDate_;
  // A posting's few sections are looked through; only one with many gets a set of its
  // numbers.
  static constexpr std::size_t kSectionsLookedThrough = 16;
  std::unordered_map<std::size_t, std::unordered_set<std::int32_t>> ManySections_;
};

// The sections 1 to SectionCount in number order; empty with `missing` set to the first
// absent number when one is absent (0 when none is).
std::vector<const TSection*> SectionsInOrder(const TPosting& posting, std::int32_t& missing);

}  // namespace orvex
