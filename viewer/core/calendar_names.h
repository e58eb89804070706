// Month and weekday names for the grid header: the system's own for the windows, a
// Russian one for orvexq (its output is documented) and wherever the system has none.
#pragma once

#include <memory>
#include <string>

namespace orvex::viewer::core {

class TLocale {
 public:
  virtual ~TLocale() = default;
  // Long month name, 1..12, in 1251 (any case: the header lower-cases it).
  virtual std::string LongMonthName(int month) const = 0;
  // Long weekday name, 1 Monday .. 7 Sunday, in 1251.
  virtual std::string LongDayName(int weekday) const = 0;
};

// Russian names as a Russian Windows gives them: "июль", "воскресенье".
class TRussianLocale final : public TLocale {
 public:
  std::string LongMonthName(int month) const override;
  std::string LongDayName(int weekday) const override;
};

// The windows' names: the system's locale (LC_TIME on POSIX systems, the user's locale on
// Windows), the Russian names where it has none that 1251 can show. The C locale counts
// as none: its English names are no one's choice.
std::unique_ptr<TLocale> SystemLocale();

// The name of the locale SystemLocale chose, as a toolkit's locale takes it ("de_DE",
// "ru_RU"), so that a calendar shows the same names as the grid.
std::string SystemLocaleName();

}  // namespace orvex::viewer::core
