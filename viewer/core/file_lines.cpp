#include "file_lines.h"

#include <cstdio>
#include <memory>

namespace orvex::viewer::core {

namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

TReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  TFile file(std::fopen(path.c_str(), "rb"));
  if (!file) return TReadResult::CannotOpen;
  char buffer[8192];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  return std::ferror(file.get()) ? TReadResult::ReadFailed : TReadResult::Read;
}

TLines SplitLines(std::string_view bytes) {
  TLines result;
  std::string line;
  bool inLine = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1A') break;
    if (c == '\r') {
      result.Lines.push_back(std::move(line));
      line.clear();
      inLine = false;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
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
