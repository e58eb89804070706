// Helpers for the viewer core's tests: files written in the store's own format and
// stamped as the extractor stamps them, and 1251 texts from readable literals. Scratch
// folders and whole files come from common/testing/testutil.h.
#pragma once

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "common/path.h"
#include "common/platform_test_support.h"
#include "common/testing/testutil.h"
#include "common/text.h"
#include "viewer/core/calendar.h"
#include "viewer/core/codepage.h"

namespace orvex::viewer::core::test_support {

// A topic file as the extractor writes it: header, dashes, an empty line (or the text
// of `third` with a space before it), the entries; CR LF between lines and none after
// the last entry; code page 866 from the UTF-8 given here.
inline std::string TopicText(std::string_view header, const std::vector<std::string>& entries,
                             std::string_view third = {}) {
  const std::string head = Cp866(header);
  std::string text = head + "\r\n" + std::string(head.size(), '-') + "\r\n";
  if (!third.empty()) text += " " + Cp866(third);
  for (const std::string& entry : entries) text += "\r\n" + Cp866(entry);
  return text;
}

// Noon, local time, `daysLater` days after `date`.
inline std::time_t NoonAfter(const TDate& date, int daysLater) {
  std::tm local{};
  local.tm_year = date.Year - 1900;
  local.tm_mon = date.Month - 1;
  local.tm_mday = date.Day + daysLater;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

inline TDate DateOf(std::time_t seconds) {
  const std::tm* local = std::localtime(&seconds);
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

inline TDate DaysAfter(const TDate& date, int days) {
  return DateOf(NoonAfter(date, days));
}

// Today's date by the system's clock, for files whose modification time cannot be set.
inline TDate Today() {
  return DateOf(std::time(nullptr));
}

// Sets the file's modification time to noon, local time, `daysLater` days after `date`.
// Folders too.
inline void SetModified(const std::string& path, const TDate& date, int daysLater = 0) {
  if (!platform::test_support::SetModifiedTime(path, NoonAfter(date, daysLater))) {
    throw std::runtime_error("cannot set the modification time of " + path);
  }
}

// The extractor stamps a topic file with its posting's written date: a few days before
// the file's own date.
inline constexpr int kPostedDaysBefore = 3;

// Writes a topic file for `date`, stamped as the extractor would.
inline void WriteTopicFile(const std::string& path, const TDate& date, std::string_view bytes) {
  testutil::WriteFile(path, bytes);
  SetModified(path, date, -kPostedDaysBefore);
}

inline std::string TopicPath(const std::string& targetDir, const TDate& date,
                             const std::string& id) {
  return AddBackslash(targetDir) + LeadingZero(date.Month) + NativePathStyle().Separator +
         LeadingZero(date.Day) + "." + id;
}

// Writes TargetDir/MM/DD.Id for `date`.
inline void WriteTopic(const std::string& targetDir, const TDate& date, const std::string& id,
                       const std::vector<std::string>& entries,
                       std::string_view header = "Воскресенье, 2 июля ОРТ") {
  WriteTopicFile(TopicPath(targetDir, date, id), date, TopicText(header, entries));
}

// A file that opens but whose first read fails, while the result lives. Its modification
// time is about now, so as a programme file it must be one for Today().
[[nodiscard]] inline std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  return platform::test_support::MakeUnreadable(path);
}

// 1251 bytes shown as UTF-8, so that a failed comparison reads as words.
inline std::string U(std::string_view cp1251) {
  return Cp1251ToUtf8(cp1251);
}

}  // namespace orvex::viewer::core::test_support
