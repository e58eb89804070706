// The informer: a small window of its own class that scrolls one line, one pixel every
// 31 ms, from beyond its right edge until the line's end has passed its left edge, then
// stays idle and empty until it is given the next line. A step scrolls the pixels already
// drawn and draws only the column that comes into view.
#pragma once

#include <windows.h>

#include <string>

namespace orvex::viewer::win32 {

class TInformer {
 public:
  static constexpr int kMargin = 3;  // text area inset on every side

  // Registers the class once and creates the window as a child of `parent`.
  TInformer(HWND parent, int left, int top, int width, int height, HFONT font);
  TInformer(const TInformer&) = delete;
  TInformer& operator=(const TInformer&) = delete;

  HWND Handle() const { return Window_; }

  // The line of the next pass, in 1251.
  void SetLine(const std::string& cp1251);
  bool Active() const { return Active_; }
  // Activation starts a pass of the line; deactivation stops it and clears the panel.
  void SetActive(bool active);
  // One pixel to the left; ends the pass once the line's end has left the text area.
  void Step();

  int Offset() const { return Offset_; }
  int PassLength() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  RECT TextArea() const;
  int LineWidth() const;
  void Paint();

  HWND Window_ = nullptr;
  HFONT Font_ = nullptr;
  std::wstring Line_;
  mutable int LineWidth_ = -1;  // of Line_ in Font_; -1 until measured
  bool Active_ = false;
  int Offset_ = 0;
};

}  // namespace orvex::viewer::win32
