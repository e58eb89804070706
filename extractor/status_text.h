#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// The short English text of a message-base status code.
std::string StatusText(std::int32_t code);

}  // namespace orvex
