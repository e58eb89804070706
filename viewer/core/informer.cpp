/*
 * Words what is on now for the informer and picks the channel it shows next. InformerChannel uses
 * NextWatchedChannel for timer calls and falls back to the selected channel. The caller owns the
 * rotation index and must keep it between calls.
 */
#include "viewer/core/informer.h"

#include "viewer/core/codepage.h"
#include "viewer/core/day_view.h"
#include "viewer/core/tray_menu.h"

namespace orvex::viewer::core {

std::string InformerLine(const TStore& store, const TChannel& channel, const TNow& now) {
  const TOnNow on = OnNow(store, channel, now);
  const std::string text = channel.Title + ": ";
  if (!on.HasProgramme) return text + W("нет программы");
  if (!on.HasEntry) return text + W("ничего");
  // Cut, so that a pass of the line takes seconds, not a minute.
  return text + on.Time + " - " + Shortened(on.Title, kInformerTitleWidth);
}

int NextWatchedChannel(const std::vector<TChannel>& channels, int& rotationIndex) {
  const int count = static_cast<int>(channels.size());
  for (int step = 0; step < count; ++step) {
    // An index beyond the end, as after the list has become shorter, also wraps to 0.
    rotationIndex = rotationIndex + 1 >= count ? 0 : rotationIndex + 1;
    if (channels[static_cast<std::size_t>(rotationIndex)].Watched) return rotationIndex;
  }
  return -1;
}

int InformerChannel(const std::vector<TChannel>& channels, int& rotationIndex, int selected,
                    bool byTimer, bool holdSelected) {
  // Returns before the rotation is touched, so the next timer call goes on from the same place.
  if (!byTimer || holdSelected) return selected;
  const int watched = NextWatchedChannel(channels, rotationIndex);
  return watched >= 0 ? watched : selected;
}

}  // namespace orvex::viewer::core
