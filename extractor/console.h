// The extractor's console: every message goes out through WriteOut, composed whole.
#pragma once

#include <functional>
#include <string_view>

namespace orvex {

// Writes the bytes unchanged, no line end added, in one write.
void WriteOut(std::string_view text);

// Tests capture the console; nullptr restores standard output.
void SetConsoleSink(std::function<void(std::string_view)> sink);

inline constexpr std::string_view kCrLf = "\r\n";

}  // namespace orvex
