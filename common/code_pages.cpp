#include "common/code_pages.h"

#include <array>

namespace orvex {

namespace {

using Byte = unsigned char;

// Unicode of the 866 bytes B0-DF (box drawing) and F0-FF.
constexpr std::array<char16_t, 48> kBoxes866 = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
};
// Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ no-break space.
constexpr std::array<char16_t, 16> kTail866 = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457,
                                               0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
                                               0x2116, 0x00A4, 0x25A0, 0x00A0};

// Unicode of the 1251 bytes 80-BF; 0 for the unassigned 98 hex. C0-FF are А-я.
constexpr std::array<char16_t, 64> kUpper1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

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

// The next character of UTF-8 at `pos`, which moves past it; none for a broken,
// overlong or surrogate sequence.
std::optional<char32_t> NextChar(std::string_view text, std::size_t& pos) {
  const Byte first = static_cast<Byte>(text[pos]);
  int length = 0;
  char32_t code = 0;
  if (first < 0x80) {
    ++pos;
    return first;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2;
    code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    code = first & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const Byte next = static_cast<Byte>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return code;
}

bool IsControlFileChar(char32_t code) {
  return code < 0x80 || (code >= 0x0400 && code <= 0x04FF) || (code >= 0x00A0 && code <= 0x00BF) ||
         (code >= 0x2010 && code <= 0x2044) || code == 0x2116;
}

}  // namespace

char32_t CodePageChar(CodePage page, unsigned char byte) {
  if (byte < 0x80) return byte;
  if (page == CodePage::Cp866) {
    if (byte < 0xB0) return 0x0410 + (byte - 0x80);
    if (byte < 0xE0) return kBoxes866[byte - 0xB0];
    if (byte < 0xF0) return 0x0440 + (byte - 0xE0);
    return kTail866[byte - 0xF0];
  }
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  const char16_t code = kUpper1251[byte - 0x80];
  return code == 0 ? char32_t{0xFFFD} : char32_t{code};
}

std::string CodePageToUtf8(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, CodePageChar(page, static_cast<Byte>(c)));
  return out;
}

namespace {

// The code page's byte of a character above ASCII; none where it has none. A reverse
// search of 128 entries: the texts converted this way are short.
std::optional<char> CodePageByte(CodePage page, char32_t code) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (CodePageChar(page, static_cast<Byte>(b)) == code) return static_cast<char>(b);
  }
  return std::nullopt;
}

// The conversion of both forms: `broken` stands for a broken sequence's first byte (none:
// the whole text fails), `missing` for a character the code page lacks.
std::optional<std::string> ConvertUtf8(std::string_view utf8, CodePage page,
                                       std::optional<char> missing, std::optional<char> broken) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> code = NextChar(utf8, pos);
    if (!code) {
      if (!broken) return std::nullopt;
      out += *broken;
      ++pos;
      continue;
    }
    if (*code < 0x80) {
      out += static_cast<char>(*code);
      continue;
    }
    const std::optional<char> found = CodePageByte(page, *code);
    if (!found && !missing) return std::nullopt;
    out += found ? *found : *missing;
  }
  return out;
}

}  // namespace

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, CodePage page,
                                          std::optional<char> missing) {
  return ConvertUtf8(utf8, page, missing, std::nullopt);
}

std::string Utf8ToCodePageLossy(std::string_view utf8, CodePage page, char missing) {
  return *ConvertUtf8(utf8, page, missing, missing);
}

std::string_view Utf8Head(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t chars = 0; at < text.size(); ++at) {
    if ((static_cast<Byte>(text[at]) & 0xC0) != 0x80 && ++chars > count) break;
  }
  return text.substr(0, at);
}

bool IsUtf8ControlText(std::string_view bytes) {
  bool nonAscii = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::optional<char32_t> code = NextChar(bytes, pos);
    if (!code || !IsControlFileChar(*code)) return false;
    nonAscii = nonAscii || *code >= 0x80;
  }
  return nonAscii;
}

}  // namespace orvex
