/*
 * Brings the reminder file, the programme store and the clock together to give due notifications,
 * grid marks and the results of toggling. A reminder holds a channel, a date and a minute but no
 * title or end, so its programme is looked up in the store when needed. LoadSpans gives each
 * programme its end from the entry that follows, and what is over or due is then decided by
 * comparing wall-clock minutes. CheckReminders, PruneReminders and the two toggles alter the
 * reminders within TReminderFile::Change, where the callback's result says whether it altered
 * anything; the other functions only read.
 */
#include "viewer/core/reminder_schedule.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace orvex::viewer::core {

namespace {

constexpr int kDayMinutes = 1440;

// Files of the same date or of neighbouring dates: nothing unknown lies between them.
bool Neighbours(const TDate& a, const TDate& b) {
  // Tested in both directions, so the order of the arguments does not matter. NextDay also joins
  // 31 December to 1 January.
  return a == b || NextDay(a) == b || NextDay(b) == a;
}

std::int64_t Start(const TProgrammeSpan& span) {
  return WallMinute(span.Programme.Date, span.Programme.Minute);
}

// Due from the lead time before the start until the end: with a start at 21:00 and a lead of 10
// minutes, from 20:50 on. A programme already running is still due, so one found late is notified
// as long as it is not over.
bool Due(const TProgrammeSpan& span, const TNow& now, int leadMinutes) {
  return !span.OverAt(now) && WallMinute(now) >= Start(span) - leadMinutes;
}

// The id is passed in because a series match gets its own only at the moment it is notified.
TNotification Notify(int id, const TChannel& channel, const TProgrammeSpan& span) {
  return TNotification{id,
                       channel.Id,
                       channel.Title,
                       span.Programme.Date,
                       span.Programme.Minute,
                       span.Programme.Title};
}

// The spans of each channel over one range, read once per pass.
class TSpanCache {
 public:
  // Keeps a reference to the store, so the cache must not outlive it. It also does not see files
  // that change after a channel was first read, which suits its use within a single pass.
  TSpanCache(const TStore& store, TDateRange range) : Store_(store), Range_(range) {}

  // Reads the channel on the first call and reuses the result, so several rules on one channel
  // cost one read. The key is the channel's address, so the list of channels must not change
  // meanwhile. The reference given stays valid when other channels are added, as a std::map does
  // not move its elements.
  const std::vector<TProgrammeSpan>& Of(const TChannel& channel) {
    auto found = Spans_.find(&channel);
    if (found == Spans_.end()) {
      found = Spans_.emplace(&channel, LoadSpans(Store_, channel, Range_)).first;
    }
    return found->second;
  }

 private:
  const TStore& Store_;
  TDateRange Range_;
  std::map<const TChannel*, std::vector<TProgrammeSpan>> Spans_;
};

}  // namespace

std::int64_t WallMinute(const TDate& date, int minute) {
  // For example, 2 January 1970 at 00:30 is 1 * 1440 + 30 = 1470. The sum is made in 64 bits.
  return static_cast<std::int64_t>(DayNumber(date)) * kDayMinutes + minute;
}

std::int64_t WallMinute(const TNow& now) {
  return WallMinute(now.Date, now.Hour * 60 + now.Minute);
}

std::int64_t TProgrammeSpan::End() const {
  // An entry at 23:30 with no next one ends at 00:00, half an hour later. Of two entries with the
  // same start, the first ends where it begins and is therefore not on at any moment.
  return Next ? WallMinute(Next->Date, Next->Minute) : WallMinute(NextDay(Programme.Date), 0);
}

bool TProgrammeSpan::OnAt(const TNow& now) const {
  const std::int64_t at = WallMinute(now);
  // The start belongs to the programme and the end does not, so at the minute of a change only the
  // following programme is on.
  return WallMinute(Programme.Date, Programme.Minute) <= at && at < End();
}

std::vector<TProgrammeSpan> LoadSpans(const TStore& store, const TChannel& channel,
                                      const TDateRange& range) {
  std::vector<TProgrammeSpan> spans;
  // Must come before the range is widened below: a range of 0 days would otherwise be read as one
  // day.
  if (range.Days <= 0) return spans;
  const TDate last = range.Last();
  // One date more than asked for, so that the last programme of the range can find its next entry
  // there.
  const std::vector<TPlacedProgram> placed =
      LoadRange(store, channel, TDateRange{range.First, range.Days + 1});
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // Entries of the extra date serve as ends only and give no spans of their own. Stopping at the
    // first of them relies on the entries coming in date order.
    if (DateBefore(last, placed[i].Date)) break;
    TProgrammeSpan span{placed[i], std::nullopt};
    // Compares the dates of the files, not of the entries. If the file of 1 July is followed by
    // that of 5 July, what ran between them is unknown, so the last entry of 1 July gets no next
    // one and ends at midnight.
    if (i + 1 < placed.size() && Neighbours(placed[i].FileDate, placed[i + 1].FileDate)) {
      span.Next = placed[i + 1];
    }
    spans.push_back(std::move(span));
  }
  return spans;
}

// Looks for the exact minute, so a programme that the store now has at another time is not found.
// Callers treat that like a missing file.
std::optional<TProgrammeSpan> FindProgramme(const TStore& store, const TChannel& channel,
                                            const TDate& date, int minute) {
  std::optional<TProgrammeSpan> found;
  for (TProgrammeSpan& span : LoadSpans(store, channel, TDateRange{date, 1})) {
    // Of two entries at the same time the later one in the file is the one on.
    if (span.Programme.Minute == minute) found = std::move(span);
  }
  return found;
}

// The pointer leads into the given list, so it holds only as long as that list is neither changed
// nor destroyed.
const TChannel* FindChannelById(const std::vector<TChannel>& channels, const std::string& id) {
  for (const TChannel& channel : channels) {
    if (channel.Id == id) return &channel;
  }
  return nullptr;
}

std::vector<TReminderLine> ReminderLines(const TStore& store, const std::vector<TChannel>& channels,
                                         const TReminders& reminders) {
  // One-off lines come first, in time order, then the rules in the order of the file. The rules
  // are added after the sort, as they have no date to sort by.
  std::vector<TReminderLine> lines;
  for (const TReminder& reminder : reminders.Reminders) {
    const TChannel* channel = FindChannelById(channels, reminder.Channel);
    TReminderLine line{reminder.Id,
                       false,
                       reminder.Channel,
                       channel ? channel->Title : reminder.Channel,
                       reminder.Date,
                       reminder.Minute,
                       {},
                       false,
                       reminder.Notified};
    // Without the channel the line still appears, with the id as its channel title, an empty
    // programme title and Found false.
    if (channel) {
      if (auto span = FindProgramme(store, *channel, reminder.Date, reminder.Minute)) {
        line.Found = true;
        line.Title = span->Programme.Title;
      }
    }
    lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const TReminderLine& a, const TReminderLine& b) {
    return WallMinute(a.Date, a.Minute) < WallMinute(b.Date, b.Minute);
  });
  for (const TSeriesRule& rule : reminders.Rules) {
    const TChannel* channel = FindChannelById(channels, rule.Channel);
    lines.push_back(TReminderLine{rule.Id,
                                  true,
                                  rule.Channel,
                                  channel ? channel->Title : rule.Channel,
                                  {},
                                  0,
                                  rule.Title,
                                  channel != nullptr,
                                  false});
  }
  return lines;
}

std::string TNotification::Caption() const {
  return ChannelTitle + ", " + MinuteText(Minute);
}

std::string TNotification::Text() const {
  return MinuteText(Minute) + " " + ChannelTitle + ": " + Title;
}

TDateRange DueRange(const TNow& now) {
  // Four dates counted from yesterday: on 10 July, the 9th to the 12th.
  return TDateRange{PreviousDay(now.Date), 4};
}

// Works in two steps within one change: first the stored reminders, then the series rules. The
// order gives one notification per programme, because a match that already has a reminder is
// passed over in the second step.
TReminderPass CheckReminders(TReminderFile& file, const TStore& store,
                             const std::vector<TChannel>& channels, const TNow& now,
                             int leadMinutes) {
  std::vector<TNotification> notifications;
  TReminders after = file.Change([&](TReminders& reminders) {
    // Starts empty on each run of the callback, so a repeated run would not double the
    // notifications.
    notifications.clear();
    bool changed = false;
    for (auto it = reminders.Reminders.begin(); it != reminders.Reminders.end();) {
      const TChannel* channel = FindChannelById(channels, it->Channel);
      const std::optional<TProgrammeSpan> span =
          channel ? FindProgramme(store, *channel, it->Date, it->Minute) : std::nullopt;
      // Comes before the due check and applies whether or not the reminder was notified. Without a
      // span, from an unknown channel or a missing entry, the reminder is neither removed nor
      // notified, and later passes try again.
      if (span && span->OverAt(now)) {
        it = reminders.Reminders.erase(it);
        changed = true;
        // erase already gives the next element; falling through to the increment would skip one.
        continue;
      }
      if (span && !it->Notified && Due(*span, now, leadMinutes)) {
        // Stored with the file, so the following passes do not notify the same programme again.
        it->Notified = true;
        changed = true;
        notifications.push_back(Notify(it->Id, *channel, *span));
      }
      ++it;
    }
    TSpanCache spans(store, DueRange(now));
    const std::vector<TSeriesRule> rules = reminders.Rules;
    for (const TSeriesRule& rule : rules) {
      const TChannel* channel = FindChannelById(channels, rule.Channel);
      if (channel == nullptr) continue;
      for (const TProgrammeSpan& span : spans.Of(*channel)) {
        // FindReminder also sees reminders added earlier in this loop, so two rules that match one
        // programme notify once. Due refuses programmes that are over, so a reminder removed in
        // the first step does not come back here.
        if (!SameSeriesTitle(rule.Title, span.Programme.Title) || !Due(span, now, leadMinutes) ||
            reminders.FindReminder(channel->Id, span.Programme.Date, span.Programme.Minute)) {
          continue;
        }
        const int id = reminders.NextId++;
        // Stored as already notified and with the id of its rule. It is the record that stops the
        // next pass from notifying the match again, and it is removed like any other reminder once
        // the programme is over.
        reminders.Reminders.push_back(
            TReminder{id, channel->Id, span.Programme.Date, span.Programme.Minute, true, rule.Id});
        changed = true;
        notifications.push_back(Notify(id, *channel, span));
      }
    }
    return changed;
  });
  // One-offs and series matches were gathered one after the other, so the time order has to be
  // made here. Equal times keep the order in which they were found.
  std::stable_sort(notifications.begin(), notifications.end(),
                   [](const TNotification& a, const TNotification& b) {
                     return WallMinute(a.Date, a.Minute) < WallMinute(b.Date, b.Minute);
                   });
  return TReminderPass{std::move(notifications), std::move(after)};
}

TReminders PruneReminders(TReminderFile& file, const TStore& store,
                          const std::vector<TChannel>& channels, const TNow& now) {
  return file.Change([&](TReminders& reminders) {
    // erase_if gives the number removed, so the callback reports a change only when something
    // went.
    return std::erase_if(reminders.Reminders, [&](const TReminder& reminder) {
             const TChannel* channel = FindChannelById(channels, reminder.Channel);
             // Without the channel the end of the programme is unknown, so the reminder is kept.
             // The same holds below when the entry is not found.
             if (channel == nullptr) return false;
             const auto span = FindProgramme(store, *channel, reminder.Date, reminder.Minute);
             return span && span->OverAt(now);
           }) > 0;
  });
}

// One-off reminders are taken on whatever date they fall, while rules are matched only within
// seriesRange. The result points into `channels`, which must outlive it.
std::vector<TRemindedProgramme> RemindedProgrammes(const TStore& store,
                                                   const std::vector<TChannel>& channels,
                                                   const TReminders& reminders, const TNow& now,
                                                   const TDateRange& seriesRange) {
  std::vector<TRemindedProgramme> programmes;
  // A programme counts as the same by channel, date and minute. Comparing channel pointers is
  // enough, as they come from one list.
  auto known = [&](const TChannel* channel, const TPlacedProgram& p) {
    return std::any_of(programmes.begin(), programmes.end(), [&](const TRemindedProgramme& r) {
      return r.Channel == channel && r.Span.Programme.Date == p.Date &&
             r.Span.Programme.Minute == p.Minute;
    });
  };
  for (const TReminder& reminder : reminders.Reminders) {
    const TChannel* channel = FindChannelById(channels, reminder.Channel);
    if (channel == nullptr) continue;
    auto span = FindProgramme(store, *channel, reminder.Date, reminder.Minute);
    if (span && !span->OverAt(now) && !known(channel, span->Programme)) {
      programmes.push_back({channel, std::move(*span)});
    }
  }
  TSpanCache spans(store, seriesRange);
  for (const TSeriesRule& rule : reminders.Rules) {
    const TChannel* channel = FindChannelById(channels, rule.Channel);
    if (channel == nullptr) continue;
    for (const TProgrammeSpan& span : spans.Of(*channel)) {
      if (SameSeriesTitle(rule.Title, span.Programme.Title) && !span.OverAt(now) &&
          !known(channel, span.Programme)) {
        programmes.push_back({channel, span});
      }
    }
  }
  // Programmes with the same start follow the order of the channel list. The subtraction is valid
  // because each pointer leads into that list.
  auto order = [&](const TRemindedProgramme& p) {
    return std::make_tuple(Start(p.Span), p.Channel - channels.data());
  };
  std::stable_sort(programmes.begin(), programmes.end(),
                   [&](const TRemindedProgramme& a, const TRemindedProgramme& b) {
                     return order(a) < order(b);
                   });
  return programmes;
}

// The reminder at that exact time is looked at first, and the title matters only when there is
// none. With reminder 7 made by rule 3, the mark is Series 3 while the rule exists, and Reminder 7
// once it has been removed.
TMark MarkOf(const TReminders& reminders, const std::string& channelId, const TDate& date,
             int minute, const std::string& title) {
  if (const TReminder* reminder = reminders.FindReminder(channelId, date, minute)) {
    const bool ruleKept = std::any_of(reminders.Rules.begin(), reminders.Rules.end(),
                                      [&](const TSeriesRule& r) { return r.Id == reminder->Rule; });
    if (reminder->Rule == 0 || !ruleKept) return TMark{TMarkKind::Reminder, reminder->Id};
    return TMark{TMarkKind::Series, reminder->Rule};
  }
  if (const TSeriesRule* rule = reminders.MatchingRule(channelId, title)) {
    return TMark{TMarkKind::Series, rule->Id};
  }
  return {};
}

std::vector<TPlacedProgram> DayProgrammes(const TStore& store, const TChannel& channel,
                                          const TDate& date, const TNow& now) {
  std::vector<TPlacedProgram> rows;
  TPrograms list;
  int current = -1;
  if (!store.LoadDay(channel, list, current, date, now)) return rows;
  for (int i = 0; i < list.Count(); ++i) {
    const TProgram* entry = list.At(i);
    TPlacedProgram row{date, entry->DayMinute, entry->Title, date};
    // The evening before, put on top while today has nothing on yet.
    if (i == 0 && current == 0 && entry->DayMinute > now.Hour * 60 + now.Minute) {
      row.Date = PreviousDay(date);
    }
    // Follows the row's own date, also for night hours that came from the file of the day before.
    row.FileDate = row.Date;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Gives one mark per row in the same order, so the index of a mark is that of its row. The row's
// date is used, not the date shown, so a reminder on last night's programme is found.
std::vector<TMark> DayMarks(const TStore& store, const TReminders& reminders,
                            const TChannel& channel, const TDate& date, const TNow& now) {
  std::vector<TMark> marks;
  for (const TPlacedProgram& row : DayProgrammes(store, channel, date, now)) {
    marks.push_back(MarkOf(reminders, channel.Id, row.Date, row.Minute, row.Title));
  }
  return marks;
}

TMarkResult ToggleReminder(TReminderFile& file, const TStore& store, const TChannel& channel,
                           const TDate& date, int minute, const TNow& now) {
  TMarkResult result = TMarkResult::NotFound;
  file.Change([&](TReminders& reminders) {
    auto known = std::find_if(
        reminders.Reminders.begin(), reminders.Reminders.end(), [&](const TReminder& r) {
          return r.Channel == channel.Id && r.Date == date && r.Minute == minute;
        });
    // Comes before the store is asked, so a reminder can be taken away when its programme is over
    // or no longer in the store. A reminder made by a rule is not removed here.
    if (known != reminders.Reminders.end() && known->Rule == 0) {
      reminders.Reminders.erase(known);
      result = TMarkResult::Unmarked;
      return true;
    }
    const std::optional<TProgrammeSpan> span = FindProgramme(store, channel, date, minute);
    if (!span) {
      result = TMarkResult::NotFound;
      return false;
    }
    if (span->OverAt(now)) {
      result = TMarkResult::Over;
      return false;
    }
    result = TMarkResult::Marked;
    if (known != reminders.Reminders.end()) {
      // A notified series match: it stays notified, now as a reminder of its own.
      known->Rule = 0;
    } else {
      // Not yet notified, even if the programme is running: the next pass of CheckReminders then
      // notifies it.
      reminders.Reminders.push_back(
          TReminder{reminders.NextId++, channel.Id, date, minute, false, 0});
    }
    return true;
  });
  return result;
}

TMarkResult ToggleSeries(TReminderFile& file, const TStore& store, const TChannel& channel,
                         const TDate& date, int minute, const TNow& now) {
  TMarkResult result = TMarkResult::NotFound;
  // Looked up before the change begins: when the programme is missing or has no usable title, the
  // reminder file is not touched.
  const std::optional<TProgrammeSpan> span = FindProgramme(store, channel, date, minute);
  // A rule needs words to match.
  if (!span || SameSeriesTitle(span->Programme.Title, "")) return result;
  file.Change([&](TReminders& reminders) {
    // Comes before the check for the end, so a rule can be taken away from a programme that is
    // over. The match is by title, so the rule may have been set from another showing.
    if (const TSeriesRule* rule = reminders.MatchingRule(channel.Id, span->Programme.Title)) {
      reminders.Remove(rule->Id);
      result = TMarkResult::Unmarked;
      return true;
    }
    if (span->OverAt(now)) {
      result = TMarkResult::Over;
      return false;
    }
    // Only the rule is stored. The reminders for its matches are made by CheckReminders as they
    // fall due.
    reminders.Rules.push_back(TSeriesRule{reminders.NextId++, channel.Id, span->Programme.Title});
    result = TMarkResult::Marked;
    return true;
  });
  return result;
}

}  // namespace orvex::viewer::core
