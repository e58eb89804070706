// Text routines shared by the extractor and the viewer.
//
// Texts are single-byte strings (code page 866 in the extractor, 1251 in the viewer).
// The extractor works on texts of at most kShortText bytes; routines whose result can
// grow take a limit, which the viewer leaves at kNoLimit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr std::size_t kShortText = 255;
inline constexpr std::size_t kNoLimit = std::string::npos;

// Cuts a text to its first `limit` bytes.
std::string Cut(std::string text, std::size_t limit = kShortText);

// Latin a-z and code page 866 Cyrillic lower-case letters (ё included) to capitals.
char UpCaseChar(char c);
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);

// Removes leading and trailing spaces (20 hex only; tabs stay).
void Trim(std::string& text);
std::string TrimCopy(std::string_view text);
// The same bytes as TrimCopy, as a view into `text`.
std::string_view TrimView(std::string_view text);

// The n-th (from 1) maximal run of characters not in `delimiters`; empty when there are
// fewer words.
std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);

// What follows the n-th space character; every space counts. Empty when there are fewer.
std::string WordsAfter(std::string_view text, int n);

std::string IntToStr(std::int64_t value);
// IntToStr with a "0" in front of a one-character result: 7 -> "07", -5 -> "-5".
std::string LeadingZero(std::int64_t value);

// Decimal or "$"-hexadecimal, optional sign after leading spaces; the digits must reach
// the end. The empty text gives 0 and success; on failure `value` is 0.
bool StrToInt(std::string_view text, std::int32_t& value);

// True when the text begins with the prefix, byte for byte; a shorter text never does.
bool StartsWith(std::string_view text, std::string_view prefix);

std::string PadRight(std::string_view text, std::size_t length, char fill);
void ReplaceChar(std::string& text, char from, char to);

// Outside text as a terminal may be shown it: every C0 control byte (00-1F hex) and DEL
// (7F) becomes "?", so that none of them acts on the terminal; every other byte stays.
std::string MaskControlBytes(std::string_view text);

// Case-blind replace of every occurrence of `find`, scanning on after each inserted
// replacement; the text is cut to `limit` after each insertion.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        std::size_t limit = kNoLimit);

// "*" any run, "?" any one character, everything else literal and case-sensitive.
bool MatchMask(std::string_view subject, std::string_view mask);

// A written date-time as the message base gives it: hour, minute, second, hundredths,
// day, month, year.
using TDateTime = std::array<std::int32_t, 7>;

// Orders by year, month, day, hour, minute, second; hundredths take no part.
int CompareDateTime(const TDateTime& a, const TDateTime& b);

}  // namespace orvex
