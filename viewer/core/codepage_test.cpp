/*
 * Checks 1251 conversion and letter case with fixed samples, including text that has no 1251 form.
 */
#include "viewer/core/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/testutil.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ScratchDir;

TEST(Codepage, Utf8ToCp1251ReplacesWhatItCannotShow) {
  EXPECT_EQ(Utf8ToCp1251("a\xE2\x94\x80z"), "a?z");  // a box line
  // A lead byte with no continuation byte still yields one "?", not an empty string.
  EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");              // cut sequence
  EXPECT_EQ(Cp1251ToUtf8(W("Время")), "Время");
}

TEST(Codepage, LetterCaseCoversCyrillic) {
  EXPECT_EQ(U(LowerCase1251(W("ИЮЛЬ Ёлка ЇІЎ Abc"))), "июль ёлка їіў abc");
  EXPECT_EQ(U(UpperCase1251(W("target ёж"))), "TARGET ЁЖ");
  EXPECT_TRUE(SameText1251(W("Наблюдение"), W("нАБЛЮДЕНИЕ")));
  // The lengths differ, so no letters are compared.
  EXPECT_FALSE(SameText1251("ort", "ort2"));
}

}  // namespace
}  // namespace orvex::viewer::core
