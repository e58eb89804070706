// Fixture stores whose programme files carry the modification time a real store gives
// them: a few days before each file's date, when its posting was written.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar.h"
#include "core_test_support.h"

namespace orvex::viewer::core::test_support {

inline std::string TopicPath(const std::string& targetDir, const TDate& date,
                             const std::string& id) {
  return targetDir + "/" + LeadingZero(date.Month) + "/" + LeadingZero(date.Day) + "." + id;
}

// Sets the file's modification time to noon, `daysBefore` days before the date (UTC).
inline void DateFile(const std::string& path, const TDate& date, int daysBefore = 3) {
  using namespace std::chrono;
  const sys_days day{year{date.Year} / month{static_cast<unsigned>(date.Month)} /
                     std::chrono::day{static_cast<unsigned>(date.Day)}};
  const sys_seconds noon = day - days{daysBefore} + hours{12};
  std::filesystem::last_write_time(path, file_clock::from_sys(noon));
}

// TargetDir/MM/DD.Id for the date, entries from UTF-8, dated before the date.
inline void WriteDatedTopic(const std::string& targetDir, const TDate& date, const std::string& id,
                            const std::vector<std::string>& entries) {
  const std::string path = TopicPath(targetDir, date, id);
  WriteBytes(path, TopicText("Программа", entries));
  DateFile(path, date);
}

// A programme file whose every read fails, as on a damaged disk: a link to the reading
// process's own memory, where address 0 is never mapped.
inline void WriteUnreadableTopic(const std::string& targetDir, const TDate& date,
                                 const std::string& id) {
  const std::string path = TopicPath(targetDir, date, id);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/proc/self/mem", path);
}

}  // namespace orvex::viewer::core::test_support
