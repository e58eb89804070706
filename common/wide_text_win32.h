// UTF-8, the texts of the platform layer, and the wide (UTF-16) texts of the Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace orvex::win32 {

// A byte that is no UTF-8 becomes U+FFFD, a name that no file has.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace orvex::win32
