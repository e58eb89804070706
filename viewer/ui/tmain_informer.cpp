// The main window's informer: the line of the next watched channel at each tick, or of
// the selected one while tiny mode holds it.
#include "viewer/ui/tmain.h"

namespace orvex::viewer {

void TMain::InformationerTimer(bool bySender) {
  if (Informer.Active() || !created_) return;
  const int channel = model_->InformerChannel(ChannelSelector.currentIndex(), bySender, IsTiny());
  if (channel < 0) return;
  Informer.Lines() = QStringList{model_->InformerLine(channel)};
  Informer.SetActive(true);
}

int TMain::NextWatchedChannel() {
  return model_->NextWatchedChannel();
}

}  // namespace orvex::viewer
