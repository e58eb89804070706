/*
 * Takes the lock with LockFileEx on a handle that the returned object then owns, and turns system
 * error codes into text for the caller. A failure to open or to lock gives null and a message.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "common/platform_lock.h"

namespace orvex::platform {

namespace {

// System messages end in a full stop and line break, which are trimmed so the text can end a
// longer line: "Access is denied.\r\n" becomes "Access is denied". When no text is found the
// length is 0 and the code itself is given, as in "error 5".
std::string Reason(DWORD code) {
  char text[256] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(code) : reason;
}

class Win32FileLock : public FileLock {
 public:
  explicit Win32FileLock(HANDLE handle) : Handle_(handle) {}
  Win32FileLock(const Win32FileLock&) = delete;
  Win32FileLock& operator=(const Win32FileLock&) = delete;
  // Closing the handle releases the lock.
  ~Win32FileLock() override { ::CloseHandle(Handle_); }

 private:
  HANDLE Handle_;
};

}  // namespace

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& path, std::string& error) {
  // Sharing is fully open so that a second program gets past the open and waits at the lock
  // instead of failing here.
  const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = "cannot open " + path + ": " + Reason(::GetLastError());
    return nullptr;
  }
  OVERLAPPED whole{};
  // Without LOCKFILE_FAIL_IMMEDIATELY the call waits for the holder. The range starts at offset 0
  // and may reach past the end of the file, so an empty file can be locked too.
  if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    error = "cannot lock " + path + ": " + Reason(::GetLastError());
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32FileLock>(handle);
}

}  // namespace orvex::platform
