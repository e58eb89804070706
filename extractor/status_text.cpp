#include "status_text.h"

#include "text.h"

namespace orvex {

namespace {

struct StatusEntry {
  std::int32_t Code;
  const char* Text;
};

constexpr StatusEntry kStatusTexts[] = {
    {0x100, "(open) unrecognized ID"},
    {0x101, "(open) sharing violation"},
    {0x102, "(open) sharing violation, attempts expired"},
    {0x1000, "(msg) wrong path"},
    {0x1001, "(msg) msg not found"},
    {0x1002, "(msg) unable to create stream"},
    {0x1003, "(msg) already closed"},
    {0x1004, "(msg) buffer overflow"},
    {0x2000, "(jam) absent JHR"},
    {0x2001, "(jam) absent JDX"},
    {0x2002, "(jam) absent JDT"},
    {0x2003, "(jam) can't open JHR"},
    {0x2004, "(jam) can't open JDX"},
    {0x2005, "(jam) can't open JDT"},
    {0x2006, "(jam) stream problems"},
    {0x2007, "(jam) wrong header location"},
    {0x2008, "(jam) wrong data location"},
    {0x2009, "(jam) unknown subfield"},
    {0x200A, "(jam) can't create JHR"},
    {0x200B, "(jam) can't create JDX"},
    {0x200C, "(jam) can't create JDT"},
    {0x200D, "(jam) absent JLR"},
    {0x200E, "(jam) can't open JLR"},
    {0x200F, "(jam) can't create JLR"},
    {0x3000, "(sq) absent SQD"},
    {0x3001, "(sq) absent SQI"},
    {0x3002, "(sq) can't open SQD"},
    {0x3003, "(sq) can't open SQI"},
    {0x3004, "(sq) index problems"},
    {0x3005, "(sq) unsupported"},
    {0x3006, "(sq) msg is not exists"},
    {0x3007, "(sq) grunged frame"},
    {0x3008, "(sq) data problems"},
    {0x3009, "(sq) can't create SQD"},
    {0x300A, "(sq) can't create SQI"},
};

}  // namespace

std::string StatusText(std::int32_t code) {
  for (const auto& entry : kStatusTexts) {
    if (entry.Code == code) return entry.Text;
  }
  return "error #" + IntToStr(code);
}

}  // namespace orvex
