#include "viewer/cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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
  // By the path's Unicode name on Win32, where fopen would read it in the ANSI code page.
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!file) return LastError();
  int error = 0;
  if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) error = LastError();
  errno = 0;
  file.close();
  if (file.fail() && error == 0) error = LastError();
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
    std::filesystem::rename(Utf8Path(temporary), Utf8Path(path), renamed);
    if (!renamed) return std::nullopt;
    reason = renamed.message();
  }
  std::error_code ignored;
  std::filesystem::remove(Utf8Path(temporary), ignored);
  return "cannot write \"" + path + "\": " + reason;
}

}  // namespace orvex::viewer::cli
