/*
 * Handles single-byte text for case folding, trimming, word cutting, number parsing, replacing,
 * mask matching and date order, with no locale and no state kept between calls. UpCaseChar is the
 * base of the other case routines and, through UpperCase, of the case-blind search in ReplaceText.
 * Trim and TrimCopy both take their bounds from TrimView. Unusable input is answered with an empty
 * text or false rather than an exception.
 */
#include "common/text.h"

#include <cstdint>
#include <limits>

namespace orvex {

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

char UpCaseChar(char c) {
  // Where char is signed, bytes above 7F are negative and would miss the Cyrillic ranges without
  // this cast.
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а-п -> А-П
  // The lower-case alphabet is split in this code page, so its second half lies at another
  // distance: E0 becomes 90, right after the 8F that AF gives.
  if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р-я -> Р-Я
  if (b == 0xF1) return static_cast<char>(0xF0);                   // ё -> Ё
  return c;
}

void UpperCaseInPlace(std::string& text) {
  for (char& c : text) c = UpCaseChar(c);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  UpperCaseInPlace(result);
  return result;
}

std::string_view TrimView(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TrimCopy(std::string_view text) {
  return std::string(TrimView(text));
}

void Trim(std::string& text) {
  const std::string_view kept = TrimView(text);
  // Nothing left means a default view with a null pointer, from which no offset into the text can
  // be taken.
  if (kept.empty()) {
    text.clear();
    return;
  }
  const auto first = static_cast<std::size_t>(kept.data() - text.data());
  // The tail goes first, while the offsets still hold. For "  a b  " first is 2 and the kept size
  // 3: the text is cut at 5, then loses 2 bytes in front.
  text.erase(first + kept.size());
  text.erase(0, first);
}

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters) {
  if (n < 1) return {};
  if (delimiters.size() == 1) {
    // Words between single spaces, as every block header is cut: a loop per byte in place
    // of a search through the delimiters for each.
    const char delimiter = delimiters[0];
    std::size_t at = 0;
    for (int word = 1; at < text.size(); ++word) {
      while (at < text.size() && text[at] == delimiter) ++at;
      const std::size_t start = at;
      while (at < text.size() && text[at] != delimiter) ++at;
      // Only delimiters were left, so there are fewer than n words.
      if (at == start) break;
      if (word == n) return std::string(text.substr(start, at - start));
    }
    return {};
  }
  std::size_t pos = 0;
  // Same rule as the loop above, for a set of delimiters. An empty set makes the whole of a
  // non-empty text word 1.
  for (int word = 1;; ++word) {
    pos = text.find_first_not_of(delimiters, pos);
    if (pos == std::string_view::npos) return {};
    auto end = text.find_first_of(delimiters, pos);
    if (end == std::string_view::npos) end = text.size();
    if (word == n) return std::string(text.substr(pos, end - pos));
    pos = end;
  }
}

std::string WordsAfter(std::string_view text, int n) {
  std::size_t pos = 0;
  // Runs of spaces are not merged here as they are in ExtractWord. With n of 0 or less the whole
  // text comes back.
  for (int i = 0; i < n; ++i) {
    pos = text.find(' ', pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  return std::string(text.substr(pos));
}

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::string LeadingZero(std::int64_t value) {
  std::string text = IntToStr(value);
  return text.size() == 1 ? "0" + text : text;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool StrToInt(std::string_view text, std::int32_t& value) {
  // Set before any return, so that each failure leaves 0.
  value = 0;
  if (text.empty()) return true;
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::uint64_t magnitude = 0;
  std::size_t digits = 0;
  if (i < text.size() && text[i] == '$') {
    for (++i; i < text.size(); ++i, ++digits) {
      const int d = HexDigit(text[i]);
      // The ninth digit is refused whatever its value, so leading zeros count too: $000000001
      // fails.
      if (d < 0 || digits == 8) return false;
      magnitude = magnitude * 16 + static_cast<unsigned>(d);
    }
    if (digits == 0) return false;
    // Eight hex digits are a 32-bit pattern: $FFFFFFFF is -1.
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating the unsigned pattern wraps instead of overflowing: -$10 becomes FFFFFFF0, which is
    // -16, and -$80000000 stays 80000000.
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  for (; i < text.size(); ++i, ++digits) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
    // Checking after each digit stops a long number well before 64 bits could overflow. The sign
    // is not considered yet, so -2147483648 is refused as well, and the negation below cannot
    // overflow.
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return false;
    }
  }
  if (digits == 0) return false;
  const auto signedValue = static_cast<std::int32_t>(magnitude);
  value = negative ? -signedValue : signedValue;
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

std::string PadRight(std::string_view text, std::size_t length, char fill) {
  std::string result(text);
  if (result.size() < length) result.append(length - result.size(), fill);
  return result;
}

void ReplaceChar(std::string& text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
}

std::string MaskControlBytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Without the cast, bytes from 80 up would be negative where char is signed and would be
    // masked as well.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return shown;
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        std::size_t limit) {
  std::string result = Cut(std::string(text), limit);
  // An empty key would be found at every position.
  if (find.empty()) return result;
  const std::string key = UpperCase(find);
  // Upper-cased shadow of the result, kept in step with it; the inserted replacement is
  // never searched, so what stands there in the shadow does not matter.
  std::string shadow = UpperCase(result);
  std::size_t from = 0;
  for (auto p = shadow.find(key, from); p != std::string::npos; p = shadow.find(key, from)) {
    result.replace(p, key.size(), replacement);
    shadow.replace(p, key.size(), replacement);
    if (result.size() > limit) {
      result.resize(limit);
      shadow.resize(limit);
    }
    // Going on behind the insertion keeps a replacement that contains the key from being replaced
    // again without end.
    from = p + replacement.size();
    // The cut may have left the text shorter than the position to go on from.
    if (from >= result.size()) break;
  }
  return result;
}

bool MatchMask(std::string_view subject, std::string_view mask) {
  // Greedy walk that remembers the last star and, on a mismatch, lets it take one more
  // character: linear backtracking over a single star is enough for "*" and "?".
  std::size_t s = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starSubject = 0;
  while (s < subject.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // The star takes nothing at first. A later star replaces an earlier one: the part between
      // them has matched at its earliest place, which leaves the most text for the rest.
      starMask = m++;
      starSubject = s;
    } else if (m < mask.size() && (mask[m] == '?' || mask[m] == subject[s])) {
      ++m;
      ++s;
    } else if (starMask != std::string_view::npos) {
      // For "abab" and "*ab" the first "ab" uses up the mask too early; the star then takes "a",
      // then "ab", and the second "ab" ends both together.
      m = starMask + 1;
      s = ++starSubject;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The subject is used up, so anything but stars left in the mask would still need a character.
  return m == mask.size();
}

int CompareDateTime(const TDateTime& a, const TDateTime& b) {
  static constexpr int kOrder[] = {6, 5, 4, 0, 1, 2};  // year, month, day, h, m, s
  for (int i : kOrder) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace orvex
