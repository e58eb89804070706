/*
 * Gives the calendar its month and weekday names in 1251, from the locale the environment names or
 * else from the built-in Russian ones. Both public functions go through OpenSystemLocale, which
 * returns null for the C locale, for a name the system refuses and for a locale with a name that
 * does not convert; null leads to TRussianLocale and "ru_RU". The environment is read at each call
 * and nothing is cached, so the two answers agree as long as the environment stays the same.
 */
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "viewer/core/calendar_names.h"

namespace orvex::viewer::core {

namespace {

// LC_ALL, then LC_TIME, then LANG, as the C library resolves LC_TIME.
std::string TimeLocaleName() {
  // A variable that is set but empty counts as unset: an empty LC_ALL with LANG=de_DE.UTF-8 goes
  // on to LANG.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool IsCLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The text in the locale's code set turned into 1251; nothing when 1251 lacks a character.
std::optional<std::string> To1251(const char* codeset, std::string_view text) {
  iconv_t converter = ::iconv_open("CP1251", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(text);
  // 1251 takes one byte per character, so this has room to spare: 8 bytes of UTF-8 for "июль" give
  // a buffer of 36, of which 4 are used and the resize below keeps just those.
  std::string output(input.size() * 4 + 4, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  output.resize(output.size() - outLeft);
  // An empty name counts as a failure too, so that a caller falls back instead of showing a blank.
  if (output.empty()) return std::nullopt;
  return output;
}

// Owns the locale_t and frees it in the destructor; copying is deleted because two owners would
// free it twice.
class TPosixLocale final : public TLocale {
 public:
  explicit TPosixLocale(locale_t locale) : Locale_(locale) {}
  ~TPosixLocale() override { ::freelocale(Locale_); }
  TPosixLocale(const TPosixLocale&) = delete;
  TPosixLocale& operator=(const TPosixLocale&) = delete;

  std::string LongMonthName(int month) const override {
    if (month < 1 || month > 12) return {};
#ifdef ALTMON_1
    // The nominative ("июль"), where the plain name is the genitive of a date.
    const nl_item item = static_cast<nl_item>(ALTMON_1 + month - 1);
#else
    const nl_item item = static_cast<nl_item>(MON_1 + month - 1);
#endif
    // Complete checks the MON_ items, not the ALTMON_ ones, so a single month can still need the
    // Russian fallback here.
    return Name(item, [&] { return Russian_.LongMonthName(month); });
  }

  std::string LongDayName(int weekday) const override {
    // Weekdays run from Monday as 1 to Sunday as 7: 7 % 7 is 0 and gives DAY_1, Sunday, while 1
    // gives DAY_2, Monday.
    if (weekday < 1 || weekday > 7) return {};
    // The C library counts from Sunday.
    const nl_item item = static_cast<nl_item>(DAY_1 + weekday % 7);
    return Name(item, [&] { return Russian_.LongDayName(weekday); });
  }

  // Whether the locale has all its names in 1251.
  bool Complete() const {
    // One missing name rejects the whole locale, which keeps a calendar from mixing two languages.
    for (int month = 1; month <= 12; ++month) {
      if (!Lookup(static_cast<nl_item>(MON_1 + month - 1))) return false;
    }
    for (int day = 0; day < 7; ++day) {
      if (!Lookup(static_cast<nl_item>(DAY_1 + day))) return false;
    }
    return true;
  }

 private:
  std::optional<std::string> Lookup(nl_item item) const {
    return To1251(::nl_langinfo_l(CODESET, Locale_), ::nl_langinfo_l(item, Locale_));
  }

  template <typename Fallback>
  std::string Name(nl_item item, Fallback fallback) const {
    const std::optional<std::string> name = Lookup(item);
    // The fallback is a callable, so the Russian name is built only when the lookup gave nothing.
    return name ? *name : fallback();
  }

  locale_t Locale_;
  TRussianLocale Russian_;
};

std::unique_ptr<TPosixLocale> OpenSystemLocale() {
  const std::string name = TimeLocaleName();
  if (IsCLocale(name)) return nullptr;
  locale_t locale = ::newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return nullptr;
  // The object takes the handle before the check, so a rejected locale is freed by its destructor
  // on return.
  auto opened = std::make_unique<TPosixLocale>(locale);
  if (!opened->Complete()) return nullptr;
  return opened;
}

}  // namespace

std::unique_ptr<TLocale> SystemLocale() {
  if (std::unique_ptr<TPosixLocale> system = OpenSystemLocale()) return system;
  return std::make_unique<TRussianLocale>();
}

std::string SystemLocaleName() {
  if (!OpenSystemLocale()) return "ru_RU";
  const std::string name = TimeLocaleName();
  // Cuts the code set and modifier: "de_DE.UTF-8" gives "de_DE". Without either, find_first_of
  // returns npos and the name stays whole.
  return name.substr(0, name.find_first_of(".@"));
}

}  // namespace orvex::viewer::core
