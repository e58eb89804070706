// Test helpers: a scratch folder and a walk of a whole area through the C interface, as the
// extractor walks it.
#ifndef KELBO_WALK_TEST_SUPPORT_H
#define KELBO_WALK_TEST_SUPPORT_H

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "kelbo/kelbo.h"

namespace kelbo::testing {

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / ("kelbo_test_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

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
