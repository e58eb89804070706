/*
 * Turns what TStore::LoadDay gives for a channel and date, the programme list and the index of the
 * entry on now, into the window's grid or into the one current entry.
 */
#include "viewer/core/day_view.h"

#include "common/text.h"
#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

std::string DayHeading(const std::string& title, const TDate& date, const TLocale& locale) {
  return title + ", " + LowerCase1251(locale.LongMonthName(date.Month)) + ", " +
         IntToStr(date.Day) + ", " + locale.LongDayName(DayOfWeek(date));
}

TDayGrid ShowDay(const TStore& store, const TChannel& channel, const TDate& date, const TNow& now,
                 const TLocale& locale) {
  TDayGrid grid;
  TPrograms list;
  int current = -1;
  // A loaded but empty list gets the no-programme row too, so the grid has a row to select either
  // way.
  if (store.LoadDay(channel, list, current, date, now) && !list.Empty()) {
    grid.HasProgramme = true;
    grid.TimeHeading = W("Время");
    grid.TitleHeading = DayHeading(channel.Title, date, locale);
    for (int i = 0; i < list.Count(); ++i) {
      const TProgram* entry = list.At(i);
      grid.Rows.push_back(
          TGridRow{LeadingZero(entry->Hour) + ":" + LeadingZero(entry->Minute), entry->Title});
    }
    // The header takes grid row 0, so index 4 selects row 5; -1, when no entry is on, selects the
    // first entry.
    grid.SelectRow = current >= 0 ? current + 1 : 1;
  } else {
    grid.TimeHeading = " ";
    grid.TitleHeading = " ";
    grid.Rows.push_back(TGridRow{std::string(), W("Нет программы на этот день.")});
    grid.SelectRow = 1;
  }
  return grid;
}

TOnNow OnNow(const TStore& store, const TChannel& channel, const TNow& now) {
  TOnNow on;
  TPrograms list;
  int current = -1;
  if (!store.LoadDay(channel, list, current, now.Date, now)) return on;
  on.HasProgramme = true;
  const TProgram* entry = list.At(current);
  // The day has a file but no current entry, so HasProgramme alone stays set.
  if (entry == nullptr) return on;
  on.HasEntry = true;
  on.Time = LeadingZero(entry->Hour) + ":" + LeadingZero(entry->Minute);
  on.Title = entry->Title;
  return on;
}

}  // namespace orvex::viewer::core
