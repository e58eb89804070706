/*
 * Searches programme titles for the typed text and passes a chosen result to the main window. Each
 * change of the text restarts a short timer, and the search runs when it fires or at once on Enter
 * in the text box. Search puts its results in Rows_ and in the list in the same order, and
 * ChooseRow relies on that order to turn the selected line back into a row.
 */
#include "viewer/win32/tsearch.h"

#include <commctrl.h>

#include <string>

#include "viewer/core/window_texts.h"
#include "viewer/win32/list_view.h"
#include "viewer/win32/resource.h"
#include "viewer/win32/tmain.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

constexpr UINT_PTR kTypingTimer = 1;
// How long typing rests before the store is searched.
constexpr UINT kTypingPause = 300;

}  // namespace

TSearch::TSearch(TMain& main) : TToolWindow(main, IDD_SEARCH) {}

void TSearch::FormCreate() {
  const core::TWindowTexts& texts = core::WindowTexts();
  ::SetWindowTextW(Handle(), Wide(texts.SearchCaption).c_str());
  ::SendMessageW(Item(IDC_SEARCH_TEXT), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(Wide(texts.SearchLabel).c_str()));
  SetUpList(Handle(), Item(IDC_SEARCH_LIST),
            {{&texts.SearchDateColumn, 48},
             {&texts.SearchTimeColumn, 28},
             {&texts.SearchChannelColumn, 70},
             {&texts.SearchTitleColumn, 150}});
}

INT_PTR TSearch::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_SEARCH_TEXT && HIWORD(wParam) == EN_CHANGE) SearchTextChange();
      // Enter: the line in the list, or the search at once from the text box.
      if (LOWORD(wParam) == IDOK) {
        // Enter reaches the dialog as IDOK wherever the focus is, so the focus decides what it
        // means.
        if (::GetFocus() == Item(IDC_SEARCH_LIST)) {
          ChooseRow();
        } else {
          Search();
        }
      }
      return TRUE;
    case WM_TIMER:
      if (wParam == kTypingTimer) Search();
      return TRUE;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.idFrom == IDC_SEARCH_LIST && header.code == LVN_ITEMACTIVATE) ChooseRow();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Setting a timer with an id already in use restarts it. Changes at 0, 200 and 400 ms therefore
// give one search, at about 700 ms.
void TSearch::SearchTextChange() {
  ::SetTimer(Handle(), kTypingTimer, kTypingPause, nullptr);
}

// The timer would go on firing every 300 ms, so it is stopped first. This also drops a pending
// search when Enter has started this one.
void TSearch::Search() {
  ::KillTimer(Handle(), kTypingTimer);
  HWND box = Item(IDC_SEARCH_TEXT);
  // One place more than the length is needed for the terminator; the resize to the number of
  // characters copied then removes it. For "abc" the buffer has 4 places and the text ends with 3.
  std::wstring typed(static_cast<std::size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
  typed.resize(static_cast<std::size_t>(
      ::GetWindowTextW(box, typed.data(), static_cast<int>(typed.size()))));
  std::string text;
  ToCp1251(typed, text);
  // An earlier result is replaced even when nothing is found, which leaves the list empty.
  Rows_ = Main_.Reminders().Search(text);
  std::vector<std::vector<std::string>> lines;
  lines.reserve(Rows_.size());
  for (const core::TSearchRow& row : Rows_) {
    lines.push_back({row.DateText, row.Time, row.ChannelTitle, row.Title});
  }
  FillList(Item(IDC_SEARCH_LIST), lines);
}

void TSearch::ChooseRow() {
  const int row = SelectedRow(Item(IDC_SEARCH_LIST));
  // Without a selected line, for example in an empty list, nothing happens.
  if (row < 0 || row >= static_cast<int>(Rows_.size())) return;
  Main_.ChooseSearchRow(Rows_[static_cast<std::size_t>(row)]);
}

}  // namespace orvex::viewer::win32
