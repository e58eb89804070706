// Helpers for the extractor's tests: a scratch folder and the console captured.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "extractor/console.h"
#include "common/platform.h"

namespace orvex::testing_support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(std::filesystem::absolute(name + "." + std::to_string(platform::ProcessId()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  std::string str() const { return path_.string(); }
  std::filesystem::path path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class CapturedConsole {
 public:
  CapturedConsole() {
    SetConsoleSink([this](std::string_view text) { text_ += text; });
  }
  ~CapturedConsole() { SetConsoleSink(nullptr); }
  std::string Take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of all files below a folder, relative to it, sorted.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
    if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvex::testing_support
