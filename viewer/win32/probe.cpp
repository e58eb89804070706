// orvexv_probe: reads a running orvexv's main window back through the controls' own
// messages, for the smoke run. Output is UTF-8.
//
//   orvexv_probe grid     the grid as orvexq's "day" prints it: the heading, then per row
//                         "*" for the selected row or a space, the time, the programme
//   orvexv_probe state    shown, tiny, outer left, top, width, height, the grid's
//                         scroll bars (hbar, vbar) and its sideways scroll, selected channel
//   orvexv_probe close    asks the window to close, as the taskbar's Close does
//   orvexv_probe buttons  whether the open settings dialog's OK and Cancel show pictures
//   orvexv_probe marks    the grid's reminder mark per row: 0 none, 1 reminder, 2 series
//   orvexv_probe balloon  the tray balloon shown now: its title, a tab, its text
//   orvexv_probe focus    the foreground window, and the viewer's active, focus and
//                         capture windows (class:caption), whether it is in a menu
//   orvexv_probe balloon-click
//                         tells the viewer its balloon was clicked, as Windows' shell does
//                         (Wine's tray sends no such message)
//   orvexv_probe list CAPTION
//                         the list of the viewer's window of that caption, a line per row,
//                         its columns between tabs
//   orvexv_probe select CAPTION N
//                         selects row N (from 0) of that list
//   orvexv_probe type CAPTION TEXT
//                         puts the text into that window's text box, as typing would
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/platform.h"
#include "common/wide_text_win32.h"

namespace {

using orvex::win32::Utf8;

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

HWND MainWindow() {
  return ::FindWindowW(L"OrvexvMain", nullptr);
}

HWND Child(HWND parent, const wchar_t* type) {
  return ::FindWindowExW(parent, nullptr, type, nullptr);
}

// Memory inside the viewer's process: the list view's messages carry pointers that the
// viewer reads and writes there.
class TRemote {
 public:
  static constexpr std::size_t kSize = 8192;

  explicit TRemote(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    Process_ =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (Process_ != nullptr) {
      Memory_ = static_cast<char*>(
          ::VirtualAllocEx(Process_, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE));
    }
  }
  ~TRemote() {
    if (Memory_ != nullptr) ::VirtualFreeEx(Process_, Memory_, 0, MEM_RELEASE);
    if (Process_ != nullptr) ::CloseHandle(Process_);
  }
  TRemote(const TRemote&) = delete;
  TRemote& operator=(const TRemote&) = delete;

  bool Valid() const { return Memory_ != nullptr; }
  HANDLE Process() const { return Process_; }
  char* At(std::size_t offset) const { return Memory_ + offset; }
  void Write(std::size_t offset, const void* bytes, std::size_t size) const {
    ::WriteProcessMemory(Process_, Memory_ + offset, bytes, size, nullptr);
  }
  std::wstring Text(std::size_t offset) const {
    std::wstring text(1024, L'\0');
    ::ReadProcessMemory(Process_, Memory_ + offset, text.data(), text.size() * sizeof(wchar_t),
                        nullptr);
    text.resize(text.find(L'\0'));
    return text;
  }

 private:
  HANDLE Process_ = nullptr;
  char* Memory_ = nullptr;
};

constexpr std::size_t kTextOffset = 1024;

std::wstring CellText(HWND list, const TRemote& remote, int row, int column) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(remote.At(kTextOffset));
  item.cchTextMax = 1024;
  remote.Write(0, &item, sizeof item);
  remote.Write(kTextOffset, L"", sizeof(wchar_t));
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
  return remote.Text(kTextOffset);
}

std::wstring HeadingText(HWND list, const TRemote& remote, int column) {
  LVCOLUMNW heading{};
  heading.mask = LVCF_TEXT;
  heading.pszText = reinterpret_cast<wchar_t*>(remote.At(kTextOffset));
  heading.cchTextMax = 1024;
  remote.Write(0, &heading, sizeof heading);
  remote.Write(kTextOffset, L"", sizeof(wchar_t));
  ::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(remote.At(0)));
  return remote.Text(kTextOffset);
}

int Grid(HWND main) {
  HWND list = Child(main, WC_LISTVIEWW);
  if (list == nullptr) return 1;
  const TRemote remote(list);
  if (!remote.Valid()) return 1;
  Print(Utf8(HeadingText(list, remote, 0)) + "\t" + Utf8(HeadingText(list, remote, 1)) + "\n");
  const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  for (int row = 0; row < rows; ++row) {
    Print(std::string(row == selected ? "*" : " ") + "\t" + Utf8(CellText(list, remote, row, 0)) +
          "\t" + Utf8(CellText(list, remote, row, 1)) + "\n");
  }
  return 0;
}

int State(HWND main) {
  RECT outer{};
  ::GetWindowRect(main, &outer);
  const bool tiny = (::GetWindowLongW(main, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
  HWND combo = Child(main, L"COMBOBOX");
  std::wstring channel;
  const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index != CB_ERR) {
    channel.resize(static_cast<std::size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0)) + 1);
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(channel.data()));
    channel.resize(channel.find(L'\0'));
  }
  HWND list = Child(main, WC_LISTVIEWW);
  const LONG listStyle = list != nullptr ? ::GetWindowLongW(list, GWL_STYLE) : 0;
  const int sideways = list != nullptr ? ::GetScrollPos(list, SB_HORZ) : 0;
  char line[200];
  std::snprintf(line, sizeof line,
                "shown=%d tiny=%d left=%ld top=%ld width=%ld height=%ld hbar=%d vbar=%d "
                "hscroll=%d ",
                ::IsWindowVisible(main) ? 1 : 0, tiny ? 1 : 0, outer.left, outer.top,
                outer.right - outer.left, outer.bottom - outer.top,
                (listStyle & WS_HSCROLL) != 0 ? 1 : 0, (listStyle & WS_VSCROLL) != 0 ? 1 : 0,
                sideways);
  Print(line + std::string("channel=") + Utf8(channel) + "\n");
  return 0;
}

// The window of the viewer's process with that caption (a modeless dialog).
HWND Dialog(const std::wstring& caption) {
  return ::FindWindowW(L"#32770", caption.c_str());
}

// Argument i as given, whatever the ANSI code page of the run.
std::wstring Argument(int i) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::wstring text = arguments != nullptr && i < count ? arguments[i] : L"";
  ::LocalFree(arguments);
  return text;
}

int Marks(HWND main) {
  HWND list = Child(main, WC_LISTVIEWW);
  if (list == nullptr) return 1;
  const TRemote remote(list);
  if (!remote.Valid()) return 1;
  const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    remote.Write(0, &item, sizeof item);
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At(0)));
    LVITEMW back{};
    ::ReadProcessMemory(remote.Process(), remote.At(0), &back, sizeof back, nullptr);
    Print(std::to_string(back.lParam) + "\n");
  }
  return 0;
}

// A shown balloon tooltip: the tray's, in another process than the viewer's.
BOOL CALLBACK FindBalloon(HWND window, LPARAM found) {
  wchar_t type[32] = {};
  ::GetClassNameW(window, type, 32);
  if (std::wstring(type) != TOOLTIPS_CLASSW || !::IsWindowVisible(window)) return TRUE;
  if ((::GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) == 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

int Balloon() {
  HWND balloon = nullptr;
  ::EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&balloon));
  if (balloon == nullptr) return 1;
  const TRemote remote(balloon);
  if (!remote.Valid()) return 1;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = reinterpret_cast<wchar_t*>(remote.At(kTextOffset));
  remote.Write(0, &tool, sizeof tool);
  remote.Write(kTextOffset, L"", sizeof(wchar_t));
  ::SendMessageW(balloon, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote.At(0)));
  const std::wstring text = remote.Text(kTextOffset);
  constexpr std::size_t kTitleOffset = 4096;
  TTGETTITLE title{};
  title.dwSize = sizeof title;
  title.cch = 1024;
  title.pszTitle = reinterpret_cast<wchar_t*>(remote.At(kTitleOffset));
  remote.Write(512, &title, sizeof title);
  remote.Write(kTitleOffset, L"", sizeof(wchar_t));
  ::SendMessageW(balloon, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(remote.At(512)));
  Print(Utf8(remote.Text(kTitleOffset)) + "\t" + Utf8(text) + "\n");
  return 0;
}

int List(HWND dialog) {
  HWND list = Child(dialog, WC_LISTVIEWW);
  if (list == nullptr) return 1;
  const TRemote remote(list);
  if (!remote.Valid()) return 1;
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      if (column > 0) line += "\t";
      line += Utf8(CellText(list, remote, row, column));
    }
    Print(line + "\n");
  }
  return 0;
}

int Select(HWND dialog, int row) {
  HWND list = Child(dialog, WC_LISTVIEWW);
  if (list == nullptr) return 1;
  const TRemote remote(list);
  if (!remote.Valid()) return 1;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  remote.Write(0, &state, sizeof state);
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
  return 0;
}

int Buttons() {
  HWND dialog = ::FindWindowW(L"#32770", nullptr);
  if (dialog == nullptr) return 1;
  const auto pictured = [dialog](int id) {
    return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETIMAGE, IMAGE_ICON, 0) != 0 ? 1 : 0;
  };
  Print("ok=" + std::to_string(pictured(IDOK)) + " cancel=" + std::to_string(pictured(IDCANCEL)) +
        "\n");
  return 0;
}

// "class:caption" of a window, "-" for none.
std::string Named(HWND window) {
  if (window == nullptr) return "-";
  wchar_t type[64] = {};
  wchar_t caption[128] = {};
  ::GetClassNameW(window, type, 64);
  ::GetWindowTextW(window, caption, 128);
  return Utf8(type) + ":" + Utf8(caption);
}

int Focus(HWND main) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &thread)) return 1;
  Print("foreground=" + Named(::GetForegroundWindow()) + " active=" + Named(thread.hwndActive) +
        " focus=" + Named(thread.hwndFocus) + " capture=" + Named(thread.hwndCapture) +
        " menu=" + std::to_string((thread.flags & GUI_INMENUMODE) != 0 ? 1 : 0) + "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  orvex::platform::PrepareStandardStreams();
  const std::string command = argc > 1 ? argv[1] : "";
  HWND main = MainWindow();
  if (main == nullptr) {
    std::fputs("orvexv_probe: no orvexv window\n", stderr);
    return 1;
  }
  if (command == "grid") return Grid(main);
  if (command == "state") return State(main);
  if (command == "close") return ::PostMessageW(main, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == "buttons") return Buttons();
  if (command == "marks") return Marks(main);
  if (command == "balloon") return Balloon();
  if (command == "focus") return Focus(main);
  // The tray icon's message (WM_APP + 1) for icon 1, in the shell's first version.
  if (command == "balloon-click") {
    return ::PostMessageW(main, WM_APP + 1, 1, NIN_BALLOONUSERCLICK) ? 0 : 1;
  }
  if (argc > 2 && (command == "list" || command == "select" || command == "type")) {
    HWND dialog = Dialog(Argument(2));
    if (dialog == nullptr) return 1;
    if (command == "list") return List(dialog);
    if (command == "select" && argc > 3) return Select(dialog, std::atoi(argv[3]));
    if (command == "type" && argc > 3) {
      HWND box = Child(dialog, L"Edit");
      if (box == nullptr) return 1;
      return ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Argument(3).c_str())) ? 0
                                                                                               : 1;
    }
  }
  std::fputs(
      "usage: orvexv_probe grid|state|close|buttons|marks|balloon|focus|balloon-click|"
      "list CAPTION|select CAPTION N|type CAPTION TEXT\n",
      stderr);
  return 2;
}
