// The code page tables against iconv, byte by byte. MinGW has no iconv.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "viewer/core/codepage.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

// iconv's conversion of one byte; empty when it has none for it.
std::string Iconv(const testutil::ScratchDir& dir, const char* from, const char* to, char byte) {
  const std::string in = dir / "byte";
  testutil::WriteFile(in, std::string(1, byte));
  const std::string command =
      std::string("iconv -f ") + from + " -t " + to + " '" + in + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    out.append(buffer, n);
  }
  return out;
}

TEST(Codepage, Cp866ToCp1251AgreesWithIconvOnEveryByte) {
  testutil::ScratchDir dir("codepage866");
  int substituted = 0;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string expected = Iconv(dir, "CP866", "CP1251", byte);
    const char got = Cp866ToCp1251(byte);
    if (!expected.empty()) {
      EXPECT_EQ(std::string(1, got), expected) << "byte " << b;
      continue;
    }
    // Frames, shades and the few signs 1251 lacks: a plain sign, never a letter.
    ++substituted;
    const auto g = static_cast<unsigned char>(got);
    EXPECT_TRUE(g == '?' || g == '+' || g == '-' || g == '|' || g == 0x95) << "byte " << b;
  }
  EXPECT_EQ(substituted, 51);
}

TEST(Codepage, Cp1251ToUtf8AgreesWithIconvAndComesBack) {
  testutil::ScratchDir dir("codepage1251");
  for (int b = 1; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(std::string(1, byte));
    if (b == 0x98) {
      EXPECT_EQ(utf8, "\xEF\xBF\xBD");  // unassigned in 1251
      continue;
    }
    EXPECT_EQ(utf8, Iconv(dir, "CP1251", "UTF-8", byte)) << "byte " << b;
    EXPECT_EQ(Utf8ToCp1251(utf8), std::string(1, byte)) << "byte " << b;
  }
}

}  // namespace
}  // namespace orvex::viewer::core
