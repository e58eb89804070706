// Finding programmes by a piece of their title over a run of dates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/control_file.h"
#include "viewer/core/programme_range.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

struct TFoundProgram {
  const TChannel* Channel = nullptr;
  TPlacedProgram Programme;
};

// True when the title holds the text, letters compared without case (Latin and Cyrillic,
// Ё and ё included) and ё as е; both 1251. The empty text is in every title.
bool TitleContains(std::string_view title, std::string_view text);

// Every programme of the channels over the range whose title holds the text (1251), in
// time order; programmes that start together stand in channel order, then file order.
std::vector<TFoundProgram> SearchTitles(const TStore& store,
                                        const std::vector<const TChannel*>& channels,
                                        const TDateRange& range, const std::string& text);

}  // namespace orvex::viewer::core
