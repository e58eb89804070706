/*
 * Walks the UTF-8 text once, copying ASCII and shifting each Russian letter from its Unicode range
 * to its run of 866 bytes.
 */
#include "common/cp866.h"

namespace orvex {

std::string Cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
      // Not a two-byte character: one "?" for the whole sequence.
      out += '?';
      // The lead byte goes first, then its continuation bytes, so E2 82 AC gives a single "?".
      for (++i; i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;) ++i;
      continue;
    }
    // D1 91 gives 11 hex << 6 | 11 hex = 451 hex, which is ё.
    const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
    i += 2;
    if (code >= 0x410 && code <= 0x42F) {
      out += static_cast<char>(0x80 + (code - 0x410));  // А-Я
    } else if (code >= 0x430 && code <= 0x43F) {
      // Small letters need two ranges: 866 puts B0-DF between п (AF) and р (E0).
      out += static_cast<char>(0xA0 + (code - 0x430));  // а-п
    } else if (code >= 0x440 && code <= 0x44F) {
      out += static_cast<char>(0xE0 + (code - 0x440));  // р-я
    } else if (code == 0x401) {
      out += static_cast<char>(0xF0);  // Ё
    } else if (code == 0x451) {
      out += static_cast<char>(0xF1);  // ё
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace orvex
