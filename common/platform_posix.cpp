// POSIX (Linux) implementation of the platform layer.
#include "common/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "common/parallel.h"

namespace orvex {

const PathStyle& NativePathStyle() {
  return kPosixStyle;
}

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void WriteStdout(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes);
}

bool StdoutIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

std::string ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return {argv + 1, argv + argc};
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(path.empty() ? "." : path, error);
  if (error) return path;
  std::string text = full.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool CreateDir(const std::string& path) {
  return ::mkdir(path.c_str(), 0777) == 0;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void IgnoreConsoleBreaks() {
  ::signal(SIGINT, SIG_IGN);
}

void IgnoreWriteSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

bool IsValidFileName(std::string_view name) {
  // A zero byte would end the name early: another file would be written.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<std::int64_t> ModificationTime(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtime);
}

FileStatus StatusOf(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  FileStatus status{true, std::nullopt};
  if (S_ISREG(info.st_mode)) status.Modified = static_cast<std::int64_t>(info.st_mtime);
  return status;
}

namespace {

CreateResult CreateNew(const std::string& path, std::string_view content,
                       std::optional<std::int64_t> modified, bool flush) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
  bool ok = WriteAll(fd, content);
  if (ok && modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<std::time_t>(*modified), 0}};
    ok = ::futimens(fd, times) == 0;
  }
  // The data must be on disk before the file can be published under its final name. An
  // unflushed file has its write-back started while it is open, for FlushFiles to wait for.
  if (flush) {
    ok = ok && ::fsync(fd) == 0;
  } else if (ok) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(path.c_str());
    return CreateResult::WriteFailed;
  }
  return CreateResult::Created;
}

// fsyncs in flight at once: while one waits for the journal's commit the others join it.
// A few files are flushed by the calling thread alone.
constexpr std::size_t kFlushers = 16;
constexpr std::size_t kFilesPerFlusher = 16;

}  // namespace

CreateResult CreateNewFile(const std::string& path, std::string_view content,
                           std::optional<std::int64_t> modified) {
  return CreateNew(path, content, modified, true);
}

CreateResult CreateNewFileUnflushed(const std::string& path, std::string_view content,
                                    std::optional<std::int64_t> modified) {
  return CreateNew(path, content, modified, false);
}

// The write-back of each file was started when it was written (CreateNewFileUnflushed),
// before the first is waited for here: the disk takes them as one stream. Several fsyncs
// are in flight at once, so that one journal commit serves many files instead of each
// waiting for the commit of the one before.
std::vector<bool> FlushFiles(const std::vector<std::string>& paths) {
  std::vector<char> flushed(paths.size(), 0);  // each thread writes its own bytes
  InParallel(paths.size(), kFlushers, kFilesPerFlusher, [&](std::size_t i) {
    const int fd = ::open(paths[i].c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const bool ok = ::fsync(fd) == 0;
    flushed[i] = (::close(fd) == 0) && ok;
  });
  return {flushed.begin(), flushed.end()};
}

PublishResult PublishFile(const std::string& from, const std::string& to) {
  // A rename that refuses to replace is one call; where the file system cannot do it, a
  // hard link, which never replaces an existing name either, then the old name removed.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return PublishResult::Published;
  if (errno == EEXIST) return PublishResult::Exists;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
    return PublishResult::Failed;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return PublishResult::Published;
  }
  return errno == EEXIST ? PublishResult::Exists : PublishResult::Failed;
}

bool RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> files;
  const std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.empty() ? "." : dir.c_str()),
                                                   ::closedir);
  if (!handle) return files;
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string name = entry->d_name;
    // The entry's type spares a stat per file; a link, or a file system that does not
    // tell, is looked at through the name.
    if (entry->d_type != DT_REG) {
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      struct stat info;
      const std::string full = dir.empty() ? name : dir + "/" + name;
      if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    files.push_back(name);
  }
  return files;
}

std::optional<std::int64_t> ChangeTime(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_ctime);
}

namespace {

constexpr std::int64_t kLockRetryMilliseconds = 100;

}  // namespace

FileLock::Result FileLock::Take(const std::string& path, std::int64_t waitMilliseconds) {
  Release();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return Result::Failed;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      Handle_ = fd;
      return Result::Locked;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      const Result result = errno == EWOULDBLOCK ? Result::Busy : Result::Failed;
      ::close(fd);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMilliseconds));
  }
}

void FileLock::Release() {
  if (Handle_ < 0) return;
  ::close(static_cast<int>(Handle_));  // closing the last descriptor drops the lock
  Handle_ = -1;
}

std::uint32_t ProcessId() {
  return static_cast<std::uint32_t>(::getpid());
}

bool LocalTime(std::time_t seconds, std::tm& local) {
  return ::localtime_r(&seconds, &local) != nullptr;
}

std::optional<std::int64_t> SecondsOfLocalTime(std::tm local) {
  // With TZ unset, glibc looks at /etc/localtime again on every mktime (a stat per call,
  // to see the machine's zone change). TZ naming that same file makes it read the file
  // once: the zone is the same, and a zone the user chose in TZ stays.
  static const bool zoneRead = [] {
    if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    return true;
  }();
  (void)zoneRead;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

std::optional<std::string> UseTimeZone(const std::string& name) {
  // The C library takes any text for a zone and falls back to UTC in silence: the zone's
  // file must be there.
  const bool plain = !name.empty() && name[0] != '/' && name[0] != ':' &&
                     name.find("..") == std::string::npos &&
                     name.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                         "0123456789/_+-") == std::string::npos;
  const char* tzdir = std::getenv("TZDIR");
  const std::string folder = tzdir != nullptr && tzdir[0] != '\0' ? tzdir : "/usr/share/zoneinfo";
  struct stat info;
  if (!plain || ::stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return "unknown time zone \"" + name + "\"";
  }
  ::setenv("TZ", name.c_str(), 1);
  ::tzset();
  return std::nullopt;
}

void PrepareStandardStreams() {
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
}  // namespace orvex
