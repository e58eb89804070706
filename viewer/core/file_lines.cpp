#include "viewer/core/file_lines.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace orvex::viewer::core {

std::optional<TDate> ModifiedDate(const std::string& path) {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(modified));
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  // The viewer has one thread.
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return std::nullopt;
  return TDate{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

TLines SplitLines(std::string_view bytes, TLoneLf loneLf) {
  TLines result;
  std::string line;
  bool inLine = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1A') break;
    if (c == '\r' || (c == '\n' && loneLf == TLoneLf::Ends)) {
      result.Lines.push_back(std::move(line));
      line.clear();
      inLine = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    inLine = true;
  }
  if (inLine) {
    result.Lines.push_back(std::move(line));
    result.LastLineOpen = true;
  }
  return result;
}

}  // namespace orvex::viewer::core
