// The frame the window manager puts around a window, known before the window is shown.
#pragma once

#include <QMargins>

class QWindow;

namespace orvex::viewer {

// The frame of `window` (its native window created, its flags set, not yet shown): asked
// of the window manager where it can answer before the window is mapped, else what the
// platform reports. Null margins when neither knows.
QMargins FrameBeforeShow(QWindow& window);
// Sends what FrameBeforeShow will ask the server first, so that its answer is there by
// then; once the application object exists.
void AskFrameAhead();

}  // namespace orvex::viewer
