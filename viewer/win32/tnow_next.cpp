/*
 * Lists each channel with its present and next programme and passes a chosen line to the main
 * window. Creation sets up the columns, fills the list once and starts a timer whose ticks fill it
 * again. Rows_ holds the data behind the list in the same order, so a line's index is enough to
 * find its row; the two must be replaced together, as Fill does.
 */
#include "viewer/win32/tnow_next.h"

#include <commctrl.h>

#include <string>

#include "viewer/core/window_texts.h"
#include "viewer/win32/list_view.h"
#include "viewer/win32/resource.h"
#include "viewer/win32/tmain.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

constexpr UINT_PTR kRefreshTimer = 1;

// A missing programme gives an empty cell, without the stray space that joining two empty texts
// would leave.
std::string Joined(bool has, const std::string& time, const std::string& title) {
  return has ? time + " " + title : std::string();
}

}  // namespace

TNowNext::TNowNext(TMain& main) : TToolWindow(main, IDD_NOW_NEXT) {}

void TNowNext::FormCreate() {
  const core::TWindowTexts& texts = core::WindowTexts();
  ::SetWindowTextW(Handle(), Wide(texts.NowNextCaption).c_str());
  SetUpList(Handle(), Item(IDC_NOW_NEXT_LIST),
            {{&texts.NowNextChannelColumn, 70},
             {&texts.NowNextNowColumn, 135},
             {&texts.NowNextNextColumn, 135}});
  // Filled here because the timer first fires only after a whole interval. The timer belongs to
  // the window and ends with it.
  Fill();
  ::SetTimer(Handle(), kRefreshTimer, core::kNowNextRefreshMs, nullptr);
}

INT_PTR TNowNext::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) ChooseRow();
      return TRUE;
    case WM_TIMER:
      // Rows are read afresh at each tick, so the list follows the clock even if nobody touches
      // it.
      if (wParam == kRefreshTimer) Fill();
      return TRUE;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.idFrom == IDC_NOW_NEXT_LIST && header.code == LVN_ITEMACTIVATE) ChooseRow();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void TNowNext::Fill() {
  HWND list = Item(IDC_NOW_NEXT_LIST);
  // Read before FillList replaces the lines, as the index is needed to restore the selection.
  const int selected = SelectedRow(list);
  Rows_ = Main_.Reminders().NowNext();
  std::vector<std::vector<std::string>> lines;
  lines.reserve(Rows_.size());
  for (const core::TNowNextRow& row : Rows_) {
    // A row may come without a channel; its line then has an empty first cell.
    lines.push_back({row.Channel != nullptr ? row.Channel->Title : std::string(),
                     Joined(row.HasNow, row.NowTime, row.NowTitle),
                     Joined(row.HasNext, row.NextTime, row.NextTitle)});
  }
  FillList(list, lines);
  // The same line stays selected across the minute's refill.
  if (selected >= 0 && selected < static_cast<int>(Rows_.size())) {
    // Skipped when the list has become too short: index 4 is not restored among 4 rows. The mask
    // names the bits that may change, here selection and focus.
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, selected, reinterpret_cast<LPARAM>(&state));
  }
}

void TNowNext::ChooseRow() {
  const int row = SelectedRow(Item(IDC_NOW_NEXT_LIST));
  if (row < 0 || row >= static_cast<int>(Rows_.size())) return;
  Main_.ChooseNowNextRow(Rows_[static_cast<std::size_t>(row)]);
}

}  // namespace orvex::viewer::win32
