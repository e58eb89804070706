// Win32 implementation of the tests' platform helpers.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>

#include "common/path.h"
#include "common/platform_test_support.h"

namespace orvex::platform::test_support {

namespace {

// Win32 calls report a missing handle either as null or as INVALID_HANDLE_VALUE. A unique_ptr
// treats only null as empty, so the second value has to be filtered here.
struct THandleCloser {
  void operator()(void* handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// Takes ownership of the handle and turns INVALID_HANDLE_VALUE into an empty THandle, so that
// callers can test the result with a plain !. The flag matters for the pipe end, which is created
// without inheritance.
THandle Inheritable(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return THandle();
  ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return THandle(handle);
}

THandle CreateForWriting(const std::string& path) {
  // The third member, TRUE, makes the handle inheritable from the start. Sharing is for reading
  // only, so a second open of the same path for writing fails while this handle lives.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return Inheritable(::CreateFileW(Utf8Path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// One argument quoted as the C runtime splits a command line.
std::string Quoted(const std::string& arg) {
  std::string out = "\"";
  // Backslashes are held back until the next character is known, because their meaning depends on
  // whether a quote follows.
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and one more escapes the quote: one backslash and a
    // quote become three backslashes and a quote. Before other characters they stay as they are,
    // so C:\dir is unchanged.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

std::string Relative(const TRun& run, const std::string& path) {
  // The parent opens the output files itself, before the child and its working directory exist, so
  // relative paths are joined to that directory here.
  return std::filesystem::path(path).is_absolute() ? path : run.Dir + "\\" + path;
}

}  // namespace

int RunProgram(const TRun& run) {
  THandle out;
  if (run.OutPath.empty()) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!::CreatePipe(&read, &write, nullptr, 0)) return -1;
    ::CloseHandle(read);  // nobody will read: every write fails
    out = Inheritable(write);
  } else {
    out = CreateForWriting(Relative(run, run.OutPath));
  }
  const THandle err = CreateForWriting(Relative(run, run.ErrPath));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const THandle in(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr));
  // The input handle did not pass through Inheritable, so a failed open shows as
  // INVALID_HANDLE_VALUE, which is not empty.
  if (!out || !err || !in || in.get() == INVALID_HANDLE_VALUE) return -1;

  std::string command = Quoted(run.Program);
  for (const std::string& arg : run.Args) command += " " + Quoted(arg);
  // Wide, as the programs take their arguments: UTF-8 paths stay the same Unicode.
  std::wstring wideCommand = Utf8Path(command).wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION process{};
  // The wide call may write into the command line, hence a buffer of its own. Inheritance must be
  // TRUE, or the three standard handles would mean nothing in the child.
  if (!::CreateProcessW(Utf8Path(run.Program).c_str(), wideCommand.data(), nullptr, nullptr, TRUE,
                        0, nullptr, Utf8Path(run.Dir).c_str(), &startup, &process)) {
    return -1;
  }
  // The thread handle is not used, but the caller owns both handles and has to close them.
  const THandle thread(process.hThread);
  const THandle child(process.hProcess);
  DWORD code = 0;
  if (::WaitForSingleObject(child.get(), INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(child.get(), &code)) {
    return -1;
  }
  return static_cast<int>(code);
}

std::optional<std::string> FullDevice() {
  return std::nullopt;
}

std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  // A file locked as a whole by a handle of its own: others open it, and reads fail.
  std::filesystem::create_directories(Utf8Path(path).parent_path());
  // Full sharing lets others open the file, so that the failure comes at the read and not at the
  // open.
  THandle file(::CreateFileW(Utf8Path(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return nullptr;
  const char bytes[] = "locked\r\nlocked\r\nlocked\r\n";
  DWORD written = 0;
  ::WriteFile(file.get(), bytes, sizeof bytes - 1, &written, nullptr);
  if (!::LockFile(file.get(), 0, 0, MAXDWORD, MAXDWORD)) return nullptr;
  // The handle passes from file to the shared pointer, whose deleter ends the lock when the last
  // copy goes. On the earlier returns file still closes it.
  std::shared_ptr<void> locked(file.release(), [](void* handle) {
    ::UnlockFile(handle, 0, 0, MAXDWORD, MAXDWORD);
    ::CloseHandle(handle);
  });
  // The lock belongs to the handle that took it, so a second handle in this same process is
  // refused like a stranger's and can serve as the probe.
  const THandle reader(::CreateFileW(Utf8Path(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  char byte = 0;
  DWORD read = 0;
  if (reader.get() == INVALID_HANDLE_VALUE || ::ReadFile(reader.get(), &byte, 1, &read, nullptr)) {
    return nullptr;  // the lock does not stop readers here
  }
  return locked;
}

bool SetModifiedTime(const std::string& path, std::time_t seconds) {
  // Backup semantics let a folder be opened for its times.
  const THandle file(::CreateFileW(Utf8Path(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  // FILETIME counts 100 ns from 1601.
  ULARGE_INTEGER ticks;
  // Second 0 gives 116444736000000000 ticks. A time before 1970 wraps in the cast and wraps back
  // in the sum: -1 gives 11644473599 seconds, so the result holds back to 1601.
  ticks.QuadPart = (static_cast<unsigned long long>(seconds) + 11644473600ull) * 10000000ull;
  FILETIME time{ticks.LowPart, ticks.HighPart};
  // The null arguments leave the creation and access times as they are.
  return ::SetFileTime(file.get(), nullptr, nullptr, &time) != 0;
}

}  // namespace orvex::platform::test_support
