// Code page 866 constants written as readable words.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// UTF-8 to code page 866 for ASCII and the Russian alphabet (ё and Ё included); any
// other character becomes "?". Meant for the program's own constants.
std::string Cp866(std::string_view utf8);

}  // namespace orvex
