#include "cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace orvex {
namespace {

std::string IconvCp866(const std::string& utf8) {
  iconv_t cd = iconv_open("CP866", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv-unavailable";
  std::string in = utf8, out(utf8.size() + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(Cp866, RussianAlphabetAgreesWithIconv) {
  const std::string alphabet =
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя -- Реклама 06.00";
  EXPECT_EQ(Cp866(alphabet), IconvCp866(alphabet));
}

TEST(Cp866, OtherCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Cp866("a\xE2\x82\xAC" "b"), "a?b");  // a three-byte character is not ours
  EXPECT_EQ(Cp866("\xC3\xA9"), "?");
}

}  // namespace
}  // namespace orvex
