// POSIX (Linux) implementation of the platform layer.
#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace orvex {

const PathStyle& NativePathStyle() { return kPosixStyle; }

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

void WriteStdout(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

std::string ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(path.empty() ? "." : path, error);
  if (error) return path;
  std::string text = full.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool CreateDir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

void IgnoreConsoleBreaks() { ::signal(SIGINT, SIG_IGN); }

CreateResult CreateNewFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
  // The data must be on disk before the file can be published under its final name.
  bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(path.c_str());
    return CreateResult::WriteFailed;
  }
  return CreateResult::Created;
}

PublishResult PublishFile(const std::string& from, const std::string& to) {
  // A hard link never replaces an existing name; where the file system has no links, a
  // rename that refuses to replace does the same.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return PublishResult::Published;
  }
  if (errno == EEXIST) return PublishResult::Exists;
  if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return PublishResult::Published;
    }
    if (errno == EEXIST) return PublishResult::Exists;
  }
  return PublishResult::Failed;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::vector<DirEntry> ListFiles(const std::string& dir) {
  std::vector<DirEntry> files;
  DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!handle) return files;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(handle)) {
    const std::string name = entry->d_name;
    struct stat info;
    const std::string full = dir.empty() ? name : dir + "/" + name;
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files.push_back({name, static_cast<std::int64_t>(now - info.st_mtime)});
  }
  ::closedir(handle);
  return files;
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool LocalTime(std::time_t seconds, std::tm& local) {
  return ::localtime_r(&seconds, &local) != nullptr;
}

void PrepareStandardStreams() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
}  // namespace orvex
