// An exclusive lock between processes, for files that more than one program changes.
// One implementation file per system (platform_lock_posix.cpp, platform_lock_win32.cpp).
#pragma once

#include <memory>
#include <string>

namespace orvex::platform {

// Held while the object lives; the system releases it when the process dies, so a lock
// file left behind by a crash never blocks anyone. The file itself is never removed: a
// removal between another process's open and lock would give two holders.
class FileLock {
 public:
  virtual ~FileLock() = default;

  // Waits until the lock on `path` is ours, creating the file as needed. Null when the
  // file cannot be opened or locked, with what failed and why in `error`.
  static std::unique_ptr<FileLock> Acquire(const std::string& path, std::string& error);

 protected:
  FileLock() = default;
};

}  // namespace orvex::platform
