// Wall times of the programme lists as instants of the local time zone, by one rule for
// every caller (export, "on now", tray lines): a list only goes forward. A wall time that
// the clocks show twice (the autumn change) is its first instant unless the list is already
// past it; one that they skip (the spring change) is read as the clocks read it after the
// change. mktime's guess from its earlier calls plays no part.
#pragma once

#include <cstdint>
#include <optional>

#include "viewer/core/calendar.h"

namespace orvex::viewer::core {

struct TInstant {
  std::int64_t Utc = 0;     // seconds since the epoch
  int OffsetMinutes = 0;    // east of UTC, at that instant
  TDate Date;               // what the clocks show then: the date
  std::int32_t Minute = 0;  // and the minute of it, 0 to 1439
};

// The instants of the successive wall times of one list.
class TInstantChain {
 public:
  // The instant of the next wall time (`minute` from the date's midnight, 0 to 1439).
  // None when it would lie before the previous one (that entry is left out; the chain
  // stays where it was) or when the system cannot tell the zone's offsets.
  std::optional<TInstant> Next(const TDate& date, std::int32_t minute);

 private:
  std::optional<std::int64_t> Previous_;
};

// A clock's "now" at an instant (seconds since the epoch): what the local clocks show then,
// with the instant itself, so that the hour an autumn change repeats is read right on its
// second pass too. For a face whose toolkit gives only the wall time.
TNow NowAt(std::int64_t utc);

// The instant of a wall time read on its own: as the first entry of a list.
std::optional<TInstant> WallInstant(const TDate& date, std::int32_t minute);

}  // namespace orvex::viewer::core
