// Reading a whole file at once.
#pragma once

#include <cstddef>
#include <string>

namespace orvex {

enum class ReadResult { Read, CannotOpen, ReadFailed };

// Far above any control file, ini or programme file: a file beyond it is not one of
// ours, and reading it would only fill memory.
inline constexpr std::size_t kWholeFileLimit = 4 * 1024 * 1024;

// The file's bytes. Only a plain file is read: a folder, a named pipe or a device cannot
// be opened (and opening one never waits), on every system. A file of more than
// kWholeFileLimit bytes is there but cannot be read: ReadFailed with no bytes. On any
// other ReadFailed `bytes` holds what was read before the failure, so that a reader can
// keep the lines that came whole.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace orvex
