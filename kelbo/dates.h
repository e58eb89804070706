// The written and arrived dates of the three formats as kelboDateTime.
#ifndef KELBO_DATES_H
#define KELBO_DATES_H

#include <cstdint>
#include <string_view>

#include "kelbo/kelbo.h"

namespace kelbo {

// JAM: seconds since 1970 counted in the writer's local time, so no time zone applies.
kelboDateTime FromUnixSeconds(uint32_t seconds);
// Squish: a DOS date word and time word (two-second units).
kelboDateTime FromDosStamp(uint16_t date, uint16_t time);
// *.MSG: "DD Mon YY  HH:MM:SS" or the SEAdog form "Www DD Mon YY HH:MM"; all zero when
// neither fits.
kelboDateTime FromFidoText(std::string_view text);

}  // namespace kelbo

#endif  // KELBO_DATES_H
