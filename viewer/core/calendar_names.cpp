/*
 * Looks up Russian month and weekday names by number and converts them from the source's UTF-8 to
 * 1251 on each call; numbers count from 1, and one out of range gives an empty string.
 */
#include "viewer/core/calendar_names.h"

#include <array>
#include <string_view>

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"январь",   "февраль", "март",   "апрель",
                                                      "май",      "июнь",    "июль",   "август",
                                                      "сентябрь", "октябрь", "ноябрь", "декабрь"};

// Monday comes first, to match the 1..7 that DayOfWeek returns.
constexpr std::array<std::string_view, 7> kWeekdays = {
    "понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};

}  // namespace

std::string TRussianLocale::LongMonthName(int month) const {
  return month >= 1 && month <= 12 ? W(kMonths[month - 1]) : std::string();
}

std::string TRussianLocale::LongDayName(int weekday) const {
  return weekday >= 1 && weekday <= 7 ? W(kWeekdays[weekday - 1]) : std::string();
}

}  // namespace orvex::viewer::core
