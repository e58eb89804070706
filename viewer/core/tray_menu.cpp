/*
 * Turns what is on now into the tray menu's texts and items. TrayItems asks TrayLine for each
 * watched channel's full line and TrayCaption for the cut one, and keeps the full line as a hint
 * only where the two differ. Texts are 1251, so a byte is a character and widths can be counted in
 * bytes.
 */
#include "viewer/core/tray_menu.h"

#include "viewer/core/codepage.h"
#include "viewer/core/day_view.h"

namespace orvex::viewer::core {

std::string TrayLine(const TStore& store, const TChannel& channel, const TNow& now) {
  const TOnNow on = OnNow(store, channel, now);
  const std::string text = channel.Title + ": ";
  if (!on.HasProgramme) return text + W("нет программы");
  if (!on.HasEntry) return text + W("ничего");
  return text + on.Title + " (" + on.Time + ")";
}

std::string Shortened(std::string_view text, std::size_t width) {
  // A width of 0 means no cutting, which also keeps width - 1 below from wrapping round.
  if (text.size() <= width || width == 0) return std::string(text);
  // The ellipsis is a single byte in 1251, so the result is exactly width long.
  return std::string(text.substr(0, width - 1)) + W("…");
}

std::string TrayCaption(const std::string& line) {
  // " (21:00)": the time stays readable however long the title.
  constexpr std::size_t kTime = 8;
  // The length test comes first because the subtractions are unsigned. In " (21:00)" the colon is
  // fourth from the end.
  const bool timed = line.size() > kTime && line.ends_with(")") &&
                     line.compare(line.size() - kTime, 2, " (") == 0 &&
                     line[line.size() - 4] == ':';
  // A timed line of 100 characters has 92 of text, cut to 60, and ends up 68 long; an untimed one
  // is cut as a whole and gets an empty tail.
  const std::size_t text = timed ? line.size() - kTime : line.size();
  return Shortened(std::string_view(line).substr(0, text), kTrayTextWidth) + line.substr(text);
}

std::string NoWatchesLine() {
  return W("наблюдение отключено");
}

std::vector<TTrayItem> TrayItems(const TStore& store, const std::vector<TChannel>& channels,
                                 const TNow& now) {
  std::vector<TTrayItem> items;
  int counted = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const TChannel& channel = channels[i];
    // Skipping here also drops the divider of an unwatched channel.
    if (!channel.Watched) continue;
    ++counted;
    const std::string line = TrayLine(store, channel, now);
    const std::string caption = TrayCaption(line);
    // The tag is the place in the full list plus one, not among the watched: with channels 0 and 2
    // watched the tags are 1 and 3.
    items.push_back({static_cast<int>(i) + 1, caption, false, true, caption == line ? "" : line});
    if (channel.Divider) items.push_back({kTrayTagSeparator, "-", true, true, ""});
  }
  // A divider after the last watched channel leaves no trailing separator.
  if (!items.empty() && items.back().Separator) items.pop_back();
  if (counted == 0) items.push_back({kTrayTagSeparator, NoWatchesLine(), false, false, ""});
  return items;
}

}  // namespace orvex::viewer::core
