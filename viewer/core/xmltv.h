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
// dot. Latin letters, digits and "." pass; every other byte of the Id (1251), "-" and "_"
// included, is written as "-" and its two hex digits in capitals ("tv_1" is
// "tv-5F1.orvex"), so that two ids never meet; an id that would begin with "-" gets a
// leading "_", which is written nowhere else.
std::string XmltvChannelId(std::string_view id);

// The id that versions before 2.04 wrote ("-" passed, each dot-separated label escaped
// on its own, an empty one as "-"): configurations written then still name channels so.
std::string FormerXmltvChannelId(std::string_view id);

// A 1251 text as UTF-8 XML character data: & < > and " escaped, control bytes (tab
// kept) and the byte 1251 leaves unassigned dropped.
std::string XmltvText(std::string_view text);

// "YYYYMMDDhhmm00 +ZZZZ": the wall time read as the first entry of a list (local_instants.h),
// with the zone's offset at that moment; in the hour a spring change skips, the digits are
// the clocks' after the change. Empty when the system cannot tell the zone.
std::string XmltvStamp(const TDate& date, std::int32_t minute);

// The whole document for the channels (in this order) over the range: a <channel> for
// each channel with programmes, a <programme> for each entry with a title that is not
// blank. Instants follow local_instants.h; an entry that would start before the one
// before it is left out. A programme stops where the next entry on its channel starts,
// titled or not, the first of the day after the range included, unless that one comes
// from a file more than a day away (the day between is unknown); without one it has no
// stop. A channel whose XMLTV id an earlier one already has is left out.
std::string XmltvDocument(const TStore& store, const std::vector<const TChannel*>& channels,
                          const TDateRange& range, const std::string& generator);

// Only the <channel> elements, of every channel given.
std::string XmltvChannelList(const std::vector<const TChannel*>& channels,
                             const std::string& generator);

}  // namespace orvex::viewer::core
