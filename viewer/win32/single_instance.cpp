/*
 * Lets a later start detect a running viewer and reach its window. InstanceKey builds one name
 * that serves both as the mutex name and as the name of a window property. TInstanceMutex tells
 * whether the name was already taken, and RaiseRunning searches the top-level windows for the
 * property and posts the registered message to the window it finds.
 */
#include "viewer/win32/single_instance.h"

#include <vector>

#include "common/wide_text_win32.h"
#include "viewer/core/instance_key.h"

namespace orvex::viewer::win32 {

namespace {

using orvex::win32::Utf8;

std::wstring UserName() {
  wchar_t name[256] = {};
  DWORD size = 256;
  return ::GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

// The working folder's full path; the file system ignores case, so the key does too.
std::wstring CanonicalFolder() {
  // Called with no buffer, the function returns the length needed.
  std::vector<wchar_t> folder(::GetCurrentDirectoryW(0, nullptr) + 1, L'\0');
  ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  std::vector<wchar_t> full(MAX_PATH * 4, L'\0');
  if (::GetFullPathNameW(folder.data(), static_cast<DWORD>(full.size()), full.data(), nullptr) ==
      0) {
    full = folder;
  }
  std::wstring path(full.data());
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  ::CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

struct TSearch {
  const std::wstring* Key;
  HWND Found;
};

BOOL CALLBACK FindMarked(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TSearch*>(param);
  // The property's name is the key itself; TRUE continues the enumeration, FALSE ends it at the
  // first match.
  if (::GetPropW(window, search.Key->c_str()) == nullptr) return TRUE;
  search.Found = window;
  return FALSE;
}

}  // namespace

std::wstring InstanceKey() {
  const std::string key = core::InstanceKey(Utf8(UserName()), Utf8(CanonicalFolder()));
  // Widens byte by byte, so the key must be plain ASCII.
  return std::wstring(key.begin(), key.end());
}

UINT RaiseMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"OrvexvRaise");
  return message;
}

TInstanceMutex::TInstanceMutex(const std::wstring& key) {
  Mutex_ = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + key).c_str());
  // Opening an existing mutex also succeeds, and only the last error tells the cases apart, so it
  // is read at once. If creation fails, the viewer counts as the first.
  Another_ = Mutex_ != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
}

TInstanceMutex::~TInstanceMutex() {
  if (Mutex_ != nullptr) ::CloseHandle(Mutex_);
}

bool RaiseRunning(const std::wstring& key) {
  TSearch search{&key, nullptr};
  ::EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&search));
  // The mutex can exist before its owner has marked a window; the search then finds nothing.
  if (search.Found == nullptr) return false;
  DWORD process = 0;
  ::GetWindowThreadProcessId(search.Found, &process);
  // The first viewer may take the foreground from this one, which the user just started.
  ::AllowSetForegroundWindow(process);
  return ::PostMessageW(search.Found, RaiseMessage(), 0, 0) != FALSE;
}

}  // namespace orvex::viewer::win32
