#include "viewer/core/xmltv.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

namespace {

using Byte = unsigned char;

bool IsIdByte(Byte c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string IdLabel(std::string_view label) {
  if (label.empty()) return "-";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string written;
  for (const char c : label) {
    const Byte b = static_cast<Byte>(c);
    if (IsIdByte(b)) {
      written += c;
    } else {
      written += '-';
      written += kHex[b >> 4];
      written += kHex[b & 0x0F];
    }
  }
  return written;
}

// Bytes that are no XML character, or none in 1251: C0 controls other than tab, line
// feed and carriage return, DEL, and the unassigned 98 hex.
bool IsDropped(Byte c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x98;
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct TMoment {
  std::int64_t Utc = 0;   // seconds since the epoch
  int OffsetMinutes = 0;  // east of UTC
};

// The local time zone decides the offset: mktime with the summer time left to it. In the
// hour a change to summer time skips, the offset it picks still names a real moment.
TMoment LocalMoment(const TDate& date, std::int32_t minute) {
  std::tm local{};
  local.tm_year = date.Year - 1900;
  local.tm_mon = date.Month - 1;
  local.tm_mday = date.Day;
  local.tm_hour = minute / 60;
  local.tm_min = minute % 60;
  local.tm_isdst = -1;
  const std::int64_t utc = static_cast<std::int64_t>(std::mktime(&local));
  const std::int64_t wall = DaysFromCivil(date.Year, date.Month, date.Day) * 86400 + minute * 60;
  return TMoment{utc, static_cast<int>((wall - utc) / 60)};
}

std::string Stamp(const TDate& date, std::int32_t minute, const TMoment& moment) {
  const int offset = moment.OffsetMinutes < 0 ? -moment.OffsetMinutes : moment.OffsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00 %c%02d%02d", date.Year, date.Month,
                date.Day, minute / 60, minute % 60, moment.OffsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// Files of the same date or of neighbouring dates: nothing unknown lies between them.
bool Neighbours(const TDate& a, const TDate& b) {
  return a == b || NextDay(a) == b || NextDay(b) == a;
}

std::string Head(const std::string& generator) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
         "<tv generator-info-name=\"" +
         XmltvText(generator) + "\">\n";
}

std::string ChannelElement(const std::string& id, const TChannel& channel) {
  return "  <channel id=\"" + id + "\">\n    <display-name lang=\"ru\">" +
         XmltvText(channel.Title) + "</display-name>\n  </channel>\n";
}

struct TExported {
  TPlacedProgram Programme;
  std::string Title;  // XML text, UTF-8
  TMoment Start;
};

std::string ProgrammeElements(const std::string& id, const std::vector<TExported>& programmes) {
  std::string xml;
  for (std::size_t i = 0; i < programmes.size(); ++i) {
    const TExported& programme = programmes[i];
    xml += "  <programme start=\"" +
           Stamp(programme.Programme.Date, programme.Programme.Minute, programme.Start) + "\"";
    if (i + 1 < programmes.size()) {
      const TExported& next = programmes[i + 1];
      if (Neighbours(programme.Programme.FileDate, next.Programme.FileDate) &&
          next.Start.Utc >= programme.Start.Utc) {
        xml += " stop=\"" + Stamp(next.Programme.Date, next.Programme.Minute, next.Start) + "\"";
      }
    }
    xml += " channel=\"" + id + "\">\n    <title lang=\"ru\">" + programme.Title +
           "</title>\n  </programme>\n";
  }
  return xml;
}

std::vector<TExported> Exported(const TStore& store, const TChannel& channel,
                                const TDateRange& range) {
  std::vector<TExported> exported;
  for (TPlacedProgram& programme : LoadRange(store, channel, range)) {
    std::string title = XmltvText(programme.Title);
    if (IsBlank(title)) continue;
    const TMoment start = LocalMoment(programme.Date, programme.Minute);
    exported.push_back(TExported{std::move(programme), std::move(title), start});
  }
  return exported;
}

}  // namespace

std::string XmltvChannelId(std::string_view id) {
  const bool dotted = id.find('.') != std::string_view::npos;
  std::string written;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = id.find('.', from);
    written += IdLabel(id.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    written += '.';
    from = dot + 1;
  }
  return dotted ? written : written + ".orvex";
}

std::string XmltvText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        if (!IsDropped(static_cast<Byte>(c))) escaped += c;
    }
  }
  return Cp1251ToUtf8(escaped);
}

std::string XmltvStamp(const TDate& date, std::int32_t minute) {
  return Stamp(date, minute, LocalMoment(date, minute));
}

std::string XmltvDocument(const TStore& store, const std::vector<const TChannel*>& channels,
                          const TDateRange& range, const std::string& generator) {
  std::string channelElements;
  std::string programmeElements;
  std::set<std::string> ids;
  for (const TChannel* channel : channels) {
    const std::string id = XmltvChannelId(channel->Id);
    if (!ids.insert(id).second) continue;
    const std::vector<TExported> programmes = Exported(store, *channel, range);
    if (programmes.empty()) continue;
    channelElements += ChannelElement(id, *channel);
    programmeElements += ProgrammeElements(id, programmes);
  }
  return Head(generator) + channelElements + programmeElements + "</tv>\n";
}

std::string XmltvChannelList(const std::vector<const TChannel*>& channels,
                             const std::string& generator) {
  std::string channelElements;
  std::set<std::string> ids;
  for (const TChannel* channel : channels) {
    const std::string id = XmltvChannelId(channel->Id);
    if (ids.insert(id).second) channelElements += ChannelElement(id, *channel);
  }
  return Head(generator) + channelElements + "</tv>\n";
}

}  // namespace orvex::viewer::core
