// What the reminders mean against the store and the clock: which programme each one
// names, which are due, the notification's words, and the marks of a day's grid. A face
// calls CheckReminders from its timer and shows what it gives; the clock is a parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/programmes.h"
#include "viewer/core/reminders.h"

namespace orvex::viewer::core {

// Minutes since 1970-01-01 00:00 of the local wall clock: an order of wall times, with
// no zone in it (a summer-time change moves no reminder).
std::int64_t WallMinute(const TDate& date, int minute);
std::int64_t WallMinute(const TNow& now);

// A programme with its end: where the next entry of its channel starts.
struct TProgrammeSpan {
  TPlacedProgram Programme;
  std::optional<TPlacedProgram> Next;  // none: the last entry the store has for a while

  // The end on the wall clock: the next start, or without one the midnight after the
  // start, when the programme counts as over.
  std::int64_t End() const;
  bool OverAt(const TNow& now) const { return WallMinute(now) >= End(); }
  bool OnAt(const TNow& now) const;
};

// The channel's programmes that start on the range's dates, each with its end. The next
// entry may lie beyond the range; one from a file more than a day away is no end.
std::vector<TProgrammeSpan> LoadSpans(const TStore& store, const TChannel& channel,
                                      const TDateRange& range);
// The programme of the channel that starts at that date and minute; none when the store
// has no such entry.
std::optional<TProgrammeSpan> FindProgramme(const TStore& store, const TChannel& channel,
                                            const TDate& date, int minute);

// The channel of that Id in the list; null when there is none (then nothing of it can be
// found in the store).
const TChannel* FindChannelById(const std::vector<TChannel>& channels, const std::string& id);

// A reminder or rule as `remind list` shows it.
struct TReminderLine {
  int Id = 0;
  bool Series = false;
  std::string ChannelId;     // 1251
  std::string ChannelTitle;  // the channel's title, or its id when the list has none
  TDate Date;                // reminder only
  int Minute = 0;            // reminder only
  std::string Title;         // the programme's, or the rule's
  bool Found = false;        // reminder: the programme is in the store
  bool Notified = false;
};
std::vector<TReminderLine> ReminderLines(const TStore& store, const std::vector<TChannel>& channels,
                                         const TReminders& reminders);

// What a notification says and where choosing it leads.
struct TNotification {
  int Id = 0;  // the reminder's
  std::string ChannelId;
  std::string ChannelTitle;  // 1251
  TDate Date;                // the programme's: the day the main window shows
  int Minute = 0;
  std::string Title;  // 1251

  // "ОРТ, 21:00": the channel and the start; the title is the text below it.
  std::string Caption() const;
  // "21:00 ОРТ: Title", for one line.
  std::string Text() const;
};

// The coming days whose series matches count: from yesterday (whose programmes may
// still be on) to the day after tomorrow (a lead of up to a day).
TDateRange DueRange(const TNow& now);

// How often the reminder timer makes its pass: well within a minute, so that a
// notification comes in the minute it is due.
inline constexpr int kReminderCheckMs = 15 * 1000;

// One pass of the reminder timer, as one change of the file: reminders whose programme
// is over are removed (a reminder missed while nothing ran is thus dropped, unless its
// programme is still on); a programme that starts within `leadMinutes` of now or is on,
// and has not been notified, is notified and marked so in the file (a series match
// becomes a notified reminder of its rule); reminders whose programme is not in the store
// are kept and not notified. One notification per programme, a one-off and a series
// match of the same one included. Throws as TReminderFile::Change.
// Also gives what the file holds afterwards, so that the face redraws its marks when
// another program (orvexq) has changed the file.
struct TReminderPass {
  std::vector<TNotification> Notifications;  // in time order
  TReminders Reminders;
};
TReminderPass CheckReminders(TReminderFile& file, const TStore& store,
                             const std::vector<TChannel>& channels, const TNow& now,
                             int leadMinutes);

// Removes the reminders whose programme is over, as one change of the file; what the file
// holds afterwards. Throws as TReminderFile::Change.
TReminders PruneReminders(TReminderFile& file, const TStore& store,
                          const std::vector<TChannel>& channels, const TNow& now);

// Every programme that a reminder or a rule names and that is not over, in time order:
// what `orvexq ics` exports.
struct TRemindedProgramme {
  const TChannel* Channel = nullptr;
  TProgrammeSpan Span;
};
std::vector<TRemindedProgramme> RemindedProgrammes(const TStore& store,
                                                   const std::vector<TChannel>& channels,
                                                   const TReminders& reminders, const TNow& now,
                                                   const TDateRange& seriesRange);

// The mark of a grid row.
enum class TMarkKind { None, Reminder, Series };
struct TMark {
  TMarkKind Kind = TMarkKind::None;
  int Id = 0;  // the reminder's or the rule's
};
// A one-off reminder comes before a rule.
TMark MarkOf(const TReminders& reminders, const std::string& channelId, const TDate& date,
             int minute, const std::string& title);

// The programmes of the rows that ShowDay gives for the channel, date and moment, in row
// order: the evening programme that FindCurrent puts on top belongs to the day before.
std::vector<TPlacedProgram> DayProgrammes(const TStore& store, const TChannel& channel,
                                          const TDate& date, const TNow& now);
// The marks of those rows.
std::vector<TMark> DayMarks(const TStore& store, const TReminders& reminders,
                            const TChannel& channel, const TDate& date, const TNow& now);

// Marking a programme from the grid.
enum class TMarkResult { Marked, Unmarked, Over, NotFound };
// Sets a one-off reminder, or takes it away when there is one. A programme already over
// cannot be marked (its reminder can still be taken away). Throws as TReminderFile::Change.
TMarkResult ToggleReminder(TReminderFile& file, const TStore& store, const TChannel& channel,
                           const TDate& date, int minute, const TNow& now);
// Sets the rule for the programme's title on its channel, or takes away the rule that
// matches it.
TMarkResult ToggleSeries(TReminderFile& file, const TStore& store, const TChannel& channel,
                         const TDate& date, int minute, const TNow& now);

}  // namespace orvex::viewer::core
