// The main window's tray icon and its menu: the designed items, the watched channels'
// lines built at each pop-up, and the way back from the notification area.
#include "viewer/ui/tmain.h"

#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include "viewer/ui/tsettings.h"

namespace orvex::viewer {

void TMain::BuildTrayMenu() {
  menuDiv1.setSeparator(true);
  menuDiv3.setSeparator(true);
  menuDiv2.setSeparator(true);
  for (QAction* item :
       {&menuOrvex, &menuDiv1, &menuAbout, &menuSettings, &menuDiv3, &menuQuit, &menuDiv2}) {
    item->setData(0);
    TrayerMenu.addAction(item);
  }
  TrayerMenu.setDefaultAction(&menuOrvex);

  Trayer.setIcon(QIcon(QStringLiteral(":/orvexv/orvexv.png")));
  Trayer.setContextMenu(&TrayerMenu);
  Trayer.show();
}

bool TMain::TrayAvailable() const {
  return options_.TrayAvailable();
}

void TMain::MinimizeToTray() {
  // Without a notification area the taskbar entry is the only way back.
  if (TrayAvailable()) {
    hide();
  } else {
    showMinimized();
  }
}

void TMain::AppEventsMinimize() {
  if (TrayAvailable())
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hide();
    });
}

void TMain::menuOrvexClick() {
  RestoreWindow();
}

void TMain::menuAboutClick() {
  QMessageBox::information(isVisible() ? this : nullptr, QStringLiteral("Об авторе"),
                           QStringLiteral("Orvex viewer\nversion 2.03\n\n"
                                          "Телепрограмма из эхопочты: сетка дня, что идет сейчас,\n"
                                          "наблюдение за каналами."));
}

void TMain::menuSettingsClick() {
  RestoreWindow();
  TSettings dialog(*this);
  if (dialog.exec() == QDialog::Accepted) Guarded([&] { dialog.SaveSettings(); });
}

void TMain::menuQuitClick() {
  close();
}

void TMain::TrayerClick(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger) RestoreWindow();
  // A double click picks the default item, as the menu would.
  if (reason == QSystemTrayIcon::DoubleClick && menuOrvex.isEnabled()) menuOrvex.trigger();
}

void TMain::TrayerMenuPopup() {
  for (int i = 0; i < TrayerMenu.actions().size();) {
    QAction* item = TrayerMenu.actions().at(i);
    if (item->data().toInt() < 1) {
      ++i;
      continue;
    }
    std::erase_if(trayItems_, [item](const auto& owned) { return owned.get() == item; });
  }
  lastTrayItem_ = nullptr;
  for (const TTrayItem& built : model_->TrayItems()) {
    QAction* item = AddTrayItem(built.Tag);
    item->setSeparator(built.Separator);
    if (!built.Separator) item->setText(built.Caption);
    item->setEnabled(built.Enabled);
  }
}

QAction* TMain::AddTrayItem(int tag) {
  auto item = std::make_unique<QAction>();
  item->setData(tag);
  QAction* raw = item.get();
  connect(raw, &QAction::triggered, this, [this, raw] { TrayItemClick(raw); });
  TrayerMenu.addAction(raw);
  trayItems_.push_back(std::move(item));
  lastTrayItem_ = raw;
  return raw;
}

void TMain::TrayItemClick(QAction* item) {
  const int tag = item->data().toInt();
  if (tag == 0 || tag == kTrayTagSeparator) return;
  DateSelector.setDate(Today());
  ChannelSelector.setCurrentIndex(tag - 1);
  ChannelSelectorChange();
  SetTiny(false);
  RestoreWindow();
}

}  // namespace orvex::viewer
