// orvexv_probe: reads a running orvexv's main window back through the controls' own
// messages, for the smoke run. Output is UTF-8.
//
//   orvexv_probe grid     the grid as orvexq's "day" prints it: the heading, then per row
//                         "*" for the selected row or a space, the time, the programme
//   orvexv_probe state    shown, tiny, outer left, top, width, height, the grid's
//                         scroll bars (hbar, vbar) and its sideways scroll, selected channel
//   orvexv_probe close    asks the window to close, as the taskbar's Close does
//   orvexv_probe buttons  whether the open settings dialog's OK and Cancel show pictures
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/platform.h"

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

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
  std::fputs("usage: orvexv_probe grid|state|close|buttons\n", stderr);
  return 2;
}
