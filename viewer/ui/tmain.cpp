#include "viewer/ui/tmain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextCharFormat>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "viewer/ui/window_frame.h"

namespace orvex::viewer {

namespace {

const QString kCaption = QStringLiteral("Orvex viewer");
constexpr int kHintDuration = 5000;
// Any caption hint takes the frameless hint off again, so tiny mode carries none.
constexpr Qt::WindowFlags kNormalFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kTinyFlags = Qt::Window | Qt::FramelessWindowHint;

// The designed sizes were made for a narrow 8-point face; where it is missing a condensed
// one keeps the captions inside their boxes.
void SubstituteFonts() {
  static const bool done = [] {
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
         QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial")});
    return true;
  }();
  static_cast<void>(done);
}

QFont PixelFont(const QString& family, QFont::StyleHint hint) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPixelSize(11);
  return font;
}

void Hint(QWidget& widget, const QString& text) {
  widget.setToolTip(text);
  widget.setToolTipDuration(kHintDuration);
}

}  // namespace

// The window's side of the start-up steps, which the core's session takes in order.
class TMain::TStartupSteps final : public core::TStartupWindow {
 public:
  explicit TStartupSteps(TMain& main) : main_(main) {}

  void ShowChannels(const std::vector<core::TChannel>&) override {
    main_.ChannelSelector.addItems(main_.Model().ChannelTitles());
  }
  void SelectChannel(int index) override { main_.ChannelSelector.setCurrentIndex(index); }
  void SetColumnWidths() override {
    main_.Content.setColumnWidth(0, 40);
    main_.Content.setColumnWidth(1, main_.Content.width() - 40 - 6);
  }
  void ShowDate(const core::TDate& date) override {
    const QSignalBlocker quiet(main_.DateSelector);  // ChannelSelectorChange fills the grid next
    main_.DateSelector.setDate(QDate(date.Year, date.Month, date.Day));
  }
  void ChannelSelectorChange() override { main_.ChannelSelectorChange(); }
  void StartInformer() override { main_.Informationer.start(); }
  int Left() const override { return main_.pos().x(); }
  int Top() const override { return main_.pos().y(); }
  // Placed before the native window exists, the position is the frame's, as stored; the
  // frame is measured after, while the window still has its caption.
  void MoveTo(int left, int top) override {
    main_.move(left, top);
    main_.MeasureCaptionOffset();
  }
  void ShowInformer(bool shown) override { main_.Informer.setVisible(shown); }
  void SetTiny(bool tiny) override { main_.SetTiny(tiny); }

 private:
  TMain& main_;
};

QSize TFixedItemHeight::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

TMain::TMain(TOptions options)
    : QWidget(nullptr),
      Bevel(this),
      DateSelector(this),
      WatchChannel(this),
      ChannelSelector(this),
      Informer(this),
      SwitchButton(this),
      MinimizeButton(this),
      menuButton(this),
      Content(this),
      TrayerMenu(this),
      menuOrvex(QStringLiteral("&Orvex"), this),
      menuDiv1(this),
      menuAbout(QStringLiteral("&Об авторе..."), this),
      menuSettings(QStringLiteral("&Настройки..."), this),
      menuDiv3(this),
      menuQuit(QStringLiteral("Закр&ыть..."), this),
      menuDiv2(this),
      Trayer(this),
      Informationer(this),
      Startup(this),
      options_(std::move(options)) {
  if (!options_.Clock) options_.Clock = [] { return QDateTime::currentDateTime(); };
  if (!options_.TrayAvailable)
    options_.TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  BuildForm();
  BuildTrayMenu();
  Connect();
  qApp->installEventFilter(this);
}

TMain::~TMain() {
  if (created_) FormDestroy();
}

// The tests find the components by these names.
void TMain::NameComponents() {
  const std::initializer_list<std::pair<QObject*, const char*>> components{
      {&Bevel, "Bevel"},
      {&DateSelector, "DateSelector"},
      {&WatchChannel, "WatchChannel"},
      {&ChannelSelector, "ChannelSelector"},
      {&Informer, "Informer"},
      {&SwitchButton, "SwitchButton"},
      {&MinimizeButton, "MinimizeButton"},
      {&menuButton, "menuButton"},
      {&Content, "Content"},
      {&TrayerMenu, "TrayerMenu"},
      {&menuOrvex, "menuOrvex"},
      {&menuDiv1, "menuDiv1"},
      {&menuAbout, "menuAbout"},
      {&menuSettings, "menuSettings"},
      {&menuDiv3, "menuDiv3"},
      {&menuQuit, "menuQuit"},
      {&menuDiv2, "menuDiv2"},
      {&Trayer, "Trayer"},
      {&Informationer, "Informationer"},
      {&Startup, "Startup"}};
  for (const auto& [component, name] : components)
    component->setObjectName(QString::fromLatin1(name));
}

void TMain::BuildForm() {
  NameComponents();
  SubstituteFonts();
  setWindowFlags(kNormalFlags);
  setWindowTitle(kCaption);
  setWindowIcon(QIcon(QStringLiteral(":/orvexv/orvexv.png")));
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif));
  setFixedSize(kClientWidth, kDesignedHeight);
  move(kDesignedLeft, kDesignedTop);

  Bevel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Bevel.setGeometry(rect());
  Bevel.lower();

  DateSelector.setGeometry(10, 10, 99, 21);
  DateSelector.setFont(PixelFont(QStringLiteral("Courier New"), QFont::TypeWriter));
  Hint(DateSelector, QStringLiteral("Выбор даты"));
  if (QCalendarWidget* calendar = DateSelector.calendarWidget()) {
    // The same month and weekday names as the grid's heading, whatever the system says.
    calendar->setLocale(ViewerLocale());
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
  }

  WatchChannel.setGeometry(113, 12, 15, 17);
  Hint(WatchChannel, QStringLiteral("Наблюдать за текущим каналом"));

  ChannelSelector.setGeometry(130, 10, 151, 21);
  ChannelSelector.setEditable(false);
  ChannelSelector.setItemDelegate(&channelItems_);
  Hint(ChannelSelector, QStringLiteral("Выберите канал"));

  Informer.setGeometry(280, 10, 190, 21);
  Hint(Informer, QStringLiteral("То, что сейчас идет на каналах..."));

  const auto flat = [](QToolButton& button, const char* picture, const QString& hint, QRect place) {
    button.setAutoRaise(true);
    button.setIcon(QIcon(QString::fromLatin1(picture)));
    button.setGeometry(place);
    button.setFocusPolicy(Qt::NoFocus);
    Hint(button, hint);
  };
  flat(SwitchButton, ":/orvexv/switch.png", QStringLiteral("Уменьшить/развернуть окно Orvexv"),
       QRect(470, 10, 41, 21));
  flat(MinimizeButton, ":/orvexv/minimize.png", QStringLiteral("Минимизировать Orvex"),
       QRect(510, 10, 41, 21));
  flat(menuButton, ":/orvexv/menu.png", QStringLiteral("Меню"), QRect(550, 10, 31, 21));

  Content.setGeometry(10, 40, 571, 301);
  Content.setFont(PixelFont(QStringLiteral("Courier"), QFont::TypeWriter));
  Content.setColumnCount(2);
  Content.verticalHeader()->hide();
  // The minimum first: the default is held at or above it, and the font's would be 19.
  Content.verticalHeader()->setMinimumSectionSize(16);
  Content.verticalHeader()->setDefaultSectionSize(16);
  Content.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Content.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Content.horizontalHeader()->setHighlightSections(false);
  Content.horizontalHeader()->setFixedHeight(17);
  Content.setEditTriggers(QAbstractItemView::NoEditTriggers);
  Content.setSelectionMode(QAbstractItemView::SingleSelection);
  Content.setSelectionBehavior(QAbstractItemView::SelectItems);
  Content.setWordWrap(false);
  Content.setShowGrid(true);

  setTabOrder(&DateSelector, &WatchChannel);
  setTabOrder(&WatchChannel, &ChannelSelector);
  setTabOrder(&ChannelSelector, &Content);

  Informationer.setInterval(1000);
  Startup.setInterval(1);
}

void TMain::Connect() {
  connect(&DateSelector, &QDateEdit::dateChanged, this, [this] { DateSelectorChange(); });
  connect(&ChannelSelector, &QComboBox::activated, this, [this] { ChannelSelectorChange(); });
  connect(&WatchChannel, &QCheckBox::toggled, this, [this] { WatchChannelClick(); });
  connect(&SwitchButton, &QToolButton::clicked, this, [this] { SwitchButtonClick(); });
  connect(&MinimizeButton, &QToolButton::clicked, this, [this] { MinimizeButtonClick(); });
  connect(&menuButton, &QToolButton::clicked, this,
          [this] { TrayerMenu.popup(menuButton.mapToGlobal(QPoint(menuButton.width(), 0))); });
  connect(&TrayerMenu, &QMenu::aboutToShow, this, [this] { TrayerMenuPopup(); });
  connect(&menuOrvex, &QAction::triggered, this, [this] { menuOrvexClick(); });
  connect(&menuAbout, &QAction::triggered, this, [this] { menuAboutClick(); });
  connect(&menuSettings, &QAction::triggered, this, [this] { menuSettingsClick(); });
  connect(&menuQuit, &QAction::triggered, this, [this] { menuQuitClick(); });
  connect(&Trayer, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { TrayerClick(reason); });
  connect(&Informationer, &QTimer::timeout, this, [this] { InformationerTimer(true); });
  connect(&Startup, &QTimer::timeout, this, [this] { StartupTimer(); });
}

bool TMain::FormCreate() {
  const QString ini = QDir::current().absoluteFilePath(QStringLiteral("orvexv.ini"));
  model_ = std::make_unique<TViewerModel>(
      QFile::encodeName(ini).toStdString(), options_.Clock,
      [this](const QString& caption, const QString& text) { ShowError(caption, text); });

  QString error;
  if (!model_->ReadControlFile(error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), error);
    return false;
  }
  created_ = true;
  TStartupSteps steps(*this);
  model_->StartWindow(steps);
  // Only the message loop after start-up may see the first tick.
  Startup.start();
  return true;
}

void TMain::FormDestroy() {
  Guarded([this] {
    const QPoint outer = OuterPos();
    model_->StorePosition(outer.y(), outer.x());
  });
  created_ = false;
}

void TMain::MeasureCaptionOffset() {
  winId();  // the frame is known only once the native window exists
  QWindow* window = windowHandle();
  if (window == nullptr) return;
  // A shown window has the frame as drawn; one not shown yet the frame it will get.
  normalFrame_ = isVisible() ? window->frameMargins() : FrameBeforeShow(*window);
}

QDate TMain::Today() const {
  return options_.Clock().date();
}

bool TMain::IsTiny() const {
  return windowFlags().testFlag(Qt::FramelessWindowHint);
}

QPoint TMain::OuterPos() const {
  // A frameless window's frame is its client area; Qt may still hold the old frame.
  return IsTiny() ? geometry().topLeft() : pos();
}

void TMain::SetTiny(bool tiny) {
  if (tiny == IsTiny()) return;
  if (tiny && !captionOffsetUsed_ && isVisible()) MeasureCaptionOffset();
  captionOffsetUsed_ = true;
  const QPoint outer = OuterPos();
  // The tiny window is as wide as the normal one with its frame.
  const int outerWidth = kClientWidth + normalFrame_.left() + normalFrame_.right();
  hide();
  const int channel = ChannelSelector.currentIndex();
  if (tiny) {
    setWindowFlags(kTinyFlags);
    setFixedSize(outerWidth, kTinyHeight);
    setGeometry(QRect(outer + QPoint(0, CaptionOffset()), size()));
    Bevel.setFrameShadow(QFrame::Raised);
    Informer.setVisible(true);
  } else {
    setWindowFlags(kNormalFlags);
    setFixedSize(kClientWidth, kNormalHeight);
    move(outer - QPoint(0, CaptionOffset()));
    Bevel.setFrameShadow(QFrame::Sunken);
    Informer.setVisible(model_->InformerShown());
  }
  Content.setEnabled(!tiny);
  DateSelector.setEnabled(!tiny);
  WatchChannel.setEnabled(model_->WatchChannelEnabled(tiny));
  ChannelSelector.setCurrentIndex(channel);
  show();
}

void TMain::RestoreWindow() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) AppEventsMinimize();
}

void TMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Bevel.setGeometry(rect());
}

void TMain::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !created_) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  FormKeyDown(key);
  if (watched == &ChannelSelector) {
    ChannelSelectorKeyDown(key);
    // The list's own Space would drop it down and swallow the next Space.
    return key == Qt::Key_Space;
  }
  if (watched == &Content) {
    ContentKeyDown(key);
    // The grid's own Home and End would move off the row just chosen.
    return key == Qt::Key_Home || key == Qt::Key_End;
  }
  return false;
}

void TMain::FormKeyDown(int key) {
  if (key == Qt::Key_Escape) MinimizeToTray();
}

void TMain::ChannelSelectorKeyDown(int key) {
  if (key != Qt::Key_Space) return;
  if (!model_->SpaceTogglesWatch(IsTiny())) return;
  WatchChannel.setChecked(!WatchChannel.isChecked());
}

void TMain::ContentKeyDown(int key) {
  if (key == Qt::Key_Home) SelectContentRow(1);
  if (key == Qt::Key_End) SelectContentRow(ContentRowCount() - 1);
}

void TMain::DateSelectorChange() {
  ShowDay();
}

void TMain::ChannelSelectorChange() {
  ShowDay();
  const int channel = ChannelSelector.currentIndex();
  if (channel >= 0) WatchChannel.setChecked(model_->Watched(channel));
  if (IsTiny()) {
    Informer.SetActive(false);
    InformationerTimer(false);
  }
}

void TMain::WatchChannelClick() {
  const int channel = ChannelSelector.currentIndex();
  if (channel < 0 || !created_) return;
  Guarded([&] { model_->SetWatched(channel, WatchChannel.isChecked()); });
}

void TMain::SwitchButtonClick() {
  SetTiny(!IsTiny());
}

void TMain::MinimizeButtonClick() {
  MinimizeToTray();
}

void TMain::StartupTimer() {
  if (created_ && model_->StartMinimized()) MinimizeToTray();
  Startup.stop();
}

void TMain::ShowDay() {
  const int channel = ChannelSelector.currentIndex();
  if (channel < 0 || !model_) return;
  const TDayGrid grid = model_->DayGrid(channel, DateSelector.date());
  Content.setUpdatesEnabled(false);
  Content.clearContents();
  Content.setHorizontalHeaderLabels({grid.TimeHeading, grid.TitleHeading});
  Content.setRowCount(static_cast<int>(grid.Times.size()));
  for (int row = 0; row < grid.Times.size(); ++row) {
    auto time = std::make_unique<QTableWidgetItem>(grid.Times.at(row));
    time->setFlags(Qt::ItemIsEnabled);
    time->setBackground(Content.palette().button());
    auto title = std::make_unique<QTableWidgetItem>(grid.Titles.value(row));
    title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Content.setItem(row, 0, time.release());
    Content.setItem(row, 1, title.release());
  }
  Content.setUpdatesEnabled(true);
  int row = grid.SelectRow;
  if (row < 1 || row >= ContentRowCount()) row = ContentRowCount() - 1;
  SelectContentRow(std::max(row, 1));
}

int TMain::ContentRowCount() const {
  return Content.rowCount() + 1;
}

int TMain::ContentSelectedRow() const {
  return Content.currentRow() + 1;
}

QString TMain::ContentCell(int column, int row) const {
  if (row == 0) {
    const QTableWidgetItem* head = Content.horizontalHeaderItem(column);
    return head != nullptr ? head->text() : QString();
  }
  const QTableWidgetItem* cell = Content.item(row - 1, column);
  return cell != nullptr ? cell->text() : QString();
}

void TMain::SelectContentRow(int row) {
  if (row < 1 || row >= ContentRowCount()) return;
  Content.setCurrentCell(row - 1, 1);
}

void TMain::ShowError(const QString& caption, const QString& text) {
  QMessageBox::critical(isVisible() ? this : nullptr, caption, text);
}

void TMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const TWriteError& error) {
    ShowError(kCaption, QString::fromUtf8(error.what()));
  }
}

}  // namespace orvex::viewer
