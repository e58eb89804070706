// Month and weekday names of the user's locale, in 1251; the Russian names where the
// system has none that 1251 can show.
#pragma once

#include "viewer/core/calendar_names.h"

namespace orvex::viewer::win32 {

class TSystemLocale final : public core::TLocale {
 public:
  std::string LongMonthName(int month) const override;
  std::string LongDayName(int weekday) const override;

 private:
  core::TRussianLocale Russian_;
};

}  // namespace orvex::viewer::win32
