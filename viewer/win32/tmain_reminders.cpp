// The main window's reminders (the grid's marks, Insert and the context menu, the timer
// and the tray balloon), and the search and "now and next" windows it opens.
#include "viewer/win32/tmain.h"

#include <shellapi.h>

#include <algorithm>

#include "viewer/core/window_texts.h"
#include "viewer/win32/controls.h"
#include "viewer/win32/tmain_parts.h"
#include "viewer/win32/tnow_next.h"
#include "viewer/win32/tsearch.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

using namespace tmain;

namespace {

// The ids start at 1 because TrackPopupMenu with TPM_RETURNCMD answers 0 when the menu closes
// without a choice.
enum : UINT { kMenuRemind = 1, kMenuRemindSeries };

// The text cut to what the shell's fixed field holds.
template <std::size_t N>
void CopyField(wchar_t (&field)[N], const std::wstring& text) {
  // One place is held back for the terminator: 80 characters meant for a field of 64 are cut to
  // 63, and the zero goes to index 63. An empty text gives an empty field.
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = L'\0';
}

}  // namespace

void TMain::OpenSearch() {
  if (!Created_) return;
  // Built at the first request and then kept. Later calls reuse the object, whose Open either
  // creates its window again or brings the open one forward.
  if (!Search_) Search_ = std::make_unique<TSearch>(*this);
  Search_->Open();
}

void TMain::OpenNowNext() {
  if (!Created_) return;
  if (!NowNext_) NowNext_ = std::make_unique<TNowNext>(*this);
  NowNext_->Open();
}

void TMain::menuSearchClick() {
  OpenSearch();
}

void TMain::menuNowNextClick() {
  OpenNowNext();
}

void TMain::ChooseSearchRow(const core::TSearchRow& row) {
  Reminders_->ChooseSearchRow(*this, row);
}

void TMain::ChooseNowNextRow(const core::TNowNextRow& row) {
  Reminders_->ChooseNowNextRow(*this, row);
}

core::TDate TMain::GridDate() const {
  return SelectedDate();
}

int TMain::SelectedRow() const {
  // The search starts before the first item (-1) and also answers -1 when nothing is selected. The
  // result counts from 1, so list item 0 gives row 1 and 0 is left to mean no selection.
  const LRESULT item =
      ::SendMessageW(Content_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  return item < 0 ? 0 : static_cast<int>(item) + 1;
}

void TMain::SelectRow(int row) {
  SelectContentRow(row);
}

void TMain::ShowMarks(const std::vector<core::TMark>& marks) {
  const int rows = ContentRowCount() - 1;
  for (int row = 0; row < rows; ++row) {
    // Rows beyond the end of marks get None, so a short or empty vector also wipes the marks left
    // from an earlier call.
    const auto kind = static_cast<std::size_t>(row) < marks.size()
                          ? marks[static_cast<std::size_t>(row)].Kind
                          : core::TMarkKind::None;
    SetRowMark(Content_, row, static_cast<int>(kind));
  }
  ::InvalidateRect(Content_, nullptr, FALSE);
}

void TMain::Notify(const core::TNotification& notification) {
  // Stored before the tray check and replaced by each new notification, so a click is answered
  // with the latest one.
  Balloon_ = notification;
  if (!TrayShown_) return;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = Window_;
  icon.uID = kTrayIconId;
  // Only the balloon fields are flagged, so the shell leaves the icon and its callback message as
  // ShowTrayIcon set them.
  icon.uFlags = NIF_INFO;
  icon.dwInfoFlags = NIIF_INFO;
  icon.uTimeout = 10000;
  CopyField(icon.szInfoTitle, Wide(notification.Caption()));
  CopyField(icon.szInfo, Wide(notification.Title));
  ::Shell_NotifyIconW(NIM_MODIFY, &icon);
}

void TMain::BalloonClick() {
  if (!Balloon_ || !Created_) return;
  // The copy is taken and the member emptied before the call. A second click then finds nothing to
  // choose, and a notification stored during the call is not wiped afterwards.
  const core::TNotification chosen = *Balloon_;
  Balloon_.reset();
  Guarded([&] { Reminders_->ChooseNotification(*this, chosen); });
}

void TMain::ShowReminderError(const std::string& caption, const std::string& text) {
  Box(caption, text, MB_ICONERROR);
}

void TMain::ReminderTimer() {
  if (!Created_) return;
  Guarded([&] { Reminders_->Tick(*this); });
}

void TMain::WatchRemindersFile() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Stays zero when the attributes can't be read. A file that disappears therefore counts as one
  // change, and one that stays missing as none.
  FILETIME written{};
  if (::GetFileAttributesExW(WideFromAnsi(Reminders_->Path()).c_str(), GetFileExInfoStandard,
                             &data)) {
    written = data.ftLastWriteTime;
  }
  if (::CompareFileTime(&written, &RemindersWritten_) == 0) return;
  // Remembered before the session is told, so the same write time is not reported again at the
  // next check.
  RemindersWritten_ = written;
  Guarded([&] { Reminders_->FileChanged(*this); });
}

void TMain::ToggleReminder(bool series) {
  if (!Created_ || !::IsWindowEnabled(Content_)) return;
  // The value that stands if the call below leaves without assigning a result.
  core::TMarkResult result = core::TMarkResult::NotFound;
  Guarded([&] {
    result = series ? Reminders_->ToggleSeries(*this) : Reminders_->ToggleReminder(*this);
  });
  const std::string refused = core::TReminderSession::MarkResultText(result);
  if (!refused.empty()) Box(core::WindowTexts().ReminderErrorCaption, refused, MB_ICONINFORMATION);
}

void TMain::ContentContextMenu(LPARAM at) {
  if (SelectedRow() < 1) return;
  // The casts to short keep the sign, since screens left of or above the primary one have negative
  // coordinates: 0xFFF6 becomes -10, not 65526.
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  // WM_CONTEXTMENU carries -1 instead of a position when the menu is asked for with a key.
  if (at == static_cast<LPARAM>(-1)) {
    // From the keyboard: below the selected row.
    RECT row{};
    // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
    // rectangle with the answer in client coordinates.
    row.left = LVIR_BOUNDS;
    ::SendMessageW(Content_, LVM_GETITEMRECT, SelectedRow() - 1, reinterpret_cast<LPARAM>(&row));
    point = {row.left + 20, row.bottom};
    ::ClientToScreen(Content_, &point);
  }
  const core::TWindowTexts& texts = core::WindowTexts();
  // A mark has a single kind, so at most one of the two items below is checked.
  const core::TMark mark = Reminders_->SelectedMark(*this);
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenuW(menu, MF_STRING | (mark.Kind == core::TMarkKind::Reminder ? MF_CHECKED : 0),
                kMenuRemind, Wide(texts.MenuRemind).c_str());
  ::AppendMenuW(menu, MF_STRING | (mark.Kind == core::TMarkKind::Series ? MF_CHECKED : 0),
                kMenuRemindSeries, Wide(texts.MenuRemindSeries).c_str());
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, Window_, nullptr));
  ::DestroyMenu(menu);
  if (chosen == kMenuRemind) ToggleReminder(false);
  if (chosen == kMenuRemindSeries) ToggleReminder(true);
}

}  // namespace orvex::viewer::win32
