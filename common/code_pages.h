// The two code pages of the system against Unicode: 866 (the extractor, the store and
// the control file) and 1251 (the viewer's core). For file names and for control files
// written in UTF-8; the viewer's own display conversions stay in viewer/core/codepage.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex {

enum class CodePage { Cp866, Cp1251 };

// The Unicode character of a byte; U+FFFD for 1251's unassigned 98 hex.
char32_t CodePageChar(CodePage page, unsigned char byte);

// The text as UTF-8; ASCII stays as it is.
std::string CodePageToUtf8(std::string_view text, CodePage page);

// UTF-8 as the code page; none when the text is no UTF-8, or holds a character that the
// code page lacks and no `missing` byte is given to stand for it.
std::optional<std::string> Utf8ToCodePage(std::string_view utf8, CodePage page,
                                          std::optional<char> missing = std::nullopt);
// UTF-8 as the code page, every character it lacks and every broken sequence (byte by
// byte) as `missing`: for texts from a window or a terminal, which must show something.
std::string Utf8ToCodePageLossy(std::string_view utf8, CodePage page, char missing);

// The bytes of the first `count` characters of UTF-8 text: a line limit counted in
// characters, as it is for a one-byte code page. A stray continuation byte goes with the
// character before it.
std::string_view Utf8Head(std::string_view text, std::size_t count);

// A control file written in UTF-8: it decodes, it holds a byte above 7F hex, and each of
// its non-ASCII characters is Cyrillic (U+0400-U+04FF) or common punctuation (U+00A0-U+00BF,
// U+2010-U+2044, No). An 866 file's Cyrillic seldom decodes, and when it does (E2 A5 AB,
// "тел") it decodes to characters outside these.
bool IsUtf8ControlText(std::string_view bytes);

}  // namespace orvex
