// The "now and next" window: every channel with what is on now and what comes next,
// filled again each minute; choosing a line shows that channel.
#pragma once

#include <vector>

#include "viewer/core/now_next.h"
#include "viewer/win32/tool_window.h"

namespace orvex::viewer::win32 {

class TNowNext final : public TToolWindow {
 public:
  explicit TNowNext(TMain& main);
  ~TNowNext() override { Close(); }

 private:
  void FormCreate() override;
  INT_PTR Message(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Fill();
  void ChooseRow();

  std::vector<core::TNowNextRow> Rows_;
};

}  // namespace orvex::viewer::win32
