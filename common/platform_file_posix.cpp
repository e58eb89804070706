// POSIX (Linux) read-only files: positioned reads. No map: a file that another program
// truncates would fault its reader (SIGBUS) at the first mapped byte beyond the new end,
// where a positioned read just comes back short.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/platform_file.h"

namespace orvex::platform {

namespace {

constexpr off_t kReadAheadBytes = 128 * 1024;  // Linux's default window

class PosixFile : public ReadOnlyFile {
 public:
  PosixFile(int fd, std::uint64_t size) : ReadOnlyFile(size), Fd_(fd) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override { ::close(Fd_); }

  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t length) override {
    if (offset >= Size()) return 0;
    if (length > Size() - offset) length = static_cast<std::size_t>(Size() - offset);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t n = ::pread(Fd_, into + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void WillNeed(std::uint64_t offset, std::uint64_t length) override {
    if (offset >= Size() || length == 0) return;
    ::posix_fadvise(Fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                    POSIX_FADV_WILLNEED);
  }

  const char* Mapped() override { return nullptr; }

 private:
  int Fd_;
};

// As a failed open is told apart everywhere else: nothing to be found is absent.
OpenResult Failure(const std::filesystem::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? OpenResult::Unopenable : OpenResult::Absent;
}

}  // namespace

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::filesystem::path& path,
                                                 AccessPattern pattern, OpenResult& result) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    result = Failure(path);
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result = OpenResult::Unopenable;
    return nullptr;
  }
  // Random: a text read at an offset brings in its own pages, not a read-ahead window
  // full of the texts around it. A file smaller than a read-ahead window (a stored
  // message) is read whole either way, and is spared the call.
  if (info.st_size > kReadAheadBytes)
    ::posix_fadvise(fd, 0, 0,
                    pattern == AccessPattern::Random ? POSIX_FADV_RANDOM : POSIX_FADV_SEQUENTIAL);
  result = OpenResult::Opened;
  return std::make_unique<PosixFile>(fd, static_cast<std::uint64_t>(info.st_size));
}

WholeFileResult ReadPlainFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return WholeFileResult::Unopenable;
  struct stat info;
  WholeFileResult result = WholeFileResult::Read;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = WholeFileResult::Unopenable;
  } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
    result = WholeFileResult::TooLarge;
  } else {
    // To the end, not to the size: files of /proc tell a size of 0.
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = WholeFileResult::ReadFailed;
        break;
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > limit) {
        bytes.clear();
        result = WholeFileResult::TooLarge;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace orvex::platform
