// Fixture stores for the commands over a run of dates: files stamped as the extractor
// stamps them, a few days before each file's date.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core::test_support {

// TargetDir/MM/DD.Id for the date, entries from UTF-8.
inline void WriteDatedTopic(const std::string& targetDir, const TDate& date, const std::string& id,
                            const std::vector<std::string>& entries) {
  WriteTopicFile(TopicPath(targetDir, date, id), date, TopicText("Программа", entries));
}

// TargetDir/MM/DD.Id for the date as a file whose every read fails while the result
// lives; `date` must be today.
[[nodiscard]] inline std::shared_ptr<void> WriteUnreadableTopic(const std::string& targetDir,
                                                                const TDate& date,
                                                                const std::string& id) {
  const std::string path = TopicPath(targetDir, date, id);
  std::filesystem::remove(path);
  return MakeUnreadable(path);
}

}  // namespace orvex::viewer::core::test_support
