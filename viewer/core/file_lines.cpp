/*
 * Gets a file's local modification date and cuts text into lines, keeping no state between calls.
 * A date that cannot be had is an empty optional.
 */
#include "viewer/core/file_lines.h"

#include <ctime>

#include "common/platform.h"

namespace orvex::viewer::core {

// Through the platform layer: the C++ library's narrow names are not the system's file
// names on Windows (a Cyrillic id).
std::optional<TDate> ModifiedDate(const std::string& path) {
  const std::optional<std::int64_t> modified = platform::ModificationTime(path);
  if (!modified) return std::nullopt;
  std::tm local{};
  if (!platform::LocalTime(static_cast<std::time_t>(*modified), local)) return std::nullopt;
  return TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TLines SplitLines(std::string_view bytes, TLoneLf loneLf) {
  TLines result;
  std::string line;
  bool inLine = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // Text before the 1A byte that has no line end is still returned, as an open line.
    if (c == '\x1A') break;
    if (c == '\r' || (c == '\n' && loneLf == TLoneLf::Ends)) {
      result.Lines.push_back(std::move(line));
      line.clear();
      inLine = false;
      // Steps over the LF of a CR LF, which would otherwise begin the next line or, under Ends,
      // add an empty one.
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
