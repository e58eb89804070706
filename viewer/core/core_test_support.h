// Helpers for the viewer core's tests: a scratch folder, files written in the store's
// own format, and 1251 texts from readable literals.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "cp866.h"
#include "platform.h"
#include "text.h"

namespace orvex::viewer::core::test_support {

class TScratchDir {
 public:
  explicit TScratchDir(const std::string& name)
      : Path_(std::filesystem::absolute(name + "." + std::to_string(platform::ProcessId()))) {
    std::filesystem::remove_all(Path_);
    std::filesystem::create_directories(Path_);
  }
  ~TScratchDir() {
    std::error_code ignored;
    for (auto& entry : std::filesystem::recursive_directory_iterator(Path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(Path_, ignored);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  std::string Str() const { return Path_.string(); }
  std::string operator/(const std::string& name) const { return (Path_ / name).string(); }

 private:
  std::filesystem::path Path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Writes TargetDir/MM/DD.Id.
inline void WriteTopic(const std::string& targetDir, int month, int day, const std::string& id,
                       const std::vector<std::string>& entries,
                       std::string_view header = "Воскресенье, 2 июля ОРТ") {
  WriteBytes(targetDir + "/" + LeadingZero(month) + "/" + LeadingZero(day) + "." + id,
             TopicText(header, entries));
}

// 1251 bytes shown as UTF-8, so that a failed comparison reads as words.
inline std::string U(std::string_view cp1251) {
  return Cp1251ToUtf8(cp1251);
}

}  // namespace orvex::viewer::core::test_support
