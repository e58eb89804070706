#include "viewer/cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/platform.h"

namespace orvex::viewer::cli {

namespace {

int LastError() {
  return errno != 0 ? errno : EIO;
}

// Writes and closes; 0 or the error number.
int WriteWhole(const std::string& path, std::string_view bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return LastError();
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = LastError();
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = LastError();
  return error;
}

}  // namespace

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + "." + std::to_string(platform::ProcessId()) + ".tmp";
  std::string reason;
  if (const int error = WriteWhole(temporary, bytes); error != 0) {
    reason = std::strerror(error);
  } else if (!platform::FlushFiles({temporary}).front()) {
    // On disk before it takes the name: a crash must not leave an empty file there.
    reason = std::strerror(EIO);
  } else {
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (!renamed) return std::nullopt;
    reason = renamed.message();
  }
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return "cannot write \"" + path + "\": " + reason;
}

}  // namespace orvex::viewer::cli
