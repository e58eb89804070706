#include "viewer/core/codepage.h"

#include "common/code_pages.h"

#include <array>

namespace orvex::viewer::core {

namespace {

using Byte = unsigned char;

constexpr Byte B(char c) {
  return static_cast<Byte>(c);
}

// 866 bytes from B0 hex up to DF hex, the box-drawing range that 1251 lacks: single lines
// become ASCII frame signs, double lines and shades "?", as iconv's transliteration does.
constexpr std::array<char, 48> kBoxes = {
    '?', '?', '?', '|', '+', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '+',  // B0-BF
    '+', '+', '+', '+', '-', '+', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?',  // C0-CF
    '?', '?', '?', '?', '?', '?', '?', '?', '?', '+', '+', '?', '?', '?', '?', '?',  // D0-DF
};

// 866 bytes F0-FF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ no-break space.
constexpr std::array<Byte, 16> kTail = {0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2,
                                        0xB0, 0x95, 0xB7, '?',  0xB9, 0xA4, '?',  0xA0};

// Capital and small letters of 1251 outside the two alphabet blocks:
// Ђ ђ, Ѓ ѓ, Љ љ, Њ њ, Ќ ќ, Ћ ћ, Џ џ, Ў ў, Ј ј, Ґ ґ, Ё ё, Є є, Ї ї, І і, Ѕ ѕ.
struct TCasePair {
  Byte Upper;
  Byte Lower;
};
constexpr std::array<TCasePair, 15> kCasePairs = {{{0x80, 0x90},
                                                   {0x81, 0x83},
                                                   {0x8A, 0x9A},
                                                   {0x8C, 0x9C},
                                                   {0x8D, 0x9D},
                                                   {0x8E, 0x9E},
                                                   {0x8F, 0x9F},
                                                   {0xA1, 0xA2},
                                                   {0xA3, 0xBC},
                                                   {0xA5, 0xB4},
                                                   {0xA8, 0xB8},
                                                   {0xAA, 0xBA},
                                                   {0xAF, 0xBF},
                                                   {0xB2, 0xB3},
                                                   {0xBD, 0xBE}}};

}  // namespace

char Cp866ToCp1251(char c) {
  const Byte b = B(c);
  if (b < 0x80) return c;
  if (b < 0xB0) return static_cast<char>(b + 0x40);  // А..п
  if (b < 0xE0) return kBoxes[b - 0xB0];
  if (b < 0xF0) return static_cast<char>(b + 0x10);  // р..я
  return static_cast<char>(kTail[b - 0xF0]);
}

std::string Cp866ToCp1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cp866ToCp1251(c);
  return out;
}

std::string Cp1251ToUtf8(std::string_view text) {
  return CodePageToUtf8(text, CodePage::Cp1251);
}

std::string Utf8ToCp1251(std::string_view utf8) {
  return Utf8ToCodePageLossy(utf8, CodePage::Cp1251, '?');
}

char LowerChar1251(char c) {
  const Byte b = B(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 0x20);
  for (const auto& pair : kCasePairs) {
    if (pair.Upper == b) return static_cast<char>(pair.Lower);
  }
  return c;
}

char UpperChar1251(char c) {
  const Byte b = B(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  if (b >= 0xE0) return static_cast<char>(b - 0x20);
  for (const auto& pair : kCasePairs) {
    if (pair.Lower == b) return static_cast<char>(pair.Upper);
  }
  return c;
}

std::string LowerCase1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar1251(c);
  return out;
}

std::string UpperCase1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar1251(c);
  return out;
}

bool SameText1251(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerChar1251(a[i]) != LowerChar1251(b[i])) return false;
  }
  return true;
}

}  // namespace orvex::viewer::core
