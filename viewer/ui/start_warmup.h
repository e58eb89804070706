// Work of the toolkit that the window's first frame waits for, started early on threads
// of its own so that it runs alongside the toolkit's own start-up instead of after it.
#pragma once

namespace orvex::viewer {

// Before the QApplication: the font configuration (read by the first text laid out).
void WarmFontsUp();
// After it: the connection to the session bus (made by the accessibility bridge at the
// first text set, and by the tray icon).
void WarmSessionBusUp();

}  // namespace orvex::viewer
