// Work of the toolkit that the window's first frame waits for, started early on threads
// of its own so that it runs alongside the toolkit's own start-up instead of after it.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvex::viewer {

// A font family a window asks for, with its class and the families the window takes in
// its place, in order, where the system lacks it.
struct TFontRequest {
  QString Family;
  QFont::StyleHint Hint = QFont::AnyStyle;
  QStringList Substitutes;
};

// Before the QApplication: the font configuration (read by the first text laid out), then
// the families standing in for those of the requests that the system lacks.
void WarmFontsUp(const std::vector<TFontRequest>& requests);
// After it: the connection to the session bus (made by the accessibility bridge at the
// first text set, and by the tray icon).
void WarmSessionBusUp();

// The family to give the toolkit for a request: the requested one where the system has
// it, else the first substitute it has, else the family the font configuration matches for
// it. A family with both Type 1 and outline faces is named with an outline face's foundry
// ("Nimbus Mono PS [UKWN]"): the same design, opened faster. Asked for a family it is
// missing, the toolkit would query the configuration's whole fallback list at the first
// text laid out in it. Takes the warm-up's answer where it has one (waiting for it);
// without a font configuration library, the requested family.
QString FamilyFor(const TFontRequest& request);

}  // namespace orvex::viewer
