#include "viewer/win32/system_locale.h"

#include <windows.h>

#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

// The locale's name for the item, or false when it has none that 1251 can show.
bool LocaleName(LCTYPE item, std::string& name) {
  wchar_t buffer[80] = {};
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 80) <= 1) return false;
  return ToCp1251(buffer, name) && !name.empty();
}

}  // namespace

std::string TSystemLocale::LongMonthName(int month) const {
  std::string name;
  if (month >= 1 && month <= 12 &&
      LocaleName(static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + month - 1), name)) {
    return name;
  }
  return Russian_.LongMonthName(month);
}

std::string TSystemLocale::LongDayName(int weekday) const {
  // The system counts from Monday too: LOCALE_SDAYNAME1 is Monday.
  std::string name;
  if (weekday >= 1 && weekday <= 7 &&
      LocaleName(static_cast<LCTYPE>(LOCALE_SDAYNAME1 + weekday - 1), name)) {
    return name;
  }
  return Russian_.LongDayName(weekday);
}

}  // namespace orvex::viewer::win32
