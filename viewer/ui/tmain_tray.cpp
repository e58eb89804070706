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

// The menu is built on first use, so the icon and the size calculation can both ask for it in
// either order. The window is its parent and deletes it.
QMenu& TMain::TrayerMenu() const {
  if (trayerMenu_ != nullptr) return *trayerMenu_;
  auto& self = const_cast<TMain&>(*this);  // made once, at the first look at it
  trayerMenu_ = new QMenu(&self);
  QMenu& menu = *trayerMenu_;
  menu.setObjectName(QStringLiteral("TrayerMenu"));
  for (QAction* item : {&self.menuDiv1, &self.menuDiv3, &self.menuDiv2}) item->setSeparator(true);
  for (QAction* item :
       {&self.menuOrvex, &self.menuDiv1, &self.menuSearch, &self.menuNowNext, &self.menuAbout,
        &self.menuSettings, &self.menuDiv3, &self.menuQuit, &self.menuDiv2}) {
    // This tag tells the designed entries from the lines built at each pop-up, which bring tags of
    // their own.
    item->setData(core::kTrayTagDesigned);
    menu.addAction(item);
  }
  menu.setDefaultAction(&self.menuOrvex);
  // A cut channel line shows its whole text as a hint.
  menu.setToolTipsVisible(true);
  // aboutToShow is emitted just before the menu appears, so lines rebuilt here are already current
  // when the user sees them.
  connect(&menu, &QMenu::aboutToShow, &self, [&self] { self.TrayerMenuPopup(); });
  return menu;
}

QSystemTrayIcon& TMain::Trayer() {
  if (trayer_ != nullptr) return *trayer_;
  trayer_ = new QSystemTrayIcon(this);
  trayer_->setObjectName(QStringLiteral("Trayer"));
  connect(trayer_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { TrayerClick(reason); });
  notifier_.SetTray(*trayer_);
  return *trayer_;
}

// The first paint and both ways of minimizing lead here; whichever comes first does the work, and
// the flag turns later calls into no-ops.
void TMain::ShowTrayIcon() {
  if (trayIconShown_) return;
  trayIconShown_ = true;
  QSystemTrayIcon& tray = Trayer();
  tray.setIcon(Picture(QStringLiteral(":/orvexv/orvexv.png")));
  tray.setContextMenu(&TrayerMenu());
  tray.show();
}

void TMain::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (trayIconAsked_) return;
  // Set before the timer fires, so a second paint in between doesn't queue another call. The zero
  // timer lets the running paint finish before the icon is made.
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
      // The hide waits for the event loop, and the window may have been restored by then, so its
      // state is checked again.
      if (isMinimized()) hide();
    });
}

void TMain::menuOrvexClick() {
  RestoreWindow();
}

void TMain::menuAboutClick() {
  const core::TWindowTexts& texts = core::WindowTexts();
  // While the window is hidden in the tray, the box opens without a parent instead of being tied
  // to an invisible one.
  QMessageBox::information(isVisible() ? this : nullptr, Shown(texts.AboutCaption),
                           Shown(texts.AboutText));
}

// The window comes back first so that the modal dialog has a visible parent. Any result but
// Accepted leaves the settings unsaved.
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

// Menus don't own actions passed to addAction, so emptying trayItems_ destroys them, and a
// destroyed QAction leaves its menu by itself. The designed items are in neither container and
// stay.
void TMain::ClearTrayItems() {
  // The submenus' own items go with them; every built item is in trayItems_.
  moreMenus_.clear();
  trayItems_.clear();
}

// Counts how many lines of menuOrvex's height fit at this depth. With 1000 pixels available,
// 20-pixel lines, 10 pixels of margins and 144 for the designed items (six lines, three 8-pixel
// separators), depth 0 gives (1000 - 154) / 20 = 42. A submenu has no designed items and gives 990
// / 20 = 49. The result is zero or negative when the used height exceeds the screen by a line or
// more.
int TMain::TrayMenuRoom(int depth) const {
  const QMenu& menu = TrayerMenu();
  const QScreen* screen = menu.screen();
  const int line = menu.actionGeometry(const_cast<QAction*>(&menuOrvex)).height();
  // A line that has no height yet would mean a division by zero, so the room then counts as
  // unlimited.
  if (screen == nullptr || line <= 0) return std::numeric_limits<int>::max();
  const QStyle& style = *menu.style();
  int used = 2 * (style.pixelMetric(QStyle::PM_MenuVMargin, nullptr, &menu) +
                  style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
  if (depth == 0) {
    for (const QAction* item : {&menuOrvex, &menuDiv1, &menuSearch, &menuNowNext, &menuAbout,
                                &menuSettings, &menuDiv3, &menuQuit, &menuDiv2})
      used += menu.actionGeometry(const_cast<QAction*>(item)).height();
  }
  return (screen->availableGeometry().height() - used) / line;
}

// Depth 0 is the tray menu and depth n is moreMenus_[n - 1]. Missing submenus are chained on the
// way down: depth 2 with none built adds one to the tray menu and a second to the first. A
// submenu's entry goes in at the current end of its parent, so a menu's own lines must be added
// before anything deeper if that entry is to stay last.
void TMain::AddTrayItem(const core::TTrayItem& built, int depth) {
  while (static_cast<int>(moreMenus_.size()) < depth) {
    QMenu& above = moreMenus_.empty() ? TrayerMenu() : *moreMenus_.back();
    auto more = std::make_unique<QMenu>(Shown(core::WindowTexts().MenuMore));
    more->setToolTipsVisible(true);
    more->menuAction()->setData(core::kTrayTagSeparator);
    // addMenu doesn't take ownership; moreMenus_ keeps the submenu alive until ClearTrayItems.
    above.addMenu(more.get());
    moreMenus_.push_back(std::move(more));
  }
  QMenu& menu = depth == 0 ? TrayerMenu() : *moreMenus_[static_cast<std::size_t>(depth) - 1];
  auto item = std::make_unique<QAction>();
  item->setData(built.Tag);
  item->setSeparator(built.Separator);
  if (!built.Separator) item->setText(Shown(built.Caption));
  if (!built.Hint.empty()) item->setToolTip(Shown(built.Hint));
  item->setEnabled(built.Enabled);
  QAction* raw = item.get();
  // The raw pointer can't outlive its action here, because the connection ends when the action is
  // destroyed.
  connect(raw, &QAction::triggered, this, [this, raw] { TrayItemClick(raw); });
  menu.addAction(raw);
  trayItems_.push_back(std::move(item));
}

void TMain::TrayItemClick(QAction* item) {
  session_->ChooseTrayItem(*this, item->data().toInt());
}

}  // namespace orvex::viewer
