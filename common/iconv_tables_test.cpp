// The code page tables pinned against the C library's iconv, an independent source.
// Built where iconv exists; the tables are the same bytes on every system.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "common/code_pages.h"
#include "common/cp866.h"
#include "common/text.h"

namespace orvex {
namespace {

// Converts UTF-8 to code page 866 through the C library, so tables are checked against
// an independent source.
std::string ToCp866(const std::string& utf8) {
  iconv_t cd = iconv_open("CP866", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv-unavailable";
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(UpCaseChar, AllBytesAgainstTheAlphabet) {
  std::string from = ToCp866("abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  std::string to = ToCp866("ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  ASSERT_EQ(from.size(), 59u);
  ASSERT_EQ(to.size(), 59u);
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const auto at = from.find(c);
    const char expected = at == std::string::npos ? c : to[at];
    EXPECT_EQ(UpCaseChar(c), expected) << "byte " << b;
  }
}

TEST(UpperCase, MixedText) {
  EXPECT_EQ(UpperCase(ToCp866("Понедельник ёлка Abc \xD1\x9E")),
            ToCp866("ПОНЕДЕЛЬНИК ЁЛКА ABC \xD1\x9E"));
  std::string text = "abc";
  UpperCaseInPlace(text);
  EXPECT_EQ(text, "ABC");
}

TEST(Cp866, RussianAlphabetAgreesWithIconv) {
  const std::string alphabet =
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя -- Реклама 06.00";
  EXPECT_EQ(Cp866(alphabet), ToCp866(alphabet));
}

// Every upper byte of both code pages, through iconv to UTF-8.
TEST(CodePages, UpperHalvesAgreeWithIconv) {
  for (const auto& [page, name] :
       {std::pair{CodePage::Cp866, "CP866"}, std::pair{CodePage::Cp1251, "CP1251"}}) {
    iconv_t cd = iconv_open("UTF-8", name);
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (page == CodePage::Cp1251 && b == 0x98) continue;  // unassigned
      std::string in(1, static_cast<char>(b)), out(8, '\0');
      char* src = in.data();
      char* dst = out.data();
      std::size_t srcLeft = 1, dstLeft = out.size();
      ASSERT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<std::size_t>(-1));
      out.resize(out.size() - dstLeft);
      const std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(CodePageToUtf8(byte, page), out) << name << " byte " << b;
      EXPECT_EQ(Utf8ToCodePage(out, page), byte) << name << " byte " << b;
    }
    iconv_close(cd);
  }
}

}  // namespace
}  // namespace orvex
