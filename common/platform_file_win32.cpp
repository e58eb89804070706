// Win32 read-only files: a file mapping object over the file. While a view of it exists
// the system refuses to cut the file shorter, so no mapped byte can vanish under a
// reader. Where no view can be had (an empty file, no room for it in the address space)
// the bytes come from positioned reads.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/platform_file.h"
#include "common/wide_text_win32.h"

namespace orvex::platform {

namespace {

class Win32File : public ReadOnlyFile {
 public:
  Win32File(HANDLE file, std::uint64_t size) : ReadOnlyFile(size), File_(file) {}
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;
  ~Win32File() override {
    if (View_ != nullptr) ::UnmapViewOfFile(View_);
    if (Mapping_ != nullptr) ::CloseHandle(Mapping_);
    ::CloseHandle(File_);
  }

  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t length) override {
    if (offset >= Size()) return 0;
    if (length > Size() - offset) length = static_cast<std::size_t>(Size() - offset);
    std::size_t done = 0;
    while (done < length) {
      const std::uint64_t at = offset + done;
      OVERLAPPED place{};
      place.Offset = static_cast<DWORD>(at & 0xffffffffu);
      place.OffsetHigh = static_cast<DWORD>(at >> 32);
      const std::size_t left = length - done;
      const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD read = 0;
      if (!::ReadFile(File_, into + done, chunk, &read, &place) || read == 0) break;
      done += read;
    }
    return done;
  }

  // The bytes come from the map, whose pages the system brings in as they are touched,
  // clustered; there is no hint to give for a file handle.
  void WillNeed(std::uint64_t, std::uint64_t) override {}

  const char* Mapped() override {
    if (!Tried_) {
      Tried_ = true;
      Map();
    }
    return static_cast<const char*>(View_);
  }

 private:
  void Map() {
    if (Size() == 0 || Size() > std::numeric_limits<SIZE_T>::max()) return;
    Mapping_ = ::CreateFileMappingW(File_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (Mapping_ == nullptr) return;
    // A file cut shorter since it was opened gives no view of its old size.
    View_ = ::MapViewOfFile(Mapping_, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(Size()));
  }

  HANDLE File_;
  HANDLE Mapping_ = nullptr;
  void* View_ = nullptr;
  bool Tried_ = false;
};

using win32::Wide;

OpenResult Failure(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? OpenResult::Absent
                                                                       : OpenResult::Unopenable;
}

}  // namespace

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::filesystem::path& path,
                                                 AccessPattern pattern, OpenResult& result) {
  const DWORD hint =
      pattern == AccessPattern::Random ? FILE_FLAG_RANDOM_ACCESS : FILE_FLAG_SEQUENTIAL_SCAN;
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | hint, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result = Failure(path);
    return nullptr;
  }
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    ::CloseHandle(file);
    result = OpenResult::Unopenable;
    return nullptr;
  }
  result = OpenResult::Opened;
  return std::make_unique<Win32File>(file, static_cast<std::uint64_t>(size.QuadPart));
}

WholeFileResult ReadPlainFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe or device opens
  // and is refused by its type.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return WholeFileResult::Unopenable;
  LARGE_INTEGER size;
  WholeFileResult result = WholeFileResult::Read;
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    result = WholeFileResult::Unopenable;
  } else if (static_cast<std::uint64_t>(size.QuadPart) > limit) {
    result = WholeFileResult::TooLarge;
  } else {
    char buffer[65536];
    for (;;) {
      DWORD read = 0;
      if (!::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
        result = WholeFileResult::ReadFailed;
        break;
      }
      if (read == 0) break;
      if (bytes.size() + read > limit) {
        bytes.clear();
        result = WholeFileResult::TooLarge;
        break;
      }
      bytes.append(buffer, read);
    }
  }
  ::CloseHandle(file);
  return result;
}

}  // namespace orvex::platform
