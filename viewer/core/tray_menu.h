// The tray menu's part below the window: the watched channels' lines and the items built
// after the designed ones at each pop-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

// Tags of the tray menu's items: 0 the designed ones, 1..n a channel (index + 1), 729
// the separators and the "nothing watched" line built at pop-up time.
inline constexpr int kTrayTagDesigned = 0;
inline constexpr int kTrayTagSeparator = 729;

// One item the tray menu gets at pop-up time, after its designed ones.
struct TTrayItem {
  int Tag = kTrayTagSeparator;
  std::string Caption;  // 1251; "-" for a separator
  bool Separator = false;
  bool Enabled = true;
  std::string Hint;  // the whole line where Caption is cut; empty otherwise

  friend bool operator==(const TTrayItem&, const TTrayItem&) = default;
};

// What is on now on a channel, in the tray menu's words:
// "Title: Programme (21:00)", "Title: нет программы", "Title: ничего".
std::string TrayLine(const TStore& store, const TChannel& channel, const TNow& now);

// The widest a tray menu item's text runs before its " (HH:MM)", and an informer line's
// programme title, in characters; a longer one is cut, "…" its last character.
inline constexpr std::size_t kTrayTextWidth = 60;
inline constexpr std::size_t kInformerTitleWidth = 200;
std::string Shortened(std::string_view text, std::size_t width);

// A tray line cut to kTrayTextWidth before its time, which stays whole.
std::string TrayCaption(const std::string& line);

// The tray menu's line when no channel is watched: "наблюдение отключено".
std::string NoWatchesLine();

// The items after the designed ones: a line for each watched channel (cut, the whole line
// its hint), a separator after
// one with a divider (none at the end), or the disabled "nothing watched" line.
std::vector<TTrayItem> TrayItems(const TStore& store, const std::vector<TChannel>& channels,
                                 const TNow& now);

}  // namespace orvex::viewer::core
