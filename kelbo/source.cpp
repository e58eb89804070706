#include "kelbo/source.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kelbo {
namespace {

// A window reaches this far; it starts at a multiple of the step below the wanted bytes, so
// that a walk back through a file reads a window per step, not one per field.
constexpr uint64_t kWindowBytes = 256u << 10;
constexpr uint64_t kWindowStep = 64u << 10;

}  // namespace

bool Source::Read(uint64_t offset, uint64_t length, std::string& out) {
  std::string_view bytes;
  if (!View(offset, length, bytes)) return false;
  out.assign(bytes);
  return true;
}

bool MemorySource::View(uint64_t offset, uint64_t length, std::string_view& out) {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  out = std::string_view(bytes_).substr(static_cast<size_t>(offset), static_cast<size_t>(length));
  return true;
}

FileSource::FileSource(std::unique_ptr<orvex::platform::ReadOnlyFile> file, AccessPattern pattern)
    : file_(std::move(file)), mapped_(file_->Mapped()), pattern_(pattern) {}

// A random file gets just the bytes asked for: its neighbours are texts nobody asked for.
bool FileSource::Fill(uint64_t offset, uint64_t length) {
  const bool ahead = pattern_ == AccessPattern::Sequential;
  const uint64_t start = ahead ? offset - offset % kWindowStep : offset;
  const uint64_t end =
      ahead ? std::min(Size(), std::max(start + kWindowBytes, offset + length)) : offset + length;
  window_.resize(static_cast<size_t>(end - start));
  windowOffset_ = start;
  window_.resize(file_->ReadAt(start, window_.data(), window_.size()));
  return InWindow(offset, length);
}

bool FileSource::View(uint64_t offset, uint64_t length, std::string_view& out) {
  if (offset > Size() || length > Size() - offset) return false;
  if (mapped_ != nullptr) {
    out = std::string_view(mapped_ + offset, static_cast<size_t>(length));
    return true;
  }
  if (!InWindow(offset, length) && !Fill(offset, length)) return false;
  out = std::string_view(window_).substr(static_cast<size_t>(offset - windowOffset_),
                                         static_cast<size_t>(length));
  return true;
}

// Straight into `out`: a text is read once, so a window would only copy it twice.
bool FileSource::Read(uint64_t offset, uint64_t length, std::string& out) {
  if (offset > Size() || length > Size() - offset) return false;
  if (mapped_ != nullptr || InWindow(offset, length)) return Source::Read(offset, length, out);
  out.resize(static_cast<size_t>(length));
  return file_->ReadAt(offset, out.data(), out.size()) == length;
}

FileState OpenFile(const std::filesystem::path& path, std::unique_ptr<Source>& source,
                   AccessPattern pattern) {
  orvex::platform::OpenResult result = orvex::platform::OpenResult::Unopenable;
  auto file = orvex::platform::ReadOnlyFile::Open(path, pattern, result);
  switch (result) {
    case orvex::platform::OpenResult::Opened:
      source = std::make_unique<FileSource>(std::move(file), pattern);
      return FileState::Open;
    case orvex::platform::OpenResult::Absent:
      return FileState::Absent;
    case orvex::platform::OpenResult::Unopenable:
      break;
  }
  return FileState::Unopenable;
}

int32_t OpenPart(const std::filesystem::path& path, int32_t absent, int32_t unopenable,
                 std::unique_ptr<Source>& source, AccessPattern pattern) {
  switch (OpenFile(path, source, pattern)) {
    case FileState::Absent:
      return absent;
    case FileState::Unopenable:
      return unopenable;
    case FileState::Open:
      return 0;
  }
  return unopenable;
}

bool WriteNew(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  std::ofstream file(path, std::ios::binary | std::ios::out);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

std::filesystem::path WithExtension(const std::filesystem::path& base, const char* extension) {
  std::filesystem::path path = base;
  path += extension;
  return path;
}

}  // namespace kelbo
