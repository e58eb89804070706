/*
 * Turns programme spans into calendar text. IcsCalendar composes the document from content lines,
 * and each passes through Line, which folds it and adds the line end. Titles go through IcsText
 * first, so folding counts octets of the final UTF-8. Times go through IcsUtcStamp, which borrows
 * the zone offset from the XMLTV stamp of the same minute. An event's Channel is dereferenced
 * unchecked and must point to a channel that outlives the call.
 */
#include "viewer/core/ics.h"

#include <chrono>
#include <cstdio>

#include "common/text.h"
#include "viewer/core/codepage.h"
#include "viewer/core/xmltv.h"

namespace orvex::viewer::core {

namespace {

constexpr std::size_t kLineOctets = 75;

// Minutes east of UTC from the end of an XMLTV stamp ("... +0200").
int OffsetMinutes(const std::string& stamp) {
  // The last sign in the stamp is the one before the offset's four digits: "+0200" gives 120,
  // "-0330" gives -210. A missing sign or too few digits counts as UTC.
  const std::size_t at = stamp.find_last_of("+-");
  if (at == std::string::npos || stamp.size() < at + 5) return 0;
  const int hours = (stamp[at + 1] - '0') * 10 + (stamp[at + 2] - '0');
  const int minutes = (stamp[at + 3] - '0') * 10 + (stamp[at + 4] - '0');
  const int offset = hours * 60 + minutes;
  return stamp[at] == '-' ? -offset : offset;
}

std::string StampOfWallMinute(std::int64_t wallMinute) {
  namespace chrono = std::chrono;
  // Integer division rounds towards zero, so minutes before 1970 are shifted first to round down.
  // For -1 this gives day -1 and minute 1439, that is 23:59 on 31 December 1969.
  const std::int64_t days = wallMinute >= 0 ? wallMinute / 1440 : (wallMinute - 1439) / 1440;
  const int minute = static_cast<int>(wallMinute - days * 1440);
  const chrono::year_month_day day{chrono::sys_days{chrono::days{days}}};
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d00Z", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()), minute / 60,
                minute % 60);
  return text;
}

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A content line, folded: CR LF and a space before each further piece.
std::string Line(std::string_view line) {
  std::string folded;
  std::size_t limit = kLineOctets;
  while (line.size() > limit) {
    // The cut moves back to the first byte of a character. If a two-byte character fills octets 75
    // and 76, the piece ends after 74 and the character goes whole to the next one.
    std::size_t cut = limit;
    while (cut > 0 && IsUtf8Continuation(line[cut])) --cut;
    folded.append(line.substr(0, cut));
    folded += "\r\n ";
    line.remove_prefix(cut);
    limit = kLineOctets - 1;  // the space counts
  }
  folded.append(line);
  folded += "\r\n";
  return folded;
}

// Built from the start and the channel id, not the title, so a retitled programme keeps its UID
// and a moved one gets another.
std::string Uid(const TIcsEvent& event) {
  const TPlacedProgram& p = event.Span.Programme;
  char start[64];
  std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d", p.Date.Year, p.Date.Month, p.Date.Day,
                p.Minute / 60, p.Minute % 60);
  return std::string(start) + "-" + XmltvChannelId(event.Channel->Id) + "@orvex";
}

std::string Trigger(int leadMinutes) {
  return leadMinutes == 0 ? "PT0M" : "-PT" + IntToStr(leadMinutes) + "M";
}

}  // namespace

std::string IcsUtcStamp(const TDate& date, std::int32_t minute) {
  // The offset is east of UTC and therefore subtracted: 23:50 at +0100 becomes 22:50.
  const int offset = OffsetMinutes(XmltvStamp(date, minute));
  return StampOfWallMinute(WallMinute(date, minute) - offset);
}

std::string IcsText(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    // The filter runs on 1251 bytes, one per character, before the conversion. The unsigned value
    // matters: Cyrillic bytes could be negative as plain char and fail the 0x20 comparison.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == ';' || c == ',') {
      kept += '\\';
      kept += c;
    } else if (c == '\n') {
      kept += "\\n";
    } else if (c == '\t') {
      kept += ' ';
    } else if (byte >= 0x20 && byte != 0x7F && byte != 0x98) {
      kept += c;
    }
  }
  return Cp1251ToUtf8(kept);
}

std::string IcsCalendar(const std::vector<TIcsEvent>& events, int leadMinutes, const TNow& stamp,
                        const std::string& generator) {
  // Computed once, so the events of one document share their DTSTAMP.
  const std::string now = IcsUtcStamp(stamp.Date, stamp.Hour * 60 + stamp.Minute);
  std::string document = Line("BEGIN:VCALENDAR") + Line("VERSION:2.0") +
                         Line("PRODID:-//Orvex//" + generator + "//RU") +
                         Line("CALSCALE:GREGORIAN");
  for (const TIcsEvent& event : events) {
    const TPlacedProgram& p = event.Span.Programme;
    const std::string title = IcsText(p.Title);
    document += Line("BEGIN:VEVENT") + Line("UID:" + Uid(event)) + Line("DTSTAMP:" + now) +
                Line("DTSTART:" + IcsUtcStamp(p.Date, p.Minute));
    if (event.Span.Next) {
      document += Line("DTEND:" + IcsUtcStamp(event.Span.Next->Date, event.Span.Next->Minute));
    }
    document += Line("SUMMARY:" + title) + Line("LOCATION:" + IcsText(event.Channel->Title)) +
                Line("BEGIN:VALARM") + Line("ACTION:DISPLAY") + Line("DESCRIPTION:" + title) +
                Line("TRIGGER:" + Trigger(leadMinutes)) + Line("END:VALARM") + Line("END:VEVENT");
  }
  document += Line("END:VCALENDAR");
  return document;
}

}  // namespace orvex::viewer::core
