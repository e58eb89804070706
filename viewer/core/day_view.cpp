#include "viewer/core/day_view.h"

#include "viewer/core/codepage.h"
#include "common/text.h"

namespace orvex::viewer::core {

namespace {

enum class TLineForm { Tray, Informer };

std::string ChannelLine(const TStore& store, const TChannel& channel, const TNow& now,
                        TLineForm form) {
  std::string text = channel.Title + ": ";
  TPrograms list;
  int current = -1;
  if (!store.LoadDay(channel, list, current, now.Date, now)) return text + W("нет программы");
  const TProgram* entry = list.At(current);
  if (entry == nullptr) return text + W("ничего");
  const std::string time = LeadingZero(entry->Hour) + ":" + LeadingZero(entry->Minute);
  if (form == TLineForm::Tray) return text + entry->Title + " (" + time + ")";
  return text + time + " - " + entry->Title;
}

}  // namespace

std::string DayHeading(const std::string& title, const TDate& date, const TLocale& locale) {
  return title + ", " + LowerCase1251(locale.LongMonthName(date.Month)) + ", " +
         IntToStr(date.Day) + ", " + locale.LongDayName(DayOfWeek(date));
}

TDayGrid ShowDay(const TStore& store, const TChannel& channel, const TDate& date, const TNow& now,
                 const TLocale& locale) {
  TDayGrid grid;
  TPrograms list;
  int current = -1;
  if (store.LoadDay(channel, list, current, date, now) && !list.Empty()) {
    grid.HasProgramme = true;
    grid.TimeHeading = W("Время");
    grid.TitleHeading = DayHeading(channel.Title, date, locale);
    for (int i = 0; i < list.Count(); ++i) {
      const TProgram* entry = list.At(i);
      grid.Rows.push_back(
          TGridRow{LeadingZero(entry->Hour) + ":" + LeadingZero(entry->Minute), entry->Title});
    }
    grid.SelectRow = current >= 0 ? current + 1 : 1;
  } else {
    grid.TimeHeading = " ";
    grid.TitleHeading = " ";
    grid.Rows.push_back(TGridRow{std::string(), W("Нет программы на этот день.")});
    grid.SelectRow = 1;
  }
  return grid;
}

std::string TrayLine(const TStore& store, const TChannel& channel, const TNow& now) {
  return ChannelLine(store, channel, now, TLineForm::Tray);
}

std::string InformerLine(const TStore& store, const TChannel& channel, const TNow& now) {
  return ChannelLine(store, channel, now, TLineForm::Informer);
}

std::string NoWatchesLine() {
  return W("наблюдение отключено");
}

int NextWatchedChannel(const std::vector<TChannel>& channels, int& rotationIndex) {
  const int count = static_cast<int>(channels.size());
  for (int step = 0; step < count; ++step) {
    rotationIndex = rotationIndex + 1 >= count ? 0 : rotationIndex + 1;
    if (channels[static_cast<std::size_t>(rotationIndex)].Watched) return rotationIndex;
  }
  return -1;
}

}  // namespace orvex::viewer::core
