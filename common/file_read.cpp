#include "common/file_read.h"

#include <cstdio>
#include <memory>

namespace orvex {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  // Where a folder opens, its first read fails; so does a damaged disk's.
  if (std::ferror(file.get())) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace orvex
