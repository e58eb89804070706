#include "common/cp866.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(Cp866, OtherCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Cp866("a\xE2\x82\xAC"
                  "b"),
            "a?b");  // a three-byte character is not ours
  EXPECT_EQ(Cp866("\xC3\xA9"), "?");
}

}  // namespace
}  // namespace orvex
