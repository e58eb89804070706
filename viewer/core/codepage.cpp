#include "viewer/core/codepage.h"

#include <array>
#include <cstdint>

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

// Unicode of the 1251 bytes 80-FF; 0 marks the unassigned 98 hex.
constexpr std::array<char16_t, 128> kUpper1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443,
    0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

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

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char FromUnicode(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  for (std::size_t i = 0; i < kUpper1251.size(); ++i) {
    if (kUpper1251[i] != 0 && kUpper1251[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// One UTF-8 sequence from `text` at `pos`; moves `pos` past it. Broken input gives a
// code no 1251 byte has.
char32_t NextCode(std::string_view text, std::size_t& pos) {
  const Byte lead = B(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (; extra > 0; --extra) {
    if (pos >= text.size() || (B(text[pos]) & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (B(text[pos++]) & 0x3F);
  }
  return code;
}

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
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const Byte b = B(c);
    if (b < 0x80) {
      out += c;
    } else {
      const char16_t code = kUpper1251[b - 0x80];
      AppendUtf8(out, code == 0 ? char32_t{0xFFFD} : char32_t{code});
    }
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out += FromUnicode(NextCode(utf8, pos));
  return out;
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
