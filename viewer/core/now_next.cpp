/*
 * Builds display rows for two cross-channel lists from programmes read through the store. The
 * now-and-next path walks each channel's spans and looks further ahead only when nothing is on;
 * the search path reshapes title matches into rows. Now-and-next rows point at the caller's
 * channels, so that vector must outlive them unchanged.
 */
#include "viewer/core/now_next.h"

#include "common/text.h"
#include "viewer/core/reminder_schedule.h"
#include "viewer/core/search.h"

namespace orvex::viewer::core {

std::vector<TNowNextRow> NowAndNext(const TStore& store, const std::vector<TChannel>& channels,
                                    const TNow& now) {
  std::vector<TNowNextRow> rows;
  // Yesterday's evening may still be on; today's last programme ends tomorrow.
  const TDateRange range{PreviousDay(now.Date), 2};
  const std::int64_t at = WallMinute(now);
  for (const TChannel& channel : channels) {
    TNowNextRow row;
    row.Channel = &channel;
    const std::vector<TProgrammeSpan> spans = LoadSpans(store, channel, range);
    for (const TProgrammeSpan& span : spans) {
      if (!span.OnAt(now)) continue;
      row.HasNow = true;
      row.NowTime = MinuteText(span.Programme.Minute);
      row.NowTitle = span.Programme.Title;
      if (span.Next) {
        row.HasNext = true;
        row.NextDate = span.Next->Date;
        row.NextTime = MinuteText(span.Next->Minute);
        row.NextTitle = span.Next->Title;
      }
    }
    // A running last entry keeps an empty next: at 21:00, with 20:00 the final entry, no later
    // start is sought.
    if (!row.HasNow) {
      // Nothing on: the first programme still to come today or tomorrow.
      for (const TProgrammeSpan& span : LoadSpans(store, channel, TDateRange{now.Date, 2})) {
        // Strictly later, so an entry starting this very minute is not still to come. Stopping at
        // the first match relies on time order: at 08:00, entries at 09:00 and 19:00 give 09:00.
        if (WallMinute(span.Programme.Date, span.Programme.Minute) > at) {
          row.HasNext = true;
          row.NextDate = span.Programme.Date;
          row.NextTime = MinuteText(span.Programme.Minute);
          row.NextTitle = span.Programme.Title;
          break;
        }
      }
    }
    // Added even when both halves are empty, so row i belongs to channel i.
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TSearchRow> SearchRows(const TStore& store, const std::vector<TChannel>& channels,
                                   const TDateRange& range, const std::string& text) {
  std::vector<const TChannel*> pointers;
  for (const TChannel& channel : channels) pointers.push_back(&channel);
  std::vector<TSearchRow> rows;
  for (const TFoundProgram& found : SearchTitles(store, pointers, range, text)) {
    const TPlacedProgram& p = found.Programme;
    // Filled by position: the last four fields are all strings, so reordering them in the struct
    // would still compile but swap the columns.
    rows.push_back(TSearchRow{found.Channel, p.Date, p.Minute, IsoDate(p.Date),
                              MinuteText(p.Minute), found.Channel->Title, p.Title});
  }
  return rows;
}

TDateRange SearchRange(const TDate& today) {
  return TDateRange{today, kSearchDays};
}

std::string IsoDate(const TDate& date) {
  return IntToStr(date.Year) + "-" + LeadingZero(date.Month) + "-" + LeadingZero(date.Day);
}

}  // namespace orvex::viewer::core
