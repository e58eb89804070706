// The informer's part below the window: its line and the channel whose line comes next.
#pragma once

#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

// Timers: the informer's next line, its one-pixel steps.
inline constexpr int kInformerInterval = 1000;
inline constexpr int kInformerStep = 31;

// What is on now on a channel, in the informer's words: "Title: 21:00 - Programme",
// "Title: нет программы", "Title: ничего".
std::string InformerLine(const TStore& store, const TChannel& channel, const TNow& now);

// The next watched channel after `rotationIndex` (-1: before the first), wrapping once
// round the list; `rotationIndex` moves with the search and stays on the channel found.
// -1 when none is watched, `rotationIndex` then back where it began (the last channel
// when it began at -1).
int NextWatchedChannel(const std::vector<TChannel>& channels, int& rotationIndex);

// The channel whose line the informer starts next: the selected one for a direct call
// (byTimer false) or while `holdSelected`, else the next watched one, else the selected.
int InformerChannel(const std::vector<TChannel>& channels, int& rotationIndex, int selected,
                    bool byTimer, bool holdSelected);

}  // namespace orvex::viewer::core
