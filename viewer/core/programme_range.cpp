#include "viewer/core/programme_range.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace orvex::viewer::core {

namespace {

constexpr std::int32_t kDayMinutes = 1440;

// The entries of one file, at the dates the day lists give them: before the file's
// midnight on its own date, after it (the day list of the next date carries them) on
// the next.
void PlaceFile(const TStore& store, const TChannel& channel, const TDate& fileDate,
               const TDate& first, const TDate& last, std::vector<TPlacedProgram>& placed) {
  TPrograms list;
  if (!store.LoadProgrammeFile(channel, list, fileDate)) return;
  for (int i = 0; i < list.Count(); ++i) {
    const TProgram* entry = list.At(i);
    const bool carried = entry->DayMinute >= kDayMinutes;
    const TProgram placedEntry = carried ? TProgram::CreateCarried(*entry) : *entry;
    const TDate date = carried ? NextDay(fileDate) : fileDate;
    if (placedEntry.DayMinute >= kDayMinutes || DateBefore(date, first) || DateBefore(last, date)) {
      continue;
    }
    placed.push_back(TPlacedProgram{date, placedEntry.DayMinute, placedEntry.Title, fileDate});
  }
}

}  // namespace

bool DateBefore(const TDate& a, const TDate& b) {
  return std::tie(a.Year, a.Month, a.Day) < std::tie(b.Year, b.Month, b.Day);
}

std::vector<TPlacedProgram> LoadRange(const TStore& store, const TChannel& channel,
                                      const TDateRange& range) {
  std::vector<TPlacedProgram> placed;
  if (range.Days <= 0) return placed;
  const TDate last = range.Last();
  TDate fileDate = PreviousDay(range.First);
  for (int i = 0; i <= range.Days; ++i, fileDate = NextDay(fileDate)) {
    PlaceFile(store, channel, fileDate, range.First, last, placed);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const TPlacedProgram& a, const TPlacedProgram& b) {
                     if (!(a.Date == b.Date)) return DateBefore(a.Date, b.Date);
                     return a.Minute < b.Minute;
                   });
  return placed;
}

}  // namespace orvex::viewer::core
