// What the window's grid shows for a channel and a date, as plain data, and what is on
// a channel now.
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

// What is on a channel now, for the tray menu's and the informer's lines.
struct TOnNow {
  bool HasProgramme = false;  // false: no programme file for today
  bool HasEntry = false;      // false: today's list has nothing on yet
  std::string Time;           // "21:00"
  std::string Title;          // 1251
};
TOnNow OnNow(const TStore& store, const TChannel& channel, const TNow& now);

}  // namespace orvex::viewer::core
