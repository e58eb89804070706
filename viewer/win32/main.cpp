#include <windows.h>

#include "viewer/win32/tmain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  orvex::viewer::win32::TMain main(instance);
  if (!main.FormCreate()) return 1;
  return main.Run();
}
