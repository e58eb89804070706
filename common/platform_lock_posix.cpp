/*
 * Takes the lock with flock on a descriptor that the returned object then owns. The lock belongs
 * to the open file, not the process, so two Acquire calls within one process also exclude each
 * other.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/platform_lock.h"

namespace orvex::platform {

namespace {

class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : Fd_(fd) {}
  PosixFileLock(const PosixFileLock&) = delete;
  PosixFileLock& operator=(const PosixFileLock&) = delete;
  // Closing the descriptor releases the lock.
  ~PosixFileLock() override { ::close(Fd_); }

 private:
  int Fd_;
};

}  // namespace

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& path, std::string& error) {
  // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding the
  // lock on; O_NOFOLLOW makes a symbolic link as the last name fail.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  int result = 0;
  // A signal can interrupt the wait; that is no failure, so it waits again.
  while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    error = "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileLock>(fd);
}

}  // namespace orvex::platform
