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

std::string NoWatchesLine() {
  return W("наблюдение отключено");
}

std::vector<TTrayItem> TrayItems(const TStore& store, const std::vector<TChannel>& channels,
                                 const TNow& now) {
  std::vector<TTrayItem> items;
  int counted = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const TChannel& channel = channels[i];
    if (!channel.Watched) continue;
    ++counted;
    items.push_back({static_cast<int>(i) + 1, TrayLine(store, channel, now), false, true});
    if (channel.Divider) items.push_back({kTrayTagSeparator, "-", true, true});
  }
  // A divider after the last watched channel leaves no trailing separator.
  if (!items.empty() && items.back().Separator) items.pop_back();
  if (counted == 0) items.push_back({kTrayTagSeparator, NoWatchesLine(), false, false});
  return items;
}

}  // namespace orvex::viewer::core
