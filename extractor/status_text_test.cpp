/*
 * Checks both outcomes of the lookup, a code with its own text and a code that falls back to its
 * number.
 */
#include "extractor/status_text.h"

#include <gtest/gtest.h>

#include "kelbo/kelbo.h"

namespace orvex {
namespace {

// The bare numbers 256, 4096, 8192 and 12288 tie the texts to actual values, so renumbering those
// library constants fails here even though the table would still compile.
TEST(StatusText, KnownCodes) {
  struct Case {
    std::int32_t code;
    const char* text;
  } cases[] = {
      {256, "(open) unrecognized ID"},
      {KELBO_OPEN_SHARING_EXPIRED, "(open) sharing violation, attempts expired"},
      {4096, "(msg) wrong path"},
      {KELBO_MSG_BUFFER_OVERFLOW, "(msg) buffer overflow"},
      {8192, "(jam) absent JHR"},
      {KELBO_JAM_CANT_OPEN_JHR, "(jam) can't open JHR"},
      {KELBO_JAM_CANT_CREATE_JLR, "(jam) can't create JLR"},
      {12288, "(sq) absent SQD"},
      {KELBO_SQ_GRUNGED_FRAME, "(sq) grunged frame"},
      {KELBO_SQ_CANT_CREATE_SQI, "(sq) can't create SQI"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusText(c.code), c.text) << c.code;
}

// Giving any of these codes a table entry breaks this test. The last case is written as a
// subtraction because 2147483648 doesn't fit in 32 signed bits.
TEST(StatusText, UnknownCodesGiveTheNumber) {
  struct Case {
    std::int32_t code;
    const char* text;
  } cases[] = {{0, "error #0"},
               {259, "error #259"},
               {-1, "error #-1"},
               {4101, "error #4101"},
               {8208, "error #8208"},
               {12299, "error #12299"},
               {-2147483647 - 1, "error #-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(StatusText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace orvex
