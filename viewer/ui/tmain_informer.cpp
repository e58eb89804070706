// The main window's informer: the line of the next watched channel at each tick, or of
// the selected one while tiny mode holds it.
#include "viewer/ui/tmain.h"

namespace orvex::viewer {

void TMain::InformationerTimer(bool bySender) {
  if (Informer.Active() || !created_) return;
  const int channel = session_->InformerChannel(ChannelSelector.currentIndex(), bySender, IsTiny());
  if (channel < 0) return;
  Informer.Lines() = QStringList{Shown(session_->InformerLine(channel))};
  Informer.SetActive(true);
}

}  // namespace orvex::viewer
