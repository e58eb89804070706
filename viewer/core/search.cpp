/*
 * Matches titles by substring after folding both sides, and gathers the matching programmes of
 * several channels into one list in time order. SearchTitles loads each channel in turn, filters
 * with TitleContains and sorts at the end.
 */
#include "viewer/core/search.h"

#include <algorithm>

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

namespace {

// Lower case with ё read as е, as Russian readers take them (1251: ё B8, е E5).
std::string Folded(std::string_view text) {
  std::string folded = LowerCase1251(text);
  // This must follow the lower-casing, which has already turned Ё into ё, so one replacement
  // covers both.
  for (char& c : folded) {
    if (c == '\xB8') c = '\xE5';
  }
  return folded;
}

}  // namespace

bool TitleContains(std::string_view title, std::string_view text) {
  return Folded(title).find(Folded(text)) != std::string::npos;
}

std::vector<TFoundProgram> SearchTitles(const TStore& store,
                                        const std::vector<const TChannel*>& channels,
                                        const TDateRange& range, const std::string& text) {
  std::vector<TFoundProgram> found;
  for (const TChannel* channel : channels) {
    for (TPlacedProgram& programme : LoadRange(store, *channel, range)) {
      if (TitleContains(programme.Title, text)) {
        // The channel is kept as a pointer, so the caller's channels must outlive the result.
        found.push_back(TFoundProgram{channel, std::move(programme)});
      }
    }
  }
  // Programmes arrive grouped by channel, and only a stable sort keeps that order among equal
  // starts.
  std::stable_sort(found.begin(), found.end(), [](const TFoundProgram& a, const TFoundProgram& b) {
    if (!(a.Programme.Date == b.Programme.Date))
      return DateBefore(a.Programme.Date, b.Programme.Date);
    return a.Programme.Minute < b.Programme.Minute;
  });
  return found;
}

}  // namespace orvex::viewer::core
