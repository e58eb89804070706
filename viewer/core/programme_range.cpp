#include "viewer/core/programme_range.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "viewer/core/local_instants.h"

namespace orvex::viewer::core {

namespace {

constexpr std::int32_t kDayMinutes = 1440;

// One file's entries as the day lists split them: before its midnight on its own date,
// after it (the next date's day list carries them) on the next.
struct TFileEntries {
  std::vector<TPlacedProgram> Own;
  std::vector<TPlacedProgram> Carried;
};

TFileEntries ReadFile(const TStore& store, const TChannel& channel, const TDate& fileDate) {
  TFileEntries entries;
  TPrograms list;
  if (!store.LoadProgrammeFile(channel, list, fileDate)) return entries;
  for (int i = 0; i < list.Count(); ++i) {
    const TProgram* entry = list.At(i);
    const bool carried = entry->DayMinute >= kDayMinutes;
    const TProgram placedEntry = carried ? TProgram::CreateCarried(*entry) : *entry;
    if (placedEntry.DayMinute >= kDayMinutes) continue;
    (carried ? entries.Carried : entries.Own)
        .push_back(TPlacedProgram{carried ? NextDay(fileDate) : fileDate, placedEntry.DayMinute,
                                  placedEntry.Title, fileDate});
  }
  return entries;
}

// A date's programmes in the order of its day list, the previous day's file's hours after
// midnight first, less the entries that the grid's "on now" finds never begin: those that
// would start before the one before them, when the date's own file begins earlier than
// the previous day's file stops. The instants decide as they do there (the hour an autumn
// change repeats may go back on the wall clock); the minutes where the zone cannot tell.
void PlaceDate(const TDate& date, std::vector<TPlacedProgram> day,
               std::vector<TPlacedProgram>& placed) {
  const auto earlier = [](const TPlacedProgram& a, const TPlacedProgram& b) {
    return a.Minute < b.Minute;
  };
  if (std::is_sorted(day.begin(), day.end(), earlier)) {
    placed.insert(placed.end(), day.begin(), day.end());
    return;
  }
  TInstantChain chain;
  std::int32_t latest = -1;
  for (TPlacedProgram& programme : day) {
    const bool begins = chain.Next(date, programme.Minute).has_value() ||
                        (!WallInstant(date, programme.Minute) && programme.Minute >= latest);
    if (!begins) continue;
    latest = std::max(latest, programme.Minute);
    placed.push_back(std::move(programme));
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
  TFileEntries before = ReadFile(store, channel, PreviousDay(range.First));
  TDate date = range.First;
  for (int i = 0; i < range.Days; ++i, date = NextDay(date)) {
    TFileEntries own = ReadFile(store, channel, date);
    std::vector<TPlacedProgram> day = std::move(before.Carried);
    day.insert(day.end(), own.Own.begin(), own.Own.end());
    PlaceDate(date, std::move(day), placed);
    before = std::move(own);
  }
  // Wall times in order, should the autumn hour have kept a later entry that reads earlier.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const TPlacedProgram& a, const TPlacedProgram& b) {
                     if (!(a.Date == b.Date)) return DateBefore(a.Date, b.Date);
                     return a.Minute < b.Minute;
                   });
  return placed;
}

}  // namespace orvex::viewer::core
