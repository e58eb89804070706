// A folder of the fuzzer's own below the temporary folder ($TMPDIR), removed at exit.
#ifndef TOOLS_FUZZ_TEMP_FOLDER_H
#define TOOLS_FUZZ_TEMP_FOLDER_H

#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvex::fuzz {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvex::fuzz

#endif  // TOOLS_FUZZ_TEMP_FOLDER_H
