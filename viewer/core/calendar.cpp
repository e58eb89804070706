/*
 * Steps, numbers and parses calendar dates held as plain year, month and day fields. The parsers
 * check length and separators first, then digits, then ranges, and write their result only on
 * success. The stepping functions and DayOfWeek check nothing themselves, so they need a valid
 * date.
 */
#include "viewer/core/calendar.h"

#include <chrono>

namespace orvex::viewer::core {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so it must be 1..12; IsValidDate tests it before calling
// here.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Digits at text[from, from + count) as a number; -1 when any is not a digit.
int Digits(const std::string& text, std::size_t from, std::size_t count) {
  // Nothing is bounds-checked here: both parsers test the text's length before calling.
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool IsValidDate(const TDate& date) {
  return date.Year >= 1 && date.Year <= 9999 && date.Month >= 1 && date.Month <= 12 &&
         date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

TDate PreviousDay(const TDate& date) {
  TDate previous = date;
  if (--previous.Day >= 1) return previous;
  if (--previous.Month < 1) {
    previous.Month = 12;
    --previous.Year;
  }
  // Month and year must be settled first, since February depends on both: 2024-03-01 gives 29,
  // 2023-03-01 gives 28.
  previous.Day = DaysInMonth(previous.Year, previous.Month);
  return previous;
}

int DayNumber(const TDate& date) {
  namespace chrono = std::chrono;
  const chrono::year_month_day day{chrono::year(date.Year),
                                   chrono::month(static_cast<unsigned>(date.Month)),
                                   chrono::day(static_cast<unsigned>(date.Day))};
  return static_cast<int>(chrono::sys_days(day).time_since_epoch().count());
}

TDate NextDay(const TDate& date) {
  TDate next = date;
  if (++next.Day <= DaysInMonth(next.Year, next.Month)) return next;
  next.Day = 1;
  if (++next.Month > 12) {
    next.Month = 1;
    ++next.Year;
  }
  return next;
}

TDate AddDays(TDate date, int days) {
  // Goes one day at a time, so the cost grows with the distance; for 0 neither loop runs.
  for (; days > 0; --days) date = NextDay(date);
  for (; days < 0; ++days) date = PreviousDay(date);
  return date;
}

int DayOfWeek(const TDate& date) {
  // Sakamoto's method: 0 is Sunday.
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so a leap day shifts only the dates after it.
  // 2024-02-29 sums to 2545, and 2545 % 7 is 4, Thursday.
  const int year = date.Month < 3 ? date.Year - 1 : date.Year;
  const int sunday0 =
      (year + year / 4 - year / 100 + year / 400 + kOffsets[date.Month - 1] + date.Day) % 7;
  return sunday0 == 0 ? 7 : sunday0;
}

bool ParseDate(const std::string& text, TDate& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // A -1 from Digits needs no test of its own, as IsValidDate wants every field to be at least 1.
  const TDate parsed{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
  if (!IsValidDate(parsed)) return false;
  date = parsed;
  return true;
}

bool ParseNow(const std::string& text, TNow& now) {
  if (text.size() != 16 || text[10] != ' ' || text[13] != ':') return false;
  TDate date;
  if (!ParseDate(text.substr(0, 10), date)) return false;
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  // Utc stays empty, since a written time names no instant.
  now = TNow{date, hour, minute};
  return true;
}

}  // namespace orvex::viewer::core
