// The store as an XMLTV document (UTF-8), for Kodi, Tvheadend, TV-Browser and the XMLTV
// tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

// The XMLTV id of a channel: its Id followed by ".orvex", or the Id alone when it holds a
// dot. XMLTV ids are dot-separated labels of Latin letters, digits and "-": every other
// byte of the Id (1251) is written as "-" and its two hex digits in capitals ("tv_1" is
// "tv-5F1.orvex"), and an empty label as "-".
std::string XmltvChannelId(std::string_view id);

// A 1251 text as UTF-8 XML character data: & < > and " escaped, control bytes (tab
// kept) and the byte 1251 leaves unassigned dropped.
std::string XmltvText(std::string_view text);

// "YYYYMMDDhhmm00 +ZZZZ": the minute of the date in the local time zone, with the zone's
// offset at that moment (summer time included). The digits are the given ones even in
// the hour that a change to summer time skips.
std::string XmltvStamp(const TDate& date, std::int32_t minute);

// The whole document for the channels (in this order) over the range: a <channel> for
// each channel with programmes, a <programme> for each entry with a title. A programme
// stops where the next one on its channel starts, unless that one comes from a file more
// than a day away (the day between is unknown); the last has no stop. A channel whose
// XMLTV id an earlier one already has is left out.
std::string XmltvDocument(const TStore& store, const std::vector<const TChannel*>& channels,
                          const TDateRange& range, const std::string& generator);

// Only the <channel> elements, of every channel given.
std::string XmltvChannelList(const std::vector<const TChannel*>& channels,
                             const std::string& generator);

}  // namespace orvex::viewer::core
