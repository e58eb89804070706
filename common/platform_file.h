// Read-only files of the platform layer, for readers that take their bytes from large
// positioned reads or from a map of the file. One implementation file per system
// (platform_file_posix.cpp, platform_file_win32.cpp); callers never see an #ifdef.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace orvex::platform {

// How the bytes of a file will be wanted, so that the system reads ahead or does not.
enum class AccessPattern { Sequential, Random };

enum class OpenResult { Opened, Absent, Unopenable };

// A plain file opened for reading and shared with writers. Its size is taken once, at
// open: bytes beyond it are never given out, even when the file grows.
class ReadOnlyFile {
 public:
  virtual ~ReadOnlyFile() = default;

  // Absent: nothing can be found under the name; Unopenable: there is something, but not
  // a plain file that can be read. Named pipes and devices never block the open.
  static std::unique_ptr<ReadOnlyFile> Open(const std::filesystem::path& path,
                                            AccessPattern pattern, OpenResult& result);

  std::uint64_t Size() const { return Size_; }

  // Up to `length` bytes from `offset` into `into`, fewer when the file has shrunk since
  // it was opened or cannot be read; gives how many.
  virtual std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t length) = 0;

  // Tells the system that these bytes will be read soon, so that it reads them from the
  // disk now, in the background and in large requests. Only a hint: nothing fails.
  virtual void WillNeed(std::uint64_t offset, std::uint64_t length) = 0;

  // The first Size() bytes of the file, mapped; null where the system gives no map that is
  // safe to read. A map is only given where the file cannot shrink under it: on POSIX a
  // truncated file faults its readers (SIGBUS), so the bytes come from ReadAt there.
  virtual const char* Mapped() = 0;

 protected:
  explicit ReadOnlyFile(std::uint64_t size) : Size_(size) {}

 private:
  std::uint64_t Size_;
};

// A plain file read whole, front to back; the name is UTF-8 (on Win32 opened by its Unicode name).
// The open never waits (a named pipe, a device): anything that is not a plain file (found through
// links) is Unopenable, as a missing file is. A file of more than `limit` bytes, also one that
// grows past it while it is read, is TooLarge and gives no bytes. On ReadFailed `bytes` holds what
// came before the failure.
enum class WholeFileResult { Read, Unopenable, TooLarge, ReadFailed };
WholeFileResult ReadPlainFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace orvex::platform
