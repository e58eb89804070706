// Dates and "now". Nothing in the core reads the clock: every caller passes the moment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::viewer::core {

struct TDate {
  int Year = 1;
  int Month = 1;  // 1..12
  int Day = 1;    // 1..31

  friend bool operator==(const TDate&, const TDate&) = default;
};

// The current date and minute, as the window's clock or orvexq's --now gives them.
struct TNow {
  TNow() = default;
  TNow(TDate date, int hour, int minute, std::optional<std::int64_t> utc = std::nullopt)
      : Date(date), Hour(hour), Minute(minute), Utc(utc) {}

  TDate Date;
  int Hour = 0;
  int Minute = 0;
  // Seconds since the epoch when a clock gave the moment: in the hour that an autumn
  // change repeats, only the instant tells which of the two it is. A wall time alone
  // (--now) is read as its first instant.
  std::optional<std::int64_t> Utc;
};

bool IsValidDate(const TDate& date);
TDate PreviousDay(const TDate& date);
// Days since 1 January 1970; the difference of two gives the days between them.
int DayNumber(const TDate& date);
TDate NextDay(const TDate& date);
// The date `days` days later (earlier when negative).
TDate AddDays(TDate date, int days);
// 1 Monday .. 7 Sunday, as Qt counts.
int DayOfWeek(const TDate& date);

// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM", digits exactly in place; false for anything else,
// impossible dates and times included.
bool ParseDate(const std::string& text, TDate& date);
bool ParseNow(const std::string& text, TNow& now);

}  // namespace orvex::viewer::core
