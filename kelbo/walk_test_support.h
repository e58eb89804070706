// Test helpers: a walk of a whole area through the C interface, as the extractor walks it,
// and dates to compare.
#ifndef KELBO_WALK_TEST_SUPPORT_H
#define KELBO_WALK_TEST_SUPPORT_H

#include <ostream>
#include <string>
#include <vector>

#include "common/testing/testutil.h"
#include "kelbo/kelbo.h"

namespace kelbo::testing {

// The helpers every module's tests share, by their plain names in kelbo's tests.
using orvex::testutil::FixturePath;
using orvex::testutil::MakeArea;
using orvex::testutil::ReadFile;
using orvex::testutil::ScratchDir;
using orvex::testutil::ToolResult;
using orvex::testutil::WriteFile;

struct Walked {
  int32_t number = 0;
  int32_t status = KELBO_OK;  // of OpenMessage
  std::string from, to, subject;
  kelboDateTime written{};
  std::vector<std::string> lines;
};

inline std::vector<Walked> WalkHandle(kelboHandle handle) {
  std::vector<Walked> walked;
  char text[KELBO_TEXT_SIZE];
  for (kelboapiSeek(handle, 1); kelboapiSeekFound(handle) != 0; kelboapiSeekNext(handle)) {
    Walked message;
    message.number = kelboapiCurrent(handle);
    if (kelboapiOpenMessage(handle) == 0) {
      message.status = kelboapiGetStatus(handle);
      walked.push_back(message);
      continue;
    }
    kelboapiGetFrom(handle, text);
    message.from = text;
    kelboapiGetTo(handle, text);
    message.to = text;
    kelboapiGetSubject(handle, text);
    message.subject = text;
    kelboapiGetWrittenDateTime(handle, &message.written);
    kelboapiSetTextPos(handle, 0);
    while (kelboapiEndOfMessage(handle) == 0) {
      const int32_t length = kelboapiGetString(handle, text);
      message.lines.emplace_back(text, static_cast<size_t>(length));
    }
    kelboapiCloseMessage(handle);
    walked.push_back(message);
  }
  return walked;
}

// The walk of the area under `id`; `status` gets the open status when it fails.
inline std::vector<Walked> WalkArea(const std::string& id, int32_t* status = nullptr) {
  kelboHandle handle = 0;
  const bool opened = kelboapiOpenMessageBaseEx(&handle, id.c_str(), 0, 200) != 0;
  if (status != nullptr) *status = kelboapiGetOpenStatus();
  if (!opened) return {};
  std::vector<Walked> walked = WalkHandle(handle);
  kelboapiClose(handle);
  kelboapiDestroyMessageBase(handle);
  return walked;
}

inline kelboDateTime When(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second) {
  return kelboDateTime{hour, minute, second, 0, day, month, year};
}

}  // namespace kelbo::testing

inline bool operator==(const kelboDateTime& a, const kelboDateTime& b) {
  return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second &&
         a.Hundredths == b.Hundredths && a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

inline std::ostream& operator<<(std::ostream& out, const kelboDateTime& when) {
  return out << when.Year << '-' << when.Month << '-' << when.Day << ' ' << when.Hour << ':'
             << when.Minute << ':' << when.Second << '.' << when.Hundredths;
}

#endif  // KELBO_WALK_TEST_SUPPORT_H
