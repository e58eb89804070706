// The main window's grid, channel selector and date selector.
#include "viewer/win32/tmain.h"

#include "viewer/win32/tmain_parts.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

using namespace tmain;

// The time column is fixed and the title column gets its width from the room in the list, so both
// are set together.
void TMain::SetColumnWidths() {
  ::SendMessageW(Content_, LVM_SETCOLUMNWIDTH, 0, core::kTimeColumnWidth);
  FitTitleColumn();
}

// Must run after the rows are filled in, since their number decides whether a scroll bar narrows
// the client area.
void TMain::FitTitleColumn() {
  // The client area lies inside the border and beside the vertical scroll bar, if any.
  const RECT outer = OuterRect(Content_);
  RECT room{};
  ::GetClientRect(Content_, &room);
  const int width =
      core::TViewerSession::TitleColumnWidth(outer.right - outer.left, room.right - room.left);
  ::SendMessageW(Content_, LVM_SETCOLUMNWIDTH, 1, width);
  // Back to the time column, should the list have scrolled sideways meanwhile.
  ::SendMessageW(Content_, LVM_SCROLL, static_cast<WPARAM>(-0x7FFF), 0);
}

// Refills the whole grid from the session. Without a chosen channel or a session it leaves the
// grid as it is. Redrawing is off during the refill, so the rows do not flicker in one by one.
void TMain::ShowDay() {
  const int channel = SelectedChannel();
  if (channel < 0 || !Session_) return;
  const core::TDayGrid grid = Session_->DayGrid(channel, SelectedDate());
  ::SendMessageW(Content_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(Content_, LVM_DELETEALLITEMS, 0, 0);
  const std::wstring headings[2] = {Wide(grid.TimeHeading), Wide(grid.TitleHeading)};
  HWND header = reinterpret_cast<HWND>(::SendMessageW(Content_, LVM_GETHEADER, 0, 0));
  for (int i = 0; i < 2; ++i) {
    HDITEMW heading{};
    heading.mask = HDI_TEXT | HDI_FORMAT;
    // The format is replaced as a whole, so the owner-draw flag has to be given again with the
    // text.
    heading.fmt = HDF_OWNERDRAW | HDF_LEFT;
    heading.pszText = const_cast<wchar_t*>(headings[i].c_str());
    ::SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&heading));
  }
  for (std::size_t row = 0; row < grid.Rows.size(); ++row) {
    const std::wstring time = Wide(grid.Rows[row].Time);
    const std::wstring title = Wide(grid.Rows[row].Title);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(row);
    // The image list only sets the row height; no row shows a picture.
    item.iImage = I_IMAGENONE;
    item.pszText = const_cast<wchar_t*>(time.c_str());
    ::SendMessageW(Content_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.mask = LVIF_TEXT;
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(title.c_str());
    ::SendMessageW(Content_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  }
  ::SendMessageW(Content_, WM_SETREDRAW, TRUE, 0);
  FitTitleColumn();
  SelectContentRow(core::TViewerSession::RowToSelect(grid.SelectRow, ContentRowCount()));
  // Marks come last, as they belong to the rows just inserted.
  if (Reminders_) ShowMarks(Reminders_->Marks(channel, SelectedDate()));
  ::InvalidateRect(Content_, nullptr, TRUE);
}

// The heading counts as row 0, so an empty list gives 1.
int TMain::ContentRowCount() const {
  return static_cast<int>(::SendMessageW(Content_, LVM_GETITEMCOUNT, 0, 0)) + 1;
}

// Row 1 is list item 0. With 10 programmes rows 1 to 10 are accepted, and row 10 selects item 9;
// in an empty grid every row is refused. The focus moves with the selection so that the arrow keys
// go on from there.
void TMain::SelectContentRow(int row) {
  if (row < 1 || row >= ContentRowCount()) return;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(Content_, LVM_SETITEMSTATE, row - 1, reinterpret_cast<LPARAM>(&state));
  ::SendMessageW(Content_, LVM_ENSUREVISIBLE, row - 1, FALSE);
}

int TMain::SelectedChannel() const {
  const LRESULT index = ::SendMessageW(ChannelSelector_, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the caller has to run ChannelSelectorChange itself when
// the grid should follow.
void TMain::SelectChannel(int index) {
  ::SendMessageW(ChannelSelector_, CB_SETCURSEL, index, 0);
}

// The fallback takes today from Session_, which must therefore exist; ShowDay tests for it first.
core::TDate TMain::SelectedDate() const {
  SYSTEMTIME date{};
  if (::SendMessageW(DateSelector_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) !=
      GDT_VALID) {
    return Session_->Now().Date;  // an empty or invalid date counts as today
  }
  return {date.wYear, date.wMonth, date.wDay};
}

void TMain::ShowDate(const core::TDate& date) {
  SYSTEMTIME day{};
  day.wYear = static_cast<WORD>(date.Year);
  day.wMonth = static_cast<WORD>(date.Month);
  day.wDay = static_cast<WORD>(date.Day);
  // SendMessageW returns only when the control has finished, so the flag covers any change notice
  // sent meanwhile.
  FillingDate_ = true;
  ::SendMessageW(DateSelector_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  FillingDate_ = false;
}

}  // namespace orvex::viewer::win32
