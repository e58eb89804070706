// Win32 implementation of the platform layer. Paths are UTF-8 here as on the other
// systems and reach the file system through the wide (...W) calls, so a name is the same
// Unicode whatever the system's ANSI code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>  // CommandLineToArgvW

#include <algorithm>

#include "common/platform.h"
#include "common/wide_text_win32.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <ctime>

namespace orvex {

const PathStyle& NativePathStyle() {
  return kDosStyle;
}

namespace platform {

namespace {

using win32::Utf8;
using win32::Wide;

class Handle {
 public:
  explicit Handle(HANDLE handle) : Handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  bool Valid() const { return Handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return Handle_; }
  // Closing can fail (a delayed write); the caller that cares closes explicitly.
  bool Close() {
    if (!Valid()) return true;
    const bool ok = ::CloseHandle(Handle_) != 0;
    Handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE Handle_;
};

class FindHandle {
 public:
  FindHandle(const std::string& pattern, WIN32_FIND_DATAW& data)
      : Handle_(::FindFirstFileW(Wide(pattern).c_str(), &data)) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (Valid()) ::FindClose(Handle_);
  }
  bool Valid() const { return Handle_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAW& data) const { return ::FindNextFileW(Handle_, &data) != 0; }

 private:
  HANDLE Handle_;
};

bool WriteAll(HANDLE handle, std::string_view bytes) {
  // WriteFile takes at most a DWORD; a pipe may also take less than it was given.
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::int64_t FileTimeTicks(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<std::int64_t>(value.QuadPart);
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;            // FILETIME counts 100 ns
constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;  // FILETIME starts at 1601

// Seconds since 1970 of FILETIME ticks, rounded down also before 1970.
std::int64_t SecondsOfTicks(std::int64_t fileTimeTicks) {
  const std::int64_t ticks = fileTimeTicks - kTicksTo1970;
  return ticks >= 0 ? ticks / kTicksPerSecond : (ticks - kTicksPerSecond + 1) / kTicksPerSecond;
}

FILETIME FileTimeOfSeconds(std::int64_t seconds) {
  ULARGE_INTEGER value;
  value.QuadPart = static_cast<ULONGLONG>(seconds * kTicksPerSecond + kTicksTo1970);
  FILETIME time;
  time.dwLowDateTime = value.LowPart;
  time.dwHighDateTime = value.HighPart;
  return time;
}

BOOL WINAPI IgnoreBreak(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

void WriteStdout(std::string_view bytes) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  WriteAll(out, bytes);
}

bool StdoutIsTerminal() {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) == FILE_TYPE_CHAR;
}

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return Utf8(path);
    }
    if (path.size() >= 32768) return {};  // longer than any Win32 path
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // The C runtime split the same line; should the two ever count differently, its split.
  if (wide != nullptr && count == argc) {
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  } else {
    arguments.assign(argv + 1, argv + argc);
  }
  if (wide != nullptr) ::LocalFree(wide);
  return arguments;
}

std::string FullPath(const std::string& path) {
  const std::wstring given = Wide(path.empty() ? "." : path);
  DWORD size = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD n = ::GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  // "C:\" stays a root; any other trailing backslash goes, as on the other systems.
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return Utf8(full);
}

bool CreateDir(const std::string& path) {
  return ::CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

bool Exists(const std::string& path) {
  // A directory search, so that directories count and wildcards act as a pattern.
  WIN32_FIND_DATAW data;
  return FindHandle(path, data).Valid();
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void IgnoreConsoleBreaks() {
  ::SetConsoleCtrlHandler(IgnoreBreak, TRUE);
}

void IgnoreWriteSignals() {
  // A failed WriteFile is a result here, never a signal.
}

bool IsValidFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::optional<std::int64_t> ModificationTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return SecondsOfTicks(FileTimeTicks(data.ftLastWriteTime));
}

FileStatus StatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
    return {};
  FileStatus status{true, std::nullopt};
  if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    status.Modified = SecondsOfTicks(FileTimeTicks(data.ftLastWriteTime));
  return status;
}

namespace {

CreateResult CreateNew(const std::string& path, std::string_view content,
                       std::optional<std::int64_t> modified, bool flush) {
  const std::wstring name = Wide(path);
  Handle file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateResult::Exists
                                                                       : CreateResult::Failed;
  }
  // The data must be on disk before the file can be published under its final name.
  bool ok = WriteAll(file.Get(), content) && (!flush || ::FlushFileBuffers(file.Get()) != 0);
  if (ok && modified) {
    // Set after the last write: a time set through the handle is not changed again by it.
    const FILETIME time = FileTimeOfSeconds(*modified);
    ok = ::SetFileTime(file.Get(), nullptr, nullptr, &time) != 0;
  }
  ok = file.Close() && ok;
  if (!ok) {
    ::DeleteFileW(name.c_str());
    return CreateResult::WriteFailed;
  }
  return CreateResult::Created;
}

}  // namespace

CreateResult CreateNewFile(const std::string& path, std::string_view content,
                           std::optional<std::int64_t> modified) {
  return CreateNew(path, content, modified, true);
}

CreateResult CreateNewFileUnflushed(const std::string& path, std::string_view content,
                                    std::optional<std::int64_t> modified) {
  return CreateNew(path, content, modified, false);
}

// Each file's buffers are flushed through a handle of its own; the system keeps one cache
// per file, so a handle opened later flushes what an earlier one wrote.
std::vector<bool> FlushFiles(const std::vector<std::string>& paths) {
  std::vector<bool> flushed;
  flushed.reserve(paths.size());
  for (const auto& path : paths) {
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool ok = file.Valid() && ::FlushFileBuffers(file.Get()) != 0;
    flushed.push_back(file.Close() && ok);
  }
  return flushed;
}

PublishResult PublishFile(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target.
  if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
    return PublishResult::Published;
  const DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? PublishResult::Exists
                                                                     : PublishResult::Failed;
}

bool RenameOver(const std::string& from, const std::string& to) {
  return ::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncDirectory(const std::string&) {
  // Win32 has no ordinary flush of a folder; MOVEFILE_WRITE_THROUGH covers the names.
  return true;
}

bool RemoveFile(const std::string& path) {
  return ::DeleteFileW(Wide(path).c_str()) != 0;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> files;
  WIN32_FIND_DATAW data;
  // "C:" names the drive's current directory, not its root: no backslash after it.
  const bool bare = dir.empty() || dir.back() == ':';
  const std::string pattern = (bare ? dir : AddBackslash(dir, kDosStyle)) + "*";
  const FindHandle search(pattern, data);
  if (!search.Valid()) return files;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files.push_back(Utf8(data.cFileName));
  } while (search.Next(data));
  return files;
}

std::optional<std::int64_t> ChangeTime(const std::string& path) {
  // The change time is not in the directory's listing; the creation time there is set
  // where the file system has none of its own (Wine gives the modification time).
  Handle file(::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FILE_BASIC_INFO info;
  if (!file.Valid() ||
      !::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &info, sizeof info))
    return std::nullopt;
  return SecondsOfTicks(info.ChangeTime.QuadPart);
}

namespace {

constexpr DWORD kLockRetryMilliseconds = 100;

}  // namespace

FileLock::Result FileLock::Take(const std::string& path, std::int64_t waitMilliseconds) {
  Release();
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Result::Failed;
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(waitMilliseconds);
  for (;;) {
    OVERLAPPED at{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      Handle_ = reinterpret_cast<std::intptr_t>(file);
      return Result::Locked;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_LOCK_VIOLATION || ::GetTickCount64() >= deadline) {
      ::CloseHandle(file);
      return error == ERROR_LOCK_VIOLATION ? Result::Busy : Result::Failed;
    }
    ::Sleep(kLockRetryMilliseconds);
  }
}

void FileLock::Release() {
  if (Handle_ == -1) return;
  // Closing the handle drops the lock.
  ::CloseHandle(reinterpret_cast<HANDLE>(Handle_));
  Handle_ = -1;
}

std::uint32_t ProcessId() {
  return static_cast<std::uint32_t>(::GetCurrentProcessId());
}

bool LocalTime(std::time_t seconds, std::tm& local) {
  // The C runtime keeps localtime's result per thread here.
  const std::tm* result = std::localtime(&seconds);
  if (result == nullptr) return false;
  local = *result;
  return true;
}

std::optional<std::int64_t> SecondsOfLocalTime(std::tm local) {
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

std::optional<std::string> UseTimeZone(const std::string&) {
  return std::string("a time zone cannot be chosen on this system");
}

void PrepareStandardStreams() {
  // A broken pipe is a failed write here already.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace platform
}  // namespace orvex
