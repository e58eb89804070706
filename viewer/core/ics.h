// Reminded and found programmes as an iCalendar document (RFC 5545), so that a phone's
// calendar reminds where the desktop does not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/reminder_schedule.h"

namespace orvex::viewer::core {

struct TIcsEvent {
  const TChannel* Channel = nullptr;
  TProgrammeSpan Span;
};

// "YYYYMMDDTHHMMSSZ": the local wall time of the date and minute as a UTC time, by the
// zone rule of the XMLTV export.
std::string IcsUtcStamp(const TDate& date, std::int32_t minute);

// A 1251 text as an iCalendar TEXT value in UTF-8: backslash, ";" and "," escaped, line
// ends as "\n", a tab as a space, other control bytes and 1251's unassigned byte dropped.
std::string IcsText(std::string_view text);

// The whole document, CR LF line ends, lines folded at 75 octets between characters.
// One VEVENT per event: UID from the channel and the local start (the same programme
// has the same UID in every export), DTSTAMP the moment given, DTSTART and DTEND in UTC
// (DTEND the next entry's start, none when there is no next entry), SUMMARY the title,
// LOCATION the channel's title, and a VALARM `leadMinutes` before the start.
std::string IcsCalendar(const std::vector<TIcsEvent>& events, int leadMinutes, const TNow& stamp,
                        const std::string& generator);

}  // namespace orvex::viewer::core
