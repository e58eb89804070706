// The programmes of a channel over a run of dates, each at the date and minute where the
// day lists put it, for the exports and the search that look at more than one day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

struct TDateRange {
  TDate First;
  int Days = 7;

  TDate Last() const { return AddDays(First, Days - 1); }
};

struct TPlacedProgram {
  TDate Date;               // the calendar date it starts on
  std::int32_t Minute = 0;  // from that date's midnight, 0 to 1439
  std::string Title;        // 1251
  TDate FileDate;           // the date of the programme file it comes from
};

// Every entry of the channel that starts on a date of the range, once, in time order
// (file order for equal times). The hours after a file's midnight go to the next date
// whether or not that date has a file of its own; the file of the day before the range
// gives its after-midnight entries. Where a date's own file begins before the previous
// day's file stops, its entries that start before the last of those are left out: the
// grid's "on now" never reaches them, and a programme's end is where the next one begins. A file
// that cannot be read through is reported to the store's error sink and counts as missing. Entries
// that the day list would put beyond its own midnight (times such as 50:00) have no date and are
// left out.
std::vector<TPlacedProgram> LoadRange(const TStore& store, const TChannel& channel,
                                      const TDateRange& range);

// Dates compared as the calendar orders them.
bool DateBefore(const TDate& a, const TDate& b);

}  // namespace orvex::viewer::core
