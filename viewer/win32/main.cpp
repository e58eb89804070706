#include <windows.h>

#include "viewer/win32/single_instance.h"
#include "viewer/win32/tmain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // A second start in the same folder brings the first one's window forward and ends.
  const std::wstring key = orvex::viewer::win32::InstanceKey();
  const orvex::viewer::win32::TInstanceMutex running(key);
  if (running.Another()) {
    orvex::viewer::win32::RaiseRunning(key);
    return 0;
  }
  orvex::viewer::win32::TMain main(instance);
  if (!main.FormCreate()) return 1;
  main.MarkInstance(key);
  return main.Run();
}
