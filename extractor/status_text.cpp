/*
 * Turns a numeric message-base status code into short English text by searching a fixed table, and
 * falls back to the number itself when the table has no entry. The table is constant and the
 * lookup keeps no state, so calls don't depend on one another or on their order.
 */
#include "extractor/status_text.h"

#include "common/text.h"
#include "kelbo/kelbo.h"

namespace orvex {

namespace {

// Text must point to a string that is never null, because StatusText builds its std::string result
// straight from it.
struct StatusEntry {
  std::int32_t Code;
  const char* Text;
};

// The order matters only if two entries share a code: the scan stops at the first, so the later
// text would never be returned. The tag in parentheses is part of the returned text, and the tests
// compare it whole.
constexpr StatusEntry kStatusTexts[] = {
    {KELBO_OPEN_BADID, "(open) unrecognized ID"},
    {KELBO_OPEN_SHARING, "(open) sharing violation"},
    {KELBO_OPEN_SHARING_EXPIRED, "(open) sharing violation, attempts expired"},
    {KELBO_MSG_WRONG_PATH, "(msg) wrong path"},
    {KELBO_MSG_NOT_FOUND, "(msg) msg not found"},
    {KELBO_MSG_CANT_CREATE_STREAM, "(msg) unable to create stream"},
    {KELBO_MSG_ALREADY_CLOSED, "(msg) already closed"},
    {KELBO_MSG_BUFFER_OVERFLOW, "(msg) buffer overflow"},
    {KELBO_JAM_ABSENT_JHR, "(jam) absent JHR"},
    {KELBO_JAM_ABSENT_JDX, "(jam) absent JDX"},
    {KELBO_JAM_ABSENT_JDT, "(jam) absent JDT"},
    {KELBO_JAM_CANT_OPEN_JHR, "(jam) can't open JHR"},
    {KELBO_JAM_CANT_OPEN_JDX, "(jam) can't open JDX"},
    {KELBO_JAM_CANT_OPEN_JDT, "(jam) can't open JDT"},
    {KELBO_JAM_STREAM, "(jam) stream problems"},
    {KELBO_JAM_WRONG_HEADER, "(jam) wrong header location"},
    {KELBO_JAM_WRONG_DATA, "(jam) wrong data location"},
    {KELBO_JAM_UNKNOWN_SUBFIELD, "(jam) unknown subfield"},
    {KELBO_JAM_CANT_CREATE_JHR, "(jam) can't create JHR"},
    {KELBO_JAM_CANT_CREATE_JDX, "(jam) can't create JDX"},
    {KELBO_JAM_CANT_CREATE_JDT, "(jam) can't create JDT"},
    {KELBO_JAM_ABSENT_JLR, "(jam) absent JLR"},
    {KELBO_JAM_CANT_OPEN_JLR, "(jam) can't open JLR"},
    {KELBO_JAM_CANT_CREATE_JLR, "(jam) can't create JLR"},
    {KELBO_SQ_ABSENT_SQD, "(sq) absent SQD"},
    {KELBO_SQ_ABSENT_SQI, "(sq) absent SQI"},
    {KELBO_SQ_CANT_OPEN_SQD, "(sq) can't open SQD"},
    {KELBO_SQ_CANT_OPEN_SQI, "(sq) can't open SQI"},
    {KELBO_SQ_INDEX, "(sq) index problems"},
    {KELBO_SQ_UNSUPPORTED, "(sq) unsupported"},
    {KELBO_SQ_NO_MESSAGE, "(sq) msg is not exists"},
    {KELBO_SQ_GRUNGED_FRAME, "(sq) grunged frame"},
    {KELBO_SQ_DATA, "(sq) data problems"},
    {KELBO_SQ_CANT_CREATE_SQD, "(sq) can't create SQD"},
    {KELBO_SQ_CANT_CREATE_SQI, "(sq) can't create SQI"},
};

}  // namespace

std::string StatusText(std::int32_t code) {
  for (const auto& entry : kStatusTexts) {
    if (entry.Code == code) return entry.Text;
  }
  // Zero and negative codes get no special treatment: 0 gives "error #0" and -1 gives "error #-1".
  return "error #" + IntToStr(code);
}

}  // namespace orvex
