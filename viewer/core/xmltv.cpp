#include "viewer/core/xmltv.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "viewer/core/codepage.h"
#include "viewer/core/local_instants.h"

namespace orvex::viewer::core {

namespace {

using Byte = unsigned char;

bool IsIdByte(Byte c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
}

constexpr char kHex[] = "0123456789ABCDEF";

// Bytes that are no XML character, or none in 1251: C0 controls other than tab, line
// feed and carriage return, DEL, and the unassigned 98 hex.
bool IsDropped(Byte c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x98;
}

std::string Stamp(const TInstant& instant) {
  const int offset = instant.OffsetMinutes < 0 ? -instant.OffsetMinutes : instant.OffsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00 %c%02d%02d", instant.Date.Year,
                instant.Date.Month, instant.Date.Day, instant.Minute / 60, instant.Minute % 60,
                instant.OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// Blanks of a 1251 title: space, tab and the no-break space (866's FF, here A0).
constexpr std::string_view kBlanks = " \t\n\r\xA0";

// The title without blanks at its ends; empty when it is all blanks.
std::string_view TrimmedTitle(std::string_view title) {
  const std::size_t first = title.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return title.substr(first, title.find_last_not_of(kBlanks) - first + 1);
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

// An entry of the range with its instant; untitled ones are kept as the stops of the
// programmes before them.
struct TExported {
  TPlacedProgram Programme;
  std::string Title;  // XML text, UTF-8; empty for an untitled entry
  TInstant Start;
  bool InRange = true;  // false for the day after the range, which only gives a stop
};

std::string ProgrammeElements(const std::string& id, const std::vector<TExported>& entries) {
  std::string xml;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TExported& programme = entries[i];
    if (!programme.InRange || programme.Title.empty()) continue;
    xml += "  <programme start=\"" + Stamp(programme.Start) + "\"";
    if (i + 1 < entries.size()) {
      const TExported& next = entries[i + 1];
      if (Neighbours(programme.Programme.FileDate, next.Programme.FileDate)) {
        xml += " stop=\"" + Stamp(next.Start) + "\"";
      }
    }
    xml += " channel=\"" + id + "\">\n    <title lang=\"ru\">" + programme.Title +
           "</title>\n  </programme>\n";
  }
  return xml;
}

bool AnyTitled(const std::vector<TExported>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [](const TExported& e) { return e.InRange && !e.Title.empty(); });
}

// The range and the day after it, whose first entry is the stop of the range's last
// programme. An entry whose instant would lie before the one before it (a time in the
// hour the spring change skips, read after the change) is left out.
std::vector<TExported> Exported(const TStore& store, const TChannel& channel,
                                const TDateRange& range) {
  std::vector<TExported> exported;
  TInstantChain chain;
  const TDate last = range.Last();
  for (TPlacedProgram& programme : LoadRange(store, channel, {range.First, range.Days + 1})) {
    const bool inRange = !DateBefore(last, programme.Date);
    if (!inRange && !exported.empty() && !exported.back().InRange) break;
    const std::optional<TInstant> start = chain.Next(programme.Date, programme.Minute);
    if (!start) continue;
    std::string title = XmltvText(TrimmedTitle(programme.Title));
    exported.push_back(TExported{std::move(programme), std::move(title), *start, inRange});
  }
  return exported;
}

}  // namespace

std::string XmltvChannelId(std::string_view id) {
  std::string written;
  for (const char c : id) {
    const Byte b = static_cast<Byte>(c);
    if (IsIdByte(b)) {
      written += c;
    } else {
      written += '-';
      written += kHex[b >> 4];
      written += kHex[b & 0x0F];
    }
  }
  // The XMLTV tools take a word that begins with "-" for an option.
  if (!written.empty() && written[0] == '-') written.insert(0, "_");
  return id.find('.') != std::string_view::npos ? written : written + ".orvex";
}

std::string FormerXmltvChannelId(std::string_view id) {
  const auto label = [](std::string_view text) {
    if (text.empty()) return std::string("-");
    std::string written;
    for (const char c : text) {
      const Byte b = static_cast<Byte>(c);
      if ((b != '.' && IsIdByte(b)) || b == '-') {
        written += c;
      } else {
        written += '-';
        written += kHex[b >> 4];
        written += kHex[b & 0x0F];
      }
    }
    return written;
  };
  std::string written;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = id.find('.', from);
    written += label(id.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    written += '.';
    from = dot + 1;
  }
  return id.find('.') != std::string_view::npos ? written : written + ".orvex";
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
  const std::optional<TInstant> instant = WallInstant(date, minute);
  return instant ? Stamp(*instant) : std::string();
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
    if (!AnyTitled(programmes)) continue;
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
