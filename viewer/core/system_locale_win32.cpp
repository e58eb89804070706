/*
 * Gives the calendar its month and weekday names in 1251 from the Windows user's locale. Each name
 * is asked for when needed and falls back on its own to the Russian one, so there is no check of
 * the whole locale beforehand.
 */
#include <windows.h>

#include "viewer/core/calendar_names.h"

namespace orvex::viewer::core {

namespace {

// The locale's name for the item in 1251, or false when it has none that 1251 can show.
bool LocaleName(LCTYPE item, std::string& name) {
  wchar_t buffer[80] = {};
  const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 80);
  // The length counts the terminating null: 0 is a failure and 1 an empty name.
  if (length <= 1) return false;
  char bytes[240] = {};
  BOOL lossy = FALSE;
  // Best-fit replacements are switched off, so a character 1251 lacks sets the lossy flag instead
  // of turning into a lookalike. Passing length - 1 leaves out the null, hence the assignment by
  // count below.
  const int written = ::WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, buffer, length - 1, bytes,
                                            sizeof bytes, nullptr, &lossy);
  if (written <= 0 || lossy) return false;
  name.assign(bytes, static_cast<std::size_t>(written));
  return true;
}

LCTYPE MonthItem(int month) {
  return static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + month - 1);
}

// The system counts from Monday too: LOCALE_SDAYNAME1 is Monday.
LCTYPE DayItem(int weekday) {
  return static_cast<LCTYPE>(LOCALE_SDAYNAME1 + weekday - 1);
}

class TWindowsLocale final : public TLocale {
 public:
  std::string LongMonthName(int month) const override {
    std::string name;
    // The range is tested first, as a number outside it would address some other locale item; such
    // numbers go to the Russian locale.
    if (month >= 1 && month <= 12 && LocaleName(MonthItem(month), name)) return name;
    return Russian_.LongMonthName(month);
  }
  std::string LongDayName(int weekday) const override {
    std::string name;
    if (weekday >= 1 && weekday <= 7 && LocaleName(DayItem(weekday), name)) return name;
    return Russian_.LongDayName(weekday);
  }

 private:
  TRussianLocale Russian_;
};

}  // namespace

std::unique_ptr<TLocale> SystemLocale() {
  return std::make_unique<TWindowsLocale>();
}

std::string SystemLocaleName() {
  wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
  // This length counts the null as well, so 1 or less means no usable name.
  if (::GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH) <= 1) return "ru_RU";
  // Windows puts hyphens where the POSIX form has underscores: "de-DE" becomes "de_DE".
  std::string name;
  for (const wchar_t* c = buffer; *c != L'\0'; ++c)
    name += *c == L'-' ? '_' : static_cast<char>(*c);
  return name;
}

}  // namespace orvex::viewer::core
