/*
 * Scrolls one line of text leftwards through a child window, driven by a window timer. SetLine
 * stores the text, SetActive starts or stops a pass, and each timer message runs Step, which
 * shifts the pixels on screen and has Paint fill the uncovered column. Both Step and Paint work
 * from Offset_, which keeps freshly drawn pixels in line with the scrolled ones.
 */
#include "viewer/win32/informer.h"

#include "viewer/core/informer.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

constexpr wchar_t kClassName[] = L"OrvexvInformer";
constexpr UINT_PTR kStepTimer = 1;

void RegisterOnce(HINSTANCE instance, WNDPROC procedure) {
  // The initialiser of a function's static runs once, so later informers reuse the class.
  static const bool registered = [&] {
    WNDCLASSW type{};
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Windows accepts a system colour index plus one in place of a brush handle.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kClassName;
    return ::RegisterClassW(&type) != 0;
  }();
  static_cast<void>(registered);
}

}  // namespace

TInformer::TInformer(HWND parent, int left, int top, int width, int height, HFONT font)
    : Font_(font) {
  const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  RegisterOnce(instance, WindowProc);
  Window_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, left, top, width, height,
                              parent, nullptr, instance, this);
}

LRESULT CALLBACK TInformer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object pointer given to CreateWindowExW arrives here. Messages sent before it is stored
  // find null and get default handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TInformer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_TIMER:
        if (wParam == kStepTimer) self->Step();
        return 0;
      case WM_PAINT:
        self->Paint();
        return 0;
      case WM_NCDESTROY:
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // A parent destroys its child windows with itself, so the object can outlive its window;
        // Handle() then returns null.
        self->Window_ = nullptr;
        break;
      default:
        break;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void TInformer::SetLine(const std::string& cp1251) {
  Line_ = Wide(cp1251);
  // Discards the old width, so the next LineWidth() measures the new text.
  LineWidth_ = -1;
}

void TInformer::SetActive(bool active) {
  Active_ = active;
  // Each activation, even in the middle of a pass, starts again with the line just beyond the
  // right edge.
  Offset_ = 0;
  if (Active_) {
    ::SetTimer(Window_, kStepTimer, core::kInformerStep, nullptr);
  } else {
    ::KillTimer(Window_, kStepTimer);
  }
  ::InvalidateRect(Window_, nullptr, TRUE);
}

RECT TInformer::TextArea() const {
  RECT area{};
  ::GetClientRect(Window_, &area);
  ::InflateRect(&area, -kMargin, -kMargin);
  return area;
}

int TInformer::LineWidth() const {
  if (LineWidth_ >= 0) return LineWidth_;
  if (Line_.empty()) return LineWidth_ = 0;
  HDC dc = ::GetDC(Window_);
  const HGDIOBJ old = ::SelectObject(dc, Font_);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, Line_.c_str(), static_cast<int>(Line_.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(Window_, dc);
  return LineWidth_ = size.cx;
}

int TInformer::PassLength() const {
  const RECT area = TextArea();
  return LineWidth() + (area.right - area.left);
}

void TInformer::Step() {
  // KillTimer leaves a timer message that is already queued, so a step can still arrive after
  // deactivation.
  if (!Active_) return;
  ++Offset_;
  if (Offset_ >= PassLength()) {
    SetActive(false);
    return;
  }
  // The drawn pixels move; the column they leave is invalidated and drawn at once: a
  // queued repaint would let steps pile up into jumps.
  const RECT area = TextArea();
  ::ScrollWindowEx(Window_, -1, 0, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  ::UpdateWindow(Window_);
}

// BeginPaint clips drawing to the invalid region, so after a step the whole line is output but
// only the uncovered column changes.
void TInformer::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(Window_, &paint);
  if (Active_ && !Line_.empty()) {
    const RECT area = TextArea();
    const HGDIOBJ old = ::SelectObject(dc, Font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    RECT line = area;
    line.left = area.right - Offset_;
    line.right = line.left + LineWidth() + 1;
    ::DrawTextW(dc, Line_.c_str(), static_cast<int>(Line_.size()), &line,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
  }
  ::EndPaint(Window_, &paint);
}

}  // namespace orvex::viewer::win32
