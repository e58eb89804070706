#include "viewer/win32/controls.h"

#include "viewer/core/calendar.h"
#include "viewer/core/reminder_schedule.h"

namespace orvex::viewer::win32 {

namespace {

// Saturdays and Sundays of a month as the calendar's bold days: bit d - 1 for day d.
MONTHDAYSTATE Weekends(int year, int month) {
  MONTHDAYSTATE days = 0;
  for (int day = 1; day <= 31 && core::IsValidDate({year, month, day}); ++day) {
    if (core::DayOfWeek({year, month, day}) >= 6) days |= 1u << (day - 1);
  }
  return days;
}

// Weekend marks for `count` months from the given one on.
void FillWeekends(const SYSTEMTIME& first, int count, MONTHDAYSTATE* states) {
  int year = first.wYear;
  int month = first.wMonth;
  for (int i = 0; i < count; ++i) {
    states[i] = Weekends(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
}

// The date field: chosen in the calendar only; typing, stepping and the wheel are refused.
// Its calendar asks it for the weekend marks of the months it turns to.
LRESULT CALLBACK DateFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, DateFieldProc, 1);
  if (message == WM_NOTIFY) {
    auto* request = reinterpret_cast<NMDAYSTATE*>(lParam);
    if (request->nmhdr.code == MCN_GETDAYSTATE) {
      FillWeekends(request->stStart, request->cDayState, request->prgDayState);
      return 0;
    }
  }
  if (message == WM_CHAR || message == WM_MOUSEWHEEL) return 0;
  if (message == WM_KEYDOWN && wParam != VK_TAB && wParam != VK_ESCAPE && wParam != VK_F4) {
    return 0;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// The grid's heading cells, drawn with the same narrow margin as its cells.
LRESULT CALLBACK ContentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
  // A subclass ends with its window.
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, ContentProc, 1);
  if (message == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item.CtlType == ODT_HEADER) {
      wchar_t text[1024] = {};
      HDITEMW heading{};
      heading.mask = HDI_TEXT;
      heading.pszText = text;
      heading.cchTextMax = 1024;
      ::SendMessageW(item.hwndItem, HDM_GETITEMW, item.itemID, reinterpret_cast<LPARAM>(&heading));
      RECT rect = item.rcItem;
      ::FillRect(item.hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
      ::DrawEdge(item.hDC, &rect, BDR_RAISEDINNER, BF_RECT);
      rect.left += 2;
      ::SetBkMode(item.hDC, TRANSPARENT);
      ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
      ::DrawTextW(item.hDC, text, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      return TRUE;
    }
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

HFONT PixelFont(const wchar_t* family, int pitch) {
  // A Cyrillic face whatever the system's code page: the texts are shown through the
  // wide API.
  return ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, family);
}

// A PNG of the Qt viewer, compiled in as data, as an icon of the given size.
HICON Picture(HINSTANCE instance, int id, int size) {
  HRSRC resource = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = ::LoadResource(instance, resource);
  auto* bytes = static_cast<BYTE*>(::LockResource(loaded));
  if (bytes == nullptr) return nullptr;
  return ::CreateIconFromResourceEx(bytes, ::SizeofResource(instance, resource), TRUE, 0x00030000,
                                    size, size, LR_DEFAULTCOLOR);
}

// The dropped calendar marks the weekends of the months it shows.
void MarkWeekends(HWND calendar) {
  if (calendar == nullptr) return;
  ::SetWindowLongW(calendar, GWL_STYLE, ::GetWindowLongW(calendar, GWL_STYLE) | MCS_DAYSTATE);
  SYSTEMTIME range[2] = {};
  const int count = static_cast<int>(
      ::SendMessageW(calendar, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
  if (count <= 0 || count > 12) return;
  MONTHDAYSTATE states[12] = {};
  FillWeekends(range[0], count, states);
  ::SendMessageW(calendar, MCM_SETDAYSTATE, count, reinterpret_cast<LPARAM>(states));
  ::InvalidateRect(calendar, nullptr, TRUE);
}

void SubclassDateField(HWND field) {
  ::SetWindowSubclass(field, DateFieldProc, 1, 0);
}

void SubclassGridHeading(HWND list) {
  ::SetWindowSubclass(list, ContentProc, 1, 0);
}

int RowMark(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return static_cast<int>(item.lParam);
}

void SetRowMark(HWND list, int row, int mark) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = mark;
  ::SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void DrawFlatButton(const DRAWITEMSTRUCT& item, HICON picture) {
  // A flat button: its picture, and an edge only while the mouse presses it.
  RECT rect = item.rcItem;
  ::FillRect(item.hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  if (pressed) ::DrawEdge(item.hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
  const int offset = pressed ? 1 : 0;
  ::DrawIconEx(item.hDC, (rect.right - rect.left - 16) / 2 + offset,
               (rect.bottom - rect.top - 16) / 2 + offset, picture, 16, 16, 0, nullptr, DI_NORMAL);
}

LRESULT DrawGridCell(HWND list, NMLVCUSTOMDRAW& draw) {
  // Cells drawn as the designed grid draws them: a narrow margin, the time column in the
  // colours of a fixed column, and of a selected row only the programme cell marked.
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  const int column = draw.iSubItem;
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  if (column == 0) {
    cell.right = cell.left + static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  }
  const bool selected =
      (::SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const int background = column == 0 ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int foreground = column == 0 ? COLOR_BTNTEXT
                         : selected  ? COLOR_HIGHLIGHTTEXT
                                     : COLOR_WINDOWTEXT;
  RECT inside = cell;
  --inside.right;  // the grid lines stay
  --inside.bottom;
  ::FillRect(draw.nmcd.hdc, &inside, ::GetSysColorBrush(background));
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 1024;
  ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  inside.left += 2;
  const auto mark = static_cast<core::TMarkKind>(RowMark(list, row));
  if (column == 1 && mark != core::TMarkKind::None) {
    // A dot for the programme's own reminder, a ring for a series match.
    const int middle = (inside.top + inside.bottom) / 2;
    const RECT dot{inside.left, middle - 3, inside.left + 7, middle + 4};
    HBRUSH brush = mark == core::TMarkKind::Reminder ? ::GetSysColorBrush(foreground)
                                                     : ::GetSysColorBrush(background);
    HGDIOBJ oldBrush = ::SelectObject(draw.nmcd.hdc, brush);
    HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(foreground));
    HGDIOBJ oldPen = ::SelectObject(draw.nmcd.hdc, pen);
    ::Ellipse(draw.nmcd.hdc, dot.left, dot.top, dot.right, dot.bottom);
    ::SelectObject(draw.nmcd.hdc, oldPen);
    ::SelectObject(draw.nmcd.hdc, oldBrush);
    ::DeleteObject(pen);
    inside.left += 10;
  }
  ::SetBkMode(draw.nmcd.hdc, TRANSPARENT);
  ::SetTextColor(draw.nmcd.hdc, ::GetSysColor(foreground));
  ::DrawTextW(draw.nmcd.hdc, text, -1, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  return CDRF_SKIPDEFAULT;
}

}  // namespace orvex::viewer::win32
