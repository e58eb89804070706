/*
 * Checks the conversions both ways, byte by byte against the core's table, then the reported loss
 * and empty input.
 */
#include "viewer/win32/wide_text.h"

#include <gtest/gtest.h>

#include "viewer/core/codepage.h"

namespace orvex::viewer::win32 {
namespace {

// The window's conversion and the core's table agree on every byte of 1251.
TEST(WideText, EveryByteOf1251AsTheCoreReadsIt) {
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned
    const std::string byte(1, static_cast<char>(b));
    const std::wstring wide = Wide(byte);
    // Fatal on failure, because wide[0] is read below.
    ASSERT_EQ(wide.size(), 1u) << "byte " << b;
    std::string utf8;
    const auto code = static_cast<unsigned>(wide[0]);
    if (code < 0x80) {
      utf8 = byte;
    } else if (code < 0x800) {
      // Byte 0xC0 is U+0410: 0x410 >> 6 is 0x10, giving 0xD0, and the low six bits, 0x10, give
      // 0x90.
      utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | (code >> 12)),
              static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    }
    EXPECT_EQ(utf8, core::Cp1251ToUtf8(byte)) << "byte " << b;
    std::string back;
    EXPECT_TRUE(ToCp1251(wide, back)) << "byte " << b;
    EXPECT_EQ(back, byte) << "byte " << b;
  }
}

TEST(WideText, ALetterThat1251LacksIsReported) {
  std::string out;
  EXPECT_FALSE(ToCp1251(L"\u65E5", out));  // a CJK month name has no 1251 form
  // `out` still holds the replacement from the call above, so the next check proves that empty
  // input clears it.
  EXPECT_TRUE(ToCp1251(L"", out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace orvex::viewer::win32
