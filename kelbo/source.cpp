#include "kelbo/source.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kelbo {
namespace {

// A window reaches at most this far from the page of the wanted bytes, forward, or backward
// when they lie just before the window: a walk either way through a file reads each byte
// about once, a window at a time, not one read per field. Each open file has one, and a
// window starts small and doubles only while the reads go on from where it ends: a handle
// that reads a short run here and there (a reader's share of the index) holds little.
constexpr uint64_t kWindowBytes = 128u << 10;
constexpr uint64_t kPageBytes = 4u << 10;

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
  uint64_t start = offset, end = offset + length;
  if (pattern_ == AccessPattern::Sequential) {
    const uint64_t windowEnd = windowOffset_ + window_.size();
    const bool behind = !window_.empty() && offset < windowOffset_;
    // A run: the wanted bytes straddle the end of the window, or lie within a page before
    // it. Reads that merely go on at its end (a run of index records) keep the first size.
    const bool run = behind ? end + kPageBytes > windowOffset_
                            : !window_.empty() && offset < windowEnd && end > windowEnd;
    if (run) {
      windowBytes_ = std::min(kWindowBytes, 2 * windowBytes_);
    } else {
      windowBytes_ = kFirstWindowBytes;
    }
    // Behind the window, the new one ends where the old one starts (and a page more, for
    // the fields just behind a header read first): a walk back reads each byte once.
    if (behind) {
      const uint64_t reach = std::max(end, windowOffset_ + kPageBytes);
      start = std::min(offset, reach > windowBytes_ ? reach - windowBytes_ : 0);
    }
    start -= start % kPageBytes;
    end = std::min(Size(), std::max(start + windowBytes_, end));
  }
  window_.resize(static_cast<size_t>(end - start));
  windowOffset_ = start;
  window_.resize(file_->ReadAt(start, window_.data(), window_.size()));
  return InWindow(offset, length);
}

bool FileSource::View(uint64_t offset, uint64_t length, std::string_view& out) {
  // A walk asks for the bytes of its window again and again; they lie within the file.
  if (InWindow(offset, length)) {
    out = std::string_view(window_.data() + (offset - windowOffset_), static_cast<size_t>(length));
    return true;
  }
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
