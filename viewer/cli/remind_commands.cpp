/*
 * Carries out the remind subcommands and the two calendar exports of orvexq. Arguments arrive as
 * UTF-8 and are turned into code page 1251 to look up channels and titles; text goes back to UTF-8
 * on its way out. Malformed arguments are thrown as TRemindUsage, while a request that is well
 * formed but cannot be met adds its own message and returns kExitUsage. Results are appended to
 * TOutput or handed to WriteDocument.
 */
#include "viewer/cli/remind_commands.h"

#include <algorithm>
#include <tuple>

#include "common/text.h"
#include "viewer/cli/output_file.h"
#include "viewer/core/codepage.h"
#include "viewer/core/ics.h"
#include "viewer/core/now_next.h"
#include "viewer/core/reminder_schedule.h"
#include "viewer/core/search.h"

namespace orvex::viewer::cli {

namespace {

using namespace core;

// OneLine comes first because a line break inside a title would split the tab-separated record.
std::string Field(const std::string& text) {
  return Cp1251ToUtf8(OneLine(text));
}

// Returns a reference rather than a copy, so the control must outlive its use.
const TChannel& ChannelOf(const TControl& control, const std::string& id) {
  const TChannel* channel = FindChannelById(control.ChannelList, Utf8ToCp1251(id));
  if (channel == nullptr) throw TRemindUsage{"unknown channel \"" + id + "\""};
  return *channel;
}

// ID, kind, date, time, channel, title: the kind is "reminder", "notified", "missing"
// (its programme is not in the store) or "series" (no date and time).
std::string ListLine(const TReminderLine& line) {
  // The empty date and time columns stay in place, so a series has as many fields as a reminder.
  if (line.Series) {
    return IntToStr(line.Id) + "\tseries\t\t\t" + Field(line.ChannelTitle) + "\t" +
           Field(line.Title) + "\n";
  }
  // "missing" wins over "notified" when both would apply.
  const char* kind = !line.Found ? "missing" : line.Notified ? "notified" : "reminder";
  return IntToStr(line.Id) + "\t" + kind + "\t" + IsoDate(line.Date) + "\t" +
         MinuteText(line.Minute) + "\t" + Field(line.ChannelTitle) + "\t" + Field(line.Title) +
         "\n";
}

// The line of one id as `remind list` gives it.
std::string LineOf(const TRemindContext& context, const TReminders& reminders, int id) {
  // Builds the whole listing and picks one line, so add and series print exactly what a later list
  // would. An id that is not there gives empty text.
  for (const TReminderLine& line :
       ReminderLines(context.Store, context.Control.ChannelList, reminders)) {
    if (line.Id == id) return ListLine(line);
  }
  return {};
}

// The count includes the subcommand word: add takes 4, itself plus channel, date and time.
void NeedOperands(const std::vector<std::string>& operands, std::size_t count,
                  const std::string& usage) {
  if (operands.size() != count) throw TRemindUsage{usage};
}

int Add(const TRemindContext& context, const std::vector<std::string>& operands, TOutput& output) {
  NeedOperands(operands, 4, "remind add needs a channel id, a date and a time");
  const TChannel& channel = ChannelOf(context.Control, operands[1]);
  TDate date;
  if (!ParseDate(operands[2], date)) {
    throw TRemindUsage{"bad date \"" + operands[2] + "\" (YYYY-MM-DD)"};
  }
  int minute = 0;
  if (!ParseMinute(operands[3], minute)) {
    throw TRemindUsage{"bad time \"" + operands[3] + "\" (HH:MM)"};
  }
  const auto span = FindProgramme(context.Store, channel, date, minute);
  // Over: it ended, or, not in the store, its day has gone by.
  const bool over = span ? span->OverAt(context.Now) : DateBefore(date, context.Now.Date);
  // Returned rather than thrown, since the arguments are well formed; nothing has been stored at
  // this point.
  if (over) {
    output.Err += "orvexq: the programme is already over\n";
    return kExitUsage;
  }
  const int id = context.File.AddReminder(channel.Id, date, minute);
  // The file is read again after the add, so the line shows what was stored.
  output.Out += LineOf(context, context.File.Read(), id);
  return kExitOk;
}

int Series(const TRemindContext& context, const std::vector<std::string>& operands,
           TOutput& output) {
  NeedOperands(operands, 3, "remind series needs a channel id and a title");
  const TChannel& channel = ChannelOf(context.Control, operands[1]);
  const std::string title = Utf8ToCp1251(operands[2]);
  // Compared the way series titles are, so a title of blanks is refused along with an empty one.
  if (SameSeriesTitle(title, "")) throw TRemindUsage{"remind series needs a title"};
  const int id = context.File.AddSeries(channel.Id, title);
  output.Out += LineOf(context, context.File.Read(), id);
  return kExitOk;
}

int Remove(const TRemindContext& context, const std::vector<std::string>& operands,
           TOutput& output) {
  NeedOperands(operands, 2, "remind remove needs an id");
  const std::string& text = operands[1];
  int id = 0;
  // Nine digits at most keep the sum below within an int: 999999999 is less than 2147483647.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw TRemindUsage{"bad id \"" + text + "\""};
  }
  // "42" goes 0, 4, 42; leading zeros are harmless, so "007" means 7.
  for (const char c : text) id = id * 10 + (c - '0');
  if (!context.File.Remove(id)) {
    output.Err += "orvexq: no reminder or series has the id " + text + "\n";
    return kExitUsage;
  }
  return kExitOk;
}

int List(const TRemindContext& context, const std::vector<std::string>& operands, TOutput& output) {
  NeedOperands(operands, 1, "remind list takes no operands");
  // Listing also changes the file, as programmes that are over are pruned first. The operand check
  // comes before it, so a mistyped command removes nothing.
  const TReminders reminders =
      PruneReminders(context.File, context.Store, context.Control.ChannelList, context.Now);
  for (const TReminderLine& line :
       ReminderLines(context.Store, context.Control.ChannelList, reminders)) {
    output.Out += ListLine(line);
  }
  return kExitOk;
}

}  // namespace

int RemindCommand(const TRemindContext& context, const std::vector<std::string>& operands,
                  TOutput& output) {
  // The subcommand stays in the vector, and no operands at all falls through to the usage error.
  const std::string what = operands.empty() ? std::string() : operands[0];
  if (what == "add") return Add(context, operands, output);
  if (what == "series") return Series(context, operands, output);
  if (what == "remove") return Remove(context, operands, output);
  if (what == "list") return List(context, operands, output);
  throw TRemindUsage{"remind needs add, series, list or remove"};
}

// Reads the reminders without pruning them. Having no events is not an error here, unlike in the
// search export.
int IcsCommand(const TRemindContext& context, const TGuideOptions& options, TOutput& output) {
  const TReminders reminders = context.File.Read();
  std::vector<TIcsEvent> events;
  for (TRemindedProgramme& p :
       RemindedProgrammes(context.Store, context.Control.ChannelList, reminders, context.Now,
                          Range(context.Now.Date, options))) {
    events.push_back(TIcsEvent{p.Channel, std::move(p.Span)});
  }
  return WriteDocument(
      IcsCalendar(events, context.LeadMinutes, context.Now, GeneratorName("orvexq")), options,
      output);
}

int SearchIcsCommand(const TRemindContext& context,
                     const std::vector<const core::TChannel*>& channels,
                     const TGuideOptions& options, const std::string& text, TOutput& output) {
  const std::string wanted = Utf8ToCp1251(text);
  // A letter that 1251 lacks is in no title of the store.
  const bool possible = Cp1251ToUtf8(wanted) == text;
  std::vector<TIcsEvent> events;
  // When the text does not survive the round trip through 1251, no channel is loaded, but a
  // calendar without events is still written.
  for (std::size_t order = 0; possible && order < channels.size(); ++order) {
    for (TProgrammeSpan& span :
         LoadSpans(context.Store, *channels[order], Range(context.Now.Date, options))) {
      if (TitleContains(span.Programme.Title, wanted)) {
        events.push_back(TIcsEvent{channels[order], std::move(span)});
      }
    }
  }
  // Time order, then channel order, as the search lists them.
  auto key = [&](const TIcsEvent& e) {
    // Events hold pointers taken from this same vector, so the search finds each one and its index
    // is the channel's rank.
    const std::size_t channel =
        std::find(channels.begin(), channels.end(), e.Channel) - channels.begin();
    return std::make_tuple(WallMinute(e.Span.Programme.Date, e.Span.Programme.Minute), channel);
  };
  // Events were gathered channel by channel, so they need sorting: two at 19:00 on one day compare
  // by index, 0 before 1.
  std::stable_sort(events.begin(), events.end(),
                   [&](const TIcsEvent& a, const TIcsEvent& b) { return key(a) < key(b); });
  const int written =
      WriteDocument(IcsCalendar(events, context.LeadMinutes, context.Now, GeneratorName("orvexq")),
                    options, output);
  // A failed write outranks the no-match code, or the caller would take a lost document for an
  // empty result.
  if (written != kExitOk) return written;
  return events.empty() ? kExitNoMatch : kExitOk;
}

}  // namespace orvex::viewer::cli
