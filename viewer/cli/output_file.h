// Writing a finished document to a file that readers (a media centre, a cron job's
// consumer) may be reading at that moment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::viewer::cli {

// Writes the bytes beside `path` and renames the result over it, so a reader sees the
// old file or the new one, never a part. The error text on failure (nothing is left
// behind then).
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvex::viewer::cli
