/*
 * Sends a reminder to the session bus's notification service and falls back to the tray balloon
 * when no service is found or the call fails. A notification taken by the bus is kept under the id
 * from the reply, which is how a later action signal finds it again; a balloon's click carries no
 * id, so just the latest balloon is remembered. Either way a click ends in OnChosen.
 */
#include "viewer/ui/notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

#include "viewer/core/window_texts.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// How long a notification may wait for the service's answer.
constexpr int kBusTimeoutMs = 5000;

}  // namespace

void TNotifier::SetTray(QSystemTrayIcon& tray) {
  tray_ = &tray;
  connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] {
    if (OnChosen && balloon_.Id != 0) OnChosen(balloon_);
  });
}

bool TNotifier::BusServiceRuns() const {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  if (bus.interface()->isServiceRegistered(kService)) return true;
  // A service the bus starts on the first call counts as running.
  const QDBusReply<QStringList> activatable =
      bus.interface()->call(QStringLiteral("ListActivatableNames"));
  return activatable.isValid() && activatable.value().contains(kService);
}

bool TNotifier::ShowOnBus(const core::TNotification& notification) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!listening_) {
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
    listening_ = true;
  }
  // Id 0 replaces no earlier notification, and -1 leaves the time on screen to the service. The
  // menu caption loses its '&', which marks a shortcut in a menu but would show as text here.
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The default action is what a click on the notification invokes.
  call << QStringLiteral("orvexv") << 0u << QStringLiteral("orvexv")
       << Shown(notification.Caption()) << Shown(notification.Title)
       << QStringList{QStringLiteral("default"), Shown(core::WindowTexts().MenuOrvex).remove('&')}
       << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("orvexv")}} << -1;
  // Blocks the caller for up to five seconds; an error or a timeout returns false, and Show then
  // uses the balloon.
  const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
  if (!reply.isValid()) return false;
  shown_[reply.value()] = notification;
  return true;
}

void TNotifier::Show(const core::TNotification& notification) {
  ++sent_;
  if (BusServiceRuns() && ShowOnBus(notification)) {
    lastRoute_ = TRoute::Bus;
    return;
  }
  lastRoute_ = TRoute::Balloon;
  balloon_ = notification;
  if (tray_ != nullptr)
    tray_->showMessage(Shown(notification.Caption()), Shown(notification.Title),
                       QSystemTrayIcon::Information);
}

void TNotifier::ActionInvoked(uint id, const QString& action) {
  // The signal may concern another program's notification: an unknown id is ignored.
  const auto it = shown_.find(id);
  if (it == shown_.end() || action != QStringLiteral("default")) return;
  // Copied out and erased before the callback runs: the erase ends the life of what `it` points
  // to, and OnChosen may change the map through a new Show.
  const core::TNotification chosen = it->second;
  shown_.erase(it);
  if (OnChosen) OnChosen(chosen);
}

void TNotifier::NotificationClosed(uint id, uint /*reason*/) {
  shown_.erase(id);
}

}  // namespace orvex::viewer
