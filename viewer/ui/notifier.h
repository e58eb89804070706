// The desktop's notifications of reminders: org.freedesktop.Notifications on the session
// bus, the tray icon's balloon where no such service runs. Choosing one (its default
// action, or a click on the balloon) hands it back.
#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <vector>

#include "viewer/core/reminder_schedule.h"

namespace orvex::viewer {

class TNotifier : public QObject {
  Q_OBJECT

 public:
  enum class TRoute { Bus, Balloon };

  explicit TNotifier(QObject* parent = nullptr) : QObject(parent) {}

  // The icon whose balloon stands in for the bus; made after the window, it comes later.
  void SetTray(QSystemTrayIcon& tray);

  void Show(const core::TNotification& notification);
  // Where the last notification went and how many have been sent.
  TRoute LastRoute() const { return lastRoute_; }
  int SentCount() const { return sent_; }

  std::function<void(const core::TNotification&)> OnChosen;

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void NotificationClosed(uint id, uint reason);

 private:
  bool BusServiceRuns() const;
  bool ShowOnBus(const core::TNotification& notification);

  QSystemTrayIcon* tray_ = nullptr;
  // The bus's ids of the notifications still up.
  std::map<uint, core::TNotification> shown_;
  core::TNotification balloon_;
  TRoute lastRoute_ = TRoute::Balloon;
  int sent_ = 0;
  bool listening_ = false;
};

}  // namespace orvex::viewer
