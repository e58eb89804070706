// Reading a whole file at once.
#pragma once

#include <string>

namespace orvex {

enum class ReadResult { Read, CannotOpen, ReadFailed };

// The file's bytes. A folder cannot be opened, on every system (POSIX opens one for
// reading, Windows does not). On ReadFailed `bytes` holds what was read before the
// failure, so that a reader can keep the lines that came whole.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace orvex
