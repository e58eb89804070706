// Texts between the core's code page 1251 and the wide API of the windows, so that a
// Western and a Russian Windows both show Cyrillic right.
#pragma once

#include <string>
#include <string_view>

namespace orvex::viewer::win32 {

// 1251 bytes as UTF-16.
std::wstring Wide(std::string_view cp1251);
// UTF-16 as 1251; false when a character has no 1251 byte (`out` then holds "?" there).
bool ToCp1251(std::wstring_view text, std::string& out);
// A path or a system message in the system's ANSI code page, as UTF-16.
std::wstring WideFromAnsi(std::string_view ansi);

}  // namespace orvex::viewer::win32
