// Code pages of the viewer. Its core keeps texts in code page 1251, as the Windows viewer
// did; the store and the control file are 866 and each line read is converted on entry.
// UTF-8 appears only at the edges: the terminal and the window.
#pragma once

#include <string>
#include <string_view>

namespace orvex::viewer::core {

// Byte-wise 866 to 1251. Bytes 1251 cannot show (the box-drawing range) become the
// nearest sign: a plain ASCII frame character or "?".
char Cp866ToCp1251(char c);
std::string Cp866ToCp1251(std::string_view text);

// 1251 to UTF-8; the one unassigned byte (98 hex) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);
// UTF-8 to 1251; characters 1251 lacks, and broken sequences, become "?".
std::string Utf8ToCp1251(std::string_view utf8);

// 1251 letter case, Latin and Cyrillic (Ё, Ў, Є, Ї, І, Ґ and the Serbian letters included).
char LowerChar1251(char c);
char UpperChar1251(char c);
std::string LowerCase1251(std::string_view text);
std::string UpperCase1251(std::string_view text);
// Case-blind equality in 1251.
bool SameText1251(std::string_view a, std::string_view b);

// The viewer's own words, written in UTF-8 in the source and held in 1251.
inline std::string W(std::string_view utf8) {
  return Utf8ToCp1251(utf8);
}

}  // namespace orvex::viewer::core
