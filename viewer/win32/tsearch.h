// The search window: a text, and the programmes of the coming days whose title holds it
// (date, time, channel, title) in time order; choosing one shows its day and channel in
// the main window.
#pragma once

#include <vector>

#include "viewer/core/now_next.h"
#include "viewer/win32/tool_window.h"

namespace orvex::viewer::win32 {

class TSearch final : public TToolWindow {
 public:
  explicit TSearch(TMain& main);
  ~TSearch() override { Close(); }

 private:
  void FormCreate() override;
  INT_PTR Message(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Typing waits a moment before the store is searched.
  void SearchTextChange();
  void Search();
  void ChooseRow();

  std::vector<core::TSearchRow> Rows_;
};

}  // namespace orvex::viewer::win32
