// What the window's grid shows for a channel and a date, as plain data, and the lines of
// the tray menu and the informer.
#pragma once

#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/calendar_names.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"

namespace orvex::viewer::core {

struct TGridRow {
  std::string Time;   // "07:05"; empty in the no-programme row
  std::string Title;  // 1251
};

// The grid: row 0 is the header, Rows[i] is grid row i + 1.
struct TDayGrid {
  std::string TimeHeading;   // "Время", or " " when there is no programme
  std::string TitleHeading;  // "ОРТ, июль, 2, воскресенье", or " "
  std::vector<TGridRow> Rows;
  int SelectRow = 1;  // grid row to select: the entry on now, else 1
  bool HasProgramme = false;
};

// The grid for a channel and date as the viewer fills it; damaged files go to the
// store's error sink.
TDayGrid ShowDay(const TStore& store, const TChannel& channel, const TDate& date, const TNow& now,
                 const TLocale& locale);

// "ОРТ, июль, 2, воскресенье": title, the month's name in lower case, day, weekday.
std::string DayHeading(const std::string& title, const TDate& date, const TLocale& locale);

// What is on now on a channel, in the tray menu's words:
// "Title: Programme (21:00)", "Title: нет программы", "Title: ничего".
std::string TrayLine(const TStore& store, const TChannel& channel, const TNow& now);
// The same in the informer's words: "Title: 21:00 - Programme".
std::string InformerLine(const TStore& store, const TChannel& channel, const TNow& now);

// The tray menu's line when no channel is watched: "наблюдение отключено".
std::string NoWatchesLine();

// The next watched channel after `rotationIndex` (-1: before the first), wrapping once
// round the list; `rotationIndex` moves with the search and stays on the channel found.
// -1 when none is watched, `rotationIndex` then back where it began (the last channel
// when it began at -1).
int NextWatchedChannel(const std::vector<TChannel>& channels, int& rotationIndex);

}  // namespace orvex::viewer::core
