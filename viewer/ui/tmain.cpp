#include "viewer/ui/tmain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTextCharFormat>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "viewer/core/window_texts.h"
#include "viewer/ui/screen_copier.h"
#include "viewer/ui/start_read_ahead.h"
#include "viewer/ui/tsettings.h"
#include "viewer/ui/window_frame.h"

namespace orvex::viewer {

namespace {

// Any caption hint takes the frameless hint off again, so tiny mode carries none.
constexpr Qt::WindowFlags kNormalFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kTinyFlags = Qt::Window | Qt::FramelessWindowHint;

// The designed sizes were made for a narrow 8-point face; where it is missing a condensed
// one keeps the captions inside their boxes.
const TFontRequest& WindowFontRequest() {
  static const TFontRequest request{
      QStringLiteral("MS Sans Serif"),
      QFont::SansSerif,
      {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
       QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial")}};
  return request;
}

const TFontRequest& DateFontRequest() {
  static const TFontRequest request{QStringLiteral("Courier New"), QFont::TypeWriter, {}};
  return request;
}

const TFontRequest& GridFontRequest() {
  static const TFontRequest request{QStringLiteral("Courier"), QFont::TypeWriter, {}};
  return request;
}

void SubstituteFonts() {
  static const bool done = [] {
    QFont::insertSubstitutions(WindowFontRequest().Family, WindowFontRequest().Substitutes);
    return true;
  }();
  static_cast<void>(done);
}

// The grid's heading row. Its height is fixed and its sections are sized by the program,
// so its labels are measured in the heading's own font: the toolkit measures them in bold
// (for highlighted sections, which this grid never shows), a face the first frame would
// open only to throw the measure away.
class TGridHeader : public QHeaderView {
 public:
  explicit TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    if (model() != nullptr)
      option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option.fontMetrics = fontMetrics();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
  }
};

// Each designed family under the name the system has it by, so that the toolkit finds a
// face at once instead of querying the font configuration's fallbacks for it.
QFont PixelFont(const TFontRequest& request) {
  QFont font(FamilyFor(request));
  font.setStyleHint(request.Hint);
  font.setPixelSize(11);
  return font;
}

void Hint(QWidget& widget, const std::string& text) {
  widget.setToolTip(Shown(text));
  widget.setToolTipDuration(core::kHintDuration);
}

QRect Place(const core::TPlace& place) {
  return {place.Left, place.Top, place.Width, place.Height};
}

const core::TWindowTexts& Texts() {
  return core::WindowTexts();
}

}  // namespace

QStringList TMain::StartPictures() {
  return {QStringLiteral(":/orvexv/orvexv.png"), QStringLiteral(":/orvexv/switch.png"),
          QStringLiteral(":/orvexv/minimize.png"), QStringLiteral(":/orvexv/menu.png")};
}

std::vector<TFontRequest> TMain::DesignedFonts() {
  return {WindowFontRequest(), DateFontRequest(), GridFontRequest()};
}

TMain::TWindowFont::TWindowFont(QWidget& window) {
  SubstituteFonts();
  window.setFont(PixelFont(WindowFontRequest()));
}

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
      menuOrvex(Shown(Texts().MenuOrvex), this),
      menuDiv1(this),
      menuAbout(Shown(Texts().MenuAbout), this),
      menuSettings(Shown(Texts().MenuSettings), this),
      menuDiv3(this),
      menuQuit(Shown(Texts().MenuQuit), this),
      menuDiv2(this),
      Informationer(this),
      Startup(this),
      ContentMenu(this),
      menuRemind(this),
      menuRemindSeries(this),
      menuSearch(this),
      menuNowNext(this),
      Reminder(this),
      RemindersWatcher(this),
      options_(std::move(options)) {
  if (!options_.Clock) options_.Clock = [] { return QDateTime::currentDateTime(); };
  if (!options_.TrayAvailable)
    options_.TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  BuildForm();
  BuildReminders();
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
      {&menuOrvex, "menuOrvex"},
      {&menuDiv1, "menuDiv1"},
      {&menuAbout, "menuAbout"},
      {&menuSettings, "menuSettings"},
      {&menuDiv3, "menuDiv3"},
      {&menuQuit, "menuQuit"},
      {&menuDiv2, "menuDiv2"},
      {&Informationer, "Informationer"},
      {&Startup, "Startup"}};
  for (const auto& [component, name] : components)
    component->setObjectName(QString::fromLatin1(name));
}

void TMain::BuildForm() {
  // Answered while the form is built, for the frame measured at start-up.
  AskFrameAhead();
  NameComponents();
  setWindowFlags(kNormalFlags);
  const core::TWindowTexts& texts = Texts();
  setWindowTitle(Shown(texts.MainCaption));
  setWindowIcon(Picture(QStringLiteral(":/orvexv/orvexv.png")));
  setFixedSize(core::kClientWidth, core::kDesignedClientHeight);
  move(core::kDesignedLeft, core::kDesignedTop);

  Bevel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Bevel.setGeometry(rect());
  Bevel.lower();

  DateSelector.setGeometry(Place(core::kDateSelectorPlace));
  DateSelector.setFont(PixelFont(DateFontRequest()));
  Hint(DateSelector, texts.DateHint);
  DateSelector.SetCalendarLook([](QCalendarWidget& calendar) {
    // The same month and weekday names as the grid's heading.
    calendar.setLocale(ViewerLocale());
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    calendar.setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar.setWeekdayTextFormat(Qt::Sunday, weekend);
  });

  WatchChannel.setGeometry(Place(core::kWatchChannelPlace));
  Hint(WatchChannel, texts.WatchHint);

  ChannelSelector.setGeometry(Place(core::kChannelSelectorPlace));
  ChannelSelector.setEditable(false);
  ChannelSelector.setItemDelegate(&channelItems_);
  Hint(ChannelSelector, texts.ChannelHint);

  Informer.setGeometry(Place(core::kInformerPlace));
  Informer.SetScreenCopier(MakeScreenCopier());
  Hint(Informer, texts.InformerHint);

  const auto flat = [](QToolButton& button, const char* picture, const std::string& hint,
                       const core::TPlace& place) {
    button.setAutoRaise(true);
    button.setIcon(Picture(QString::fromLatin1(picture)));
    button.setGeometry(Place(place));
    button.setFocusPolicy(Qt::NoFocus);
    Hint(button, hint);
  };
  flat(SwitchButton, ":/orvexv/switch.png", texts.SwitchHint, core::kSwitchButtonPlace);
  flat(MinimizeButton, ":/orvexv/minimize.png", texts.MinimizeHint, core::kMinimizeButtonPlace);
  flat(menuButton, ":/orvexv/menu.png", texts.MenuHint, core::kMenuButtonPlace);

  Content.setGeometry(Place(core::kContentPlace));
  Content.setHorizontalHeader(new TGridHeader(&Content));
  Content.setFont(PixelFont(GridFontRequest()));
  Content.setColumnCount(2);
  Content.verticalHeader()->hide();
  // The minimum first: the default is held at or above it, and the font's would be 19.
  Content.verticalHeader()->setMinimumSectionSize(16);
  Content.verticalHeader()->setDefaultSectionSize(core::kGridRowHeight);
  Content.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Content.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The time column never scrolls out of view: nothing to scroll sideways.
  Content.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Content.horizontalHeader()->setHighlightSections(false);
  Content.horizontalHeader()->setFixedHeight(17);
  Content.setEditTriggers(QAbstractItemView::NoEditTriggers);
  Content.setSelectionMode(QAbstractItemView::SingleSelection);
  Content.setSelectionBehavior(QAbstractItemView::SelectItems);
  Content.setWordWrap(false);
  Content.setShowGrid(true);
  // Tab and Shift+Tab go on to the next control, as in a list view; the arrows move in
  // the grid.
  Content.setTabKeyNavigation(false);

  setTabOrder(&DateSelector, &WatchChannel);
  setTabOrder(&WatchChannel, &ChannelSelector);
  setTabOrder(&ChannelSelector, &Content);

  Informationer.setInterval(core::kInformerInterval);
  Startup.setInterval(core::kStartupInterval);
}

void TMain::Connect() {
  connect(&DateSelector, &QDateEdit::dateChanged, this, [this] { DateSelectorChange(); });
  connect(&ChannelSelector, &QComboBox::activated, this, [this] { ChannelSelectorChange(); });
  connect(&WatchChannel, &QCheckBox::toggled, this, [this] { WatchChannelClick(); });
  connect(&SwitchButton, &QToolButton::clicked, this, [this] { SwitchButtonClick(); });
  connect(&MinimizeButton, &QToolButton::clicked, this, [this] { MinimizeButtonClick(); });
  connect(&menuButton, &QToolButton::clicked, this,
          [this] { TrayerMenu().popup(menuButton.mapToGlobal(QPoint(menuButton.width(), 0))); });
  connect(&menuOrvex, &QAction::triggered, this, [this] { menuOrvexClick(); });
  connect(&menuAbout, &QAction::triggered, this, [this] { menuAboutClick(); });
  connect(&menuSettings, &QAction::triggered, this, [this] { menuSettingsClick(); });
  connect(&menuQuit, &QAction::triggered, this, [this] { menuQuitClick(); });
  connect(&Informationer, &QTimer::timeout, this, [this] { InformationerTimer(true); });
  connect(&Startup, &QTimer::timeout, this, [this] { StartupTimer(); });
  connect(Content.verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { FitTitleColumn(); });
}

bool TMain::AskControlFile() {
  TSettings dialog(*this, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  bool stored = false;
  Guarded([&] {
    session_->Settings().WriteString(core::kGeneral, core::kControlFileKey, dialog.ControlFile());
    stored = true;
  });
  return stored;
}

bool TMain::FormCreate(bool askControlFile) {
  const QString ini = QDir::current().absoluteFilePath(QStringLiteral("orvexv.ini"));
  session_ = std::make_unique<core::TViewerSession>(
      QFile::encodeName(ini).toStdString(), [this] { return NowOf(options_.Clock()); },
      [this](const std::string& caption, const std::string& text) {
        ShowError(Shown(caption), Shown(text));
      },
      core::SystemLocale());
  // The per-user start runs in the settings folder, not where the control file lies.
  session_->SetTargetBesideControlFile(askControlFile);
  if (std::optional<core::TControlLoadAhead> load =
          ControlLoadReadAhead(session_->Settings().Path()))
    session_->SetLoadedAhead(std::move(*load));

  std::string error;
  bool read = session_->ReadControlFile(error);
  if (!read && !askControlFile) {
    QMessageBox::critical(nullptr, Shown(core::ErrorCaption()), Shown(error));
    return false;
  }
  while (!read) {
    if (!AskControlFile()) return false;
    read = session_->ReadControlFile(error);
    if (!read) QMessageBox::critical(nullptr, Shown(core::ErrorCaption()), Shown(error));
  }
  created_ = true;
  session_->StartWindow(*this);
  StartReminders();
  // Only the message loop after start-up may see the first tick.
  Startup.start();
  return true;
}

void TMain::FormDestroy() {
  Reminder.stop();
  Guarded([this] { session_->StoreWindowPosition(*this); });
  created_ = false;
}

void TMain::MeasureCaptionOffset() {
  winId();  // the frame is known only once the native window exists
  QWindow* window = windowHandle();
  if (window == nullptr) return;
  // A shown window has the frame as drawn; one not shown yet the frame it will get.
  normalFrame_ = isVisible() ? window->frameMargins() : FrameBeforeShow(*window);
}

bool TMain::IsTiny() const {
  return windowFlags().testFlag(Qt::FramelessWindowHint);
}

QPoint TMain::OuterPos() const {
  // A frameless window's frame is its client area; Qt may still hold the old frame.
  return IsTiny() ? geometry().topLeft() : pos();
}

void TMain::SetTiny(bool tiny) {
  session_->SetTiny(*this, tiny);
}

int TMain::CurrentCaptionOffset() {
  // Measured on the frame as shown, once, while the window still has its caption.
  if (!IsTiny() && !captionOffsetUsed_ && isVisible()) MeasureCaptionOffset();
  captionOffsetUsed_ = true;
  return CaptionOffset();
}

void TMain::HideWindow() {
  hide();
}

void TMain::SetFrame(bool tiny, int left, int top) {
  if (tiny) {
    // The tiny window is as wide as the normal one with its frame.
    const int outerWidth = core::kClientWidth + normalFrame_.left() + normalFrame_.right();
    setWindowFlags(kTinyFlags);
    setFixedSize(outerWidth, core::kTinyClientHeight);
    setGeometry(QRect(QPoint(left, top), size()));
    Bevel.setFrameShadow(QFrame::Raised);
  } else {
    setWindowFlags(kNormalFlags);
    setFixedSize(core::kClientWidth, core::kNormalClientHeight);
    move(left, top);
    Bevel.setFrameShadow(QFrame::Sunken);
  }
}

void TMain::EnableControls(bool dayControls, bool watch) {
  Content.setEnabled(dayControls);
  DateSelector.setEnabled(dayControls);
  WatchChannel.setEnabled(watch);
}

void TMain::ShowWindow() {
  show();
}

void TMain::ShowChannels(const std::vector<core::TChannel>& channels) {
  ChannelSelector.addItems(ChannelTitles(channels));
}

int TMain::SelectedChannel() const {
  return ChannelSelector.currentIndex();
}

void TMain::SelectChannel(int index) {
  ChannelSelector.setCurrentIndex(index);
}

void TMain::SetColumnWidths() {
  Content.setColumnWidth(0, core::kTimeColumnWidth);
  FitTitleColumn();
}

void TMain::FitTitleColumn() {
  const QScrollBar& bar = *Content.verticalScrollBar();
  // The room the vertical scroll bar leaves, known before the grid lays itself out again.
  const int scroller =
      bar.maximum() > bar.minimum()
          ? Content.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Content)
          : 0;
  const int room = Content.width() - 2 * Content.frameWidth() - scroller;
  Content.setColumnWidth(1, core::TViewerSession::TitleColumnWidth(Content.width(), room));
  Content.horizontalScrollBar()->setValue(0);
}

void TMain::ShowDate(const core::TDate& date) {
  const QSignalBlocker quiet(DateSelector);  // ChannelSelectorChange fills the grid next
  DateSelector.setDate(ShownDate(date));
}

void TMain::StartInformer() {
  Informationer.start();
}

int TMain::Left() const {
  return OuterPos().x();
}

int TMain::Top() const {
  return OuterPos().y();
}

// Placed before the native window exists, the position is the frame's, as stored; the
// frame is measured after, while the window still has its caption.
void TMain::MoveTo(int left, int top) {
  move(left, top);
  MeasureCaptionOffset();
}

void TMain::ShowInformer(bool shown) {
  Informer.setVisible(shown);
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
  // Ctrl+F anywhere in the window, as the form sees its keys first.
  if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
    menuSearchClick();
    return true;
  }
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
  if (!session_->SpaceTogglesWatch(IsTiny())) return;
  WatchChannel.setChecked(!WatchChannel.isChecked());
}

void TMain::ContentKeyDown(int key) {
  if (key == Qt::Key_Insert) ToggleMark(false);
  if (key == Qt::Key_Home) SelectContentRow(1);
  if (key == Qt::Key_End) SelectContentRow(ContentRowCount() - 1);
}

void TMain::DateSelectorChange() {
  ShowDay();
}

void TMain::ChannelSelectorChange() {
  ShowDay();
  const int channel = ChannelSelector.currentIndex();
  if (channel >= 0) WatchChannel.setChecked(session_->Channel(channel).Watched);
  if (IsTiny()) {
    Informer.SetActive(false);
    InformationerTimer(false);
  }
}

void TMain::WatchChannelClick() {
  const int channel = ChannelSelector.currentIndex();
  if (channel < 0 || !created_) return;
  Guarded([&] { session_->SetWatched(channel, WatchChannel.isChecked()); });
}

void TMain::SwitchButtonClick() {
  SetTiny(!IsTiny());
}

void TMain::MinimizeButtonClick() {
  MinimizeToTray();
}

void TMain::StartupTimer() {
  Startup.stop();
  if (created_) session_->StartupTick(*this);
}

void TMain::ShowDay() {
  const int channel = ChannelSelector.currentIndex();
  if (channel < 0 || !session_) return;
  const core::TDayGrid grid = session_->DayGrid(channel, DateOf(DateSelector.date()));
  Content.setUpdatesEnabled(false);
  Content.clearContents();
  Content.setHorizontalHeaderLabels({Shown(grid.TimeHeading), Shown(grid.TitleHeading)});
  Content.setRowCount(static_cast<int>(grid.Rows.size()));
  for (int row = 0; row < Content.rowCount(); ++row) {
    const core::TGridRow& shown = grid.Rows[static_cast<std::size_t>(row)];
    auto time = std::make_unique<QTableWidgetItem>(Shown(shown.Time));
    time->setFlags(Qt::ItemIsEnabled);
    time->setBackground(Content.palette().button());
    auto title = std::make_unique<QTableWidgetItem>(Shown(shown.Title));
    // The whole title, which the column may cut, on either cell of the row.
    time->setToolTip(title->text());
    title->setToolTip(title->text());
    title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Content.setItem(row, 0, time.release());
    Content.setItem(row, 1, title.release());
  }
  if (reminders_) ShowMarks(reminders_->Marks(channel, DateOf(DateSelector.date())));
  Content.setUpdatesEnabled(true);
  SelectContentRow(core::TViewerSession::RowToSelect(grid.SelectRow, ContentRowCount()));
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
  } catch (const core::TSettingsWriteError& error) {
    ShowError(Shown(Texts().MainCaption), WriteErrorText(error));
  }
}

}  // namespace orvex::viewer
