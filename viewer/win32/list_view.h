// The report list views of the search and "now and next" windows: columns, rows of 1251
// texts, the chosen row.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvex::viewer::win32 {

struct TListColumn {
  const std::string* Heading;  // 1251
  int Width;                   // dialog units, as the window's template measures
};

// Report style with whole-row selection; the columns' widths scaled from dialog units.
void SetUpList(HWND dialog, HWND list, const std::vector<TListColumn>& columns);
// Replaces the rows; each row's item data is its index in `rows`.
void FillList(HWND list, const std::vector<std::vector<std::string>>& rows);
// The selected row, -1 when none.
int SelectedRow(HWND list);

}  // namespace orvex::viewer::win32
