// Month and weekday names for the grid header. The window supplies the system's own
// (Qt's locale); the core and orvexq carry a Russian one.
#pragma once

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

}  // namespace orvex::viewer::core
