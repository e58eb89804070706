// One viewer per user and working folder: the first start holds a named mutex and marks
// its main window with the same name; a later one finds the window by that mark, asks it
// to come forward and ends.
#pragma once

#include <windows.h>

#include <string>

namespace orvex::viewer::win32 {

// The name of the current user and working folder.
std::wstring InstanceKey();

// The message a later start posts to the first one's main window.
UINT RaiseMessage();

class TInstanceMutex {
 public:
  explicit TInstanceMutex(const std::wstring& key);
  ~TInstanceMutex();
  TInstanceMutex(const TInstanceMutex&) = delete;
  TInstanceMutex& operator=(const TInstanceMutex&) = delete;

  // Another viewer holds the name.
  bool Another() const { return Another_; }

 private:
  HANDLE Mutex_ = nullptr;
  bool Another_ = false;
};

// Asks the window marked with `key` to come forward; false when there is none.
bool RaiseRunning(const std::wstring& key);

}  // namespace orvex::viewer::win32
