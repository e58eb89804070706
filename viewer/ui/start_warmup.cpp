#include "viewer/ui/start_warmup.h"

#include <QDBusConnection>
#include <QThreadPool>

#if ORVEX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

namespace orvex::viewer {

void WarmFontsUp() {
#if ORVEX_HAVE_FONTCONFIG
  // Loading the configuration and the font caches is most of the font database's first
  // use; FcInit may run on any thread, and a second caller takes the loaded result.
  std::thread([] { FcInit(); }).detach();
#endif
}

void WarmSessionBusUp() {
  // The first caller of sessionBus() connects while later ones wait for that connection.
  QThreadPool::globalInstance()->start([] { static_cast<void>(QDBusConnection::sessionBus()); });
}

}  // namespace orvex::viewer
