// orvexq's reminder commands over reminders.ini, and the calendar exports.
#pragma once

#include <string>
#include <vector>

#include "viewer/cli/guide_commands.h"
#include "viewer/cli/orvexq.h"
#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"
#include "viewer/core/reminders.h"

namespace orvex::viewer::cli {

struct TRemindContext {
  const core::TStore& Store;
  const core::TControl& Control;
  core::TReminderFile& File;
  const core::TNow& Now;
  int LeadMinutes = 5;
};

// `remind add CHANNEL DATE TIME`, `remind series CHANNEL TITLE`, `remind list`,
// `remind remove ID`; operands as given after "remind" (UTF-8). Gives the exit code;
// usage errors are thrown as the message of TRemindUsage.
struct TRemindUsage {
  std::string Message;
};
int RemindCommand(const TRemindContext& context, const std::vector<std::string>& operands,
                  TOutput& output);

// `ics`: the programmes of the reminders and of the rules over the range, as iCalendar.
int IcsCommand(const TRemindContext& context, const TGuideOptions& options, TOutput& output);

// `search TEXT --ics`: the matches as iCalendar, with the reminders' lead for alarms.
// 0 with matches, 1 without (an empty calendar is still written).
int SearchIcsCommand(const TRemindContext& context,
                     const std::vector<const core::TChannel*>& channels,
                     const TGuideOptions& options, const std::string& text, TOutput& output);

}  // namespace orvex::viewer::cli
