/*
 * Fills report list views and reads their selection through window messages. SetUpList adds the
 * columns, after which FillList may replace the rows any number of times. The row index that
 * FillList stores in each item is what SelectedRow hands back, so callers can use it directly on
 * the rows they passed.
 */
#include "viewer/win32/list_view.h"

#include <commctrl.h>

#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

void SetUpList(HWND dialog, HWND list, const std::vector<TListColumn>& columns) {
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The width travels as the right edge of a rectangle starting at 0, so after mapping that edge
    // is the width in pixels.
    RECT units{0, 0, columns[i].Width, 0};
    ::MapDialogRect(dialog, &units);
    const std::wstring heading = Wide(*columns[i].Heading);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = units.right;
    column.pszText = const_cast<wchar_t*>(heading.c_str());
    ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

// Redrawing is off while the rows change, so the list does not repaint for each one; the final
// invalidation then shows them all.
void FillList(HWND list, const std::vector<std::vector<std::string>>& rows) {
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const std::wstring text = Wide(rows[row][column]);
      LVITEMW item{};
      item.iItem = static_cast<int>(row);
      item.iSubItem = static_cast<int>(column);
      item.pszText = const_cast<wchar_t*>(text.c_str());
      // Column 0 creates the item, so it has to come before the other columns, which only set text
      // on an existing item.
      if (column == 0) {
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.lParam = static_cast<LPARAM>(row);
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      } else {
        item.mask = LVIF_TEXT;
        ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      }
    }
  }
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

int SelectedRow(HWND list) {
  const LRESULT item =
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  // With nothing selected the message returns -1, and there is no item data to read.
  if (item < 0) return -1;
  LVITEMW data{};
  data.mask = LVIF_PARAM;
  data.iItem = static_cast<int>(item);
  ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return static_cast<int>(data.lParam);
}

}  // namespace orvex::viewer::win32
