// Which messages and which of their lines belong to the schedule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

// The sender whose messages carry the schedule.
inline constexpr const char* kRobotName = "ZeveDav";
// Lines that begin with the list's contact mailbox (its local part and "@") are dropped.
inline constexpr const char* kContactMailboxPrefix = "tvp@";

struct TSubjectKey {
  std::int32_t Section = 1;
  std::int32_t Count = 1;
  std::string Key;
};

// "[x/y] key" gives section x of y; a subject without "[" is section 1 of 1.
TSubjectKey CutSubject(const std::string& subject);

// Decides line by line which lines of one message's text are schedule text.
class TLineFilter {
 public:
  // True when the trimmed line is kept. Reads only the bytes of the view, so a line may
  // be a view into a larger text.
  bool Keep(std::string_view line) {
    if (line.empty()) return false;
    // Most lines of a schedule start with a digit or a letter that no dropped line and no
    // advert's edge starts with, and are decided by it; this is called line after line.
    if (!kFirstBytesToTest[static_cast<unsigned char>(line[0])]) return !InAdvert_;
    return KeepTested(line);
  }

 private:
  static const std::array<bool, 256> kFirstBytesToTest;
  bool KeepTested(std::string_view line);

  bool InAdvert_ = false;
};

}  // namespace orvex
