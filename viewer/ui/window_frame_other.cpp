/*
 * Without an early query, the platform's own frame margins serve.
 */
#include <QWindow>

#include "viewer/ui/window_frame.h"

namespace orvex::viewer {

void AskFrameAhead() {}

QMargins FrameBeforeShow(QWindow& window) {
  return window.frameMargins();
}

}  // namespace orvex::viewer
