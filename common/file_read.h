// Reading a whole file at once.
#pragma once

#include <string>

namespace orvex {

// The file's bytes. False, with `bytes` empty, when it cannot be opened or not be read
// to its end: a folder, a read error after it opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace orvex
