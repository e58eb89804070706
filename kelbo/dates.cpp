/*
 * Turns a count of seconds, a pair of packed words or a date text into the same broken-down date,
 * by arithmetic alone and with no time zone. Texts go through a cursor that moves forward as each
 * part matches and is not set back when a later part fails. Each of the two text forms is
 * therefore tried with a cursor of its own, and a text that fits neither gives an all-zero date.
 */
#include "kelbo/dates.h"

#include <array>
#include <cctype>
#include <optional>

namespace kelbo {
namespace {

// Civil date of a day count from 1970-01-01 (H. Hinnant's days-to-civil).
void CivilFromDays(int64_t days, kelboDateTime& when) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so it shifts
  // no other month.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March as 0; five of them from March on hold 153 days. For 1970-01-01
  // dayOfYear is 306, which gives 10, so month 1 and day 306 - 306 + 1 = 1.
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
  when.Day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  when.Month = static_cast<int32_t>(month);
  // January and February still belong to the March year before: 369 + 4 * 400 + 1 = 1970.
  when.Year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  std::optional<int32_t> Number(size_t minDigits, size_t maxDigits) {
    int32_t value = 0;
    size_t digits = 0;
    while (digits < maxDigits && pos_ < text_.size() &&
           std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    // Digits beyond maxDigits stay unread: a year "2026" read as two digits gives 20, and the
    // caller then fails on the missing space.
    if (digits < minDigits) return std::nullopt;
    return value;
  }
  std::optional<int32_t> Month() {
    static constexpr std::array<std::string_view, 12> kNames = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // pos_ never passes the end, so this unsigned difference can't wrap.
    if (text_.size() - pos_ < 3) return std::nullopt;
    for (size_t i = 0; i < kNames.size(); ++i) {
      bool same = true;
      for (size_t k = 0; k < 3; ++k)
        same = same && std::tolower(static_cast<unsigned char>(text_[pos_ + k])) == kNames[i][k];
      if (same) {
        pos_ += 3;
        return static_cast<int32_t>(i + 1);
      }
    }
    return std::nullopt;
  }
  bool Letters(size_t count) {
    for (size_t k = 0; k < count; ++k, ++pos_)
      if (pos_ >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[pos_])))
        return false;
    return true;
  }
  bool Spaces() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ > start;
  }
  bool Char(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The pivot is 80: 79 becomes 2079 and 80 becomes 1980.
int32_t FullYear(int32_t twoDigits) {
  return twoDigits < 80 ? 2000 + twoDigits : 1900 + twoDigits;
}

// "DD Mon YY" then the time; seconds only in the FTS-0001 form.
std::optional<kelboDateTime> ParseDayMonthYearTime(Cursor& cursor, bool withSeconds) {
  kelboDateTime when{};
  const auto day = cursor.Number(1, 2);
  if (!day || !cursor.Spaces()) return std::nullopt;
  const auto month = cursor.Month();
  if (!month || !cursor.Spaces()) return std::nullopt;
  const auto year = cursor.Number(2, 2);
  if (!year || !cursor.Spaces()) return std::nullopt;
  const auto hour = cursor.Number(1, 2);
  if (!hour || !cursor.Char(':')) return std::nullopt;
  const auto minute = cursor.Number(2, 2);
  if (!minute) return std::nullopt;
  if (withSeconds) {
    if (!cursor.Char(':')) return std::nullopt;
    const auto second = cursor.Number(2, 2);
    if (!second) return std::nullopt;
    when.Second = *second;
  }
  when.Day = *day;
  when.Month = *month;
  when.Year = FullYear(*year);
  when.Hour = *hour;
  when.Minute = *minute;
  return when;
}

}  // namespace

kelboDateTime FromUnixSeconds(uint32_t seconds) {
  kelboDateTime when{};
  CivilFromDays(seconds / 86400, when);
  // The largest count, 0xffffffff, is 49710 whole days and 23295 seconds, hence 06:28:15.
  const uint32_t inDay = seconds % 86400;
  when.Hour = static_cast<int32_t>(inDay / 3600);
  when.Minute = static_cast<int32_t>(inDay / 60 % 60);
  when.Second = static_cast<int32_t>(inDay % 60);
  return when;
}

kelboDateTime FromDosStamp(uint16_t date, uint16_t time) {
  kelboDateTime when{};
  when.Day = date & 0x1f;
  when.Month = (date >> 5) & 0x0f;
  when.Year = 1980 + (date >> 9);
  // Five bits hold the seconds halved, so 29 means 58 and odd seconds can't occur.
  when.Second = (time & 0x1f) * 2;
  when.Minute = (time >> 5) & 0x3f;
  when.Hour = time >> 11;
  return when;
}

kelboDateTime FromFidoText(std::string_view text) {
  Cursor plain(text);
  // The result is ignored because leading spaces are optional, as in " 5 Mar 05".
  plain.Spaces();
  if (auto when = ParseDayMonthYearTime(plain, true)) return *when;
  Cursor seadog(text);
  seadog.Spaces();
  if (seadog.Letters(3) && seadog.Spaces())
    if (auto when = ParseDayMonthYearTime(seadog, false)) return *when;
  return kelboDateTime{};
}

}  // namespace kelbo
