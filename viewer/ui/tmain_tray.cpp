// The main window's tray icon and its menu: the designed items, the watched channels'
// lines built at each pop-up, and the way back from the notification area.
#include "viewer/ui/tmain.h"

#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "viewer/core/window_texts.h"
#include "viewer/ui/tsettings.h"

namespace orvex::viewer {

void TMain::BuildTrayMenu() {
  menuDiv1.setSeparator(true);
  menuDiv3.setSeparator(true);
  menuDiv2.setSeparator(true);
  for (QAction* item : {&menuOrvex, &menuDiv1, &menuSearch, &menuNowNext, &menuAbout, &menuSettings,
                        &menuDiv3, &menuQuit, &menuDiv2}) {
    item->setData(core::kTrayTagDesigned);
    TrayerMenu.addAction(item);
  }
  TrayerMenu.setDefaultAction(&menuOrvex);
  // A cut channel line shows its whole text as a hint.
  TrayerMenu.setToolTipsVisible(true);
}

void TMain::ShowTrayIcon() {
  if (trayIconShown_) return;
  trayIconShown_ = true;
  Trayer.setIcon(Picture(QStringLiteral(":/orvexv/orvexv.png")));
  Trayer.setContextMenu(&TrayerMenu);
  Trayer.show();
}

void TMain::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (trayIconAsked_) return;
  trayIconAsked_ = true;
  QTimer::singleShot(0, this, [this] { ShowTrayIcon(); });
}

bool TMain::TrayAvailable() const {
  return options_.TrayAvailable();
}

void TMain::MinimizeToTray() {
  ShowTrayIcon();
  // Without a notification area the taskbar entry is the only way back.
  if (TrayAvailable()) {
    hide();
  } else {
    showMinimized();
  }
}

void TMain::AppEventsMinimize() {
  ShowTrayIcon();
  if (TrayAvailable())
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hide();
    });
}

void TMain::menuOrvexClick() {
  RestoreWindow();
}

void TMain::menuAboutClick() {
  const core::TWindowTexts& texts = core::WindowTexts();
  QMessageBox::information(isVisible() ? this : nullptr, Shown(texts.AboutCaption),
                           Shown(texts.AboutText));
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
  session_->RebuildTrayMenu(*this);
}

void TMain::ClearTrayItems() {
  // The submenus' own items go with them; every built item is in trayItems_.
  moreMenus_.clear();
  trayItems_.clear();
}

int TMain::TrayMenuRoom(int depth) const {
  const QScreen* screen = TrayerMenu.screen();
  const int line = TrayerMenu.actionGeometry(const_cast<QAction*>(&menuOrvex)).height();
  if (screen == nullptr || line <= 0) return std::numeric_limits<int>::max();
  const QStyle& style = *TrayerMenu.style();
  int used = 2 * (style.pixelMetric(QStyle::PM_MenuVMargin, nullptr, &TrayerMenu) +
                  style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &TrayerMenu));
  if (depth == 0) {
    for (const QAction* item : {&menuOrvex, &menuDiv1, &menuSearch, &menuNowNext, &menuAbout,
                                &menuSettings, &menuDiv3, &menuQuit, &menuDiv2})
      used += TrayerMenu.actionGeometry(const_cast<QAction*>(item)).height();
  }
  return (screen->availableGeometry().height() - used) / line;
}

void TMain::AddTrayItem(const core::TTrayItem& built, int depth) {
  while (static_cast<int>(moreMenus_.size()) < depth) {
    QMenu& above = moreMenus_.empty() ? TrayerMenu : *moreMenus_.back();
    auto more = std::make_unique<QMenu>(Shown(core::WindowTexts().MenuMore));
    more->setToolTipsVisible(true);
    more->menuAction()->setData(core::kTrayTagSeparator);
    above.addMenu(more.get());
    moreMenus_.push_back(std::move(more));
  }
  QMenu& menu = depth == 0 ? TrayerMenu : *moreMenus_[static_cast<std::size_t>(depth) - 1];
  auto item = std::make_unique<QAction>();
  item->setData(built.Tag);
  item->setSeparator(built.Separator);
  if (!built.Separator) item->setText(Shown(built.Caption));
  if (!built.Hint.empty()) item->setToolTip(Shown(built.Hint));
  item->setEnabled(built.Enabled);
  QAction* raw = item.get();
  connect(raw, &QAction::triggered, this, [this, raw] { TrayItemClick(raw); });
  menu.addAction(raw);
  trayItems_.push_back(std::move(item));
}

void TMain::TrayItemClick(QAction* item) {
  session_->ChooseTrayItem(*this, item->data().toInt());
}

}  // namespace orvex::viewer
