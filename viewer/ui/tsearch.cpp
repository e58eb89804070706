/*
 * Fills two separate list windows from the reminder session: one with the rows found for a typed
 * text, one with channels and what they show now and next. Each window keeps the session's rows in
 * rows_ and adds one list line per row in the same order, so a line's index is also the index of
 * its row. Activating a line passes that row to the callback given at construction. The search
 * asks again at each change of the text and at each Open; the other window asks at Open and then
 * by a timer that hiding the window stops.
 */
#include "viewer/ui/tsearch.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "viewer/core/window_texts.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

namespace {

const core::TWindowTexts& Texts() {
  return core::WindowTexts();
}

// The column count follows from the captions. Uniform heights let Qt measure one row instead of
// all, which holds here because the lines are plain text.
void SetUpList(QTreeWidget& list, const QStringList& columns) {
  list.setColumnCount(static_cast<int>(columns.size()));
  list.setHeaderLabels(columns);
  list.setRootIsDecorated(false);
  list.setUniformRowHeights(true);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setAllColumnsShowFocus(true);
  list.header()->setStretchLastSection(true);
}

}  // namespace

// The session is kept by reference and must outlive the window. The child widgets are members, so
// they are destroyed before the QWidget base and Qt has none of them left to delete.
TSearch::TSearch(core::TReminderSession& reminders, TChoose choose)
    : QWidget(nullptr, Qt::Window),
      Label(Shown(Texts().SearchLabel), this),
      SearchText(this),
      Found(this),
      reminders_(reminders),
      choose_(std::move(choose)) {
  setObjectName(QStringLiteral("Search"));
  SearchText.setObjectName(QStringLiteral("SearchText"));
  Found.setObjectName(QStringLiteral("Found"));
  setWindowTitle(Shown(Texts().SearchCaption));
  resize(560, 360);
  SetUpList(Found, {Shown(Texts().SearchDateColumn), Shown(Texts().SearchTimeColumn),
                    Shown(Texts().SearchChannelColumn), Shown(Texts().SearchTitleColumn)});
  Found.setColumnWidth(0, 80);
  Found.setColumnWidth(1, 50);
  Found.setColumnWidth(2, 120);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&Label);
  layout->addWidget(&SearchText);
  layout->addWidget(&Found);
  Label.setBuddy(&SearchText);
  // textChanged also fires when code sets the text, so a setText refills the list as typing does.
  connect(&SearchText, &QLineEdit::textChanged, this, [this] { Find(); });
  // Enter in the field chooses the first line.
  connect(&SearchText, &QLineEdit::returnPressed, this, [this] {
    // With nothing found, Enter does nothing. The callback gets a reference into rows_, which
    // holds until the next Find replaces the rows.
    if (!rows_.empty()) choose_(rows_.front());
  });
  connect(&Found, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int index = Found.indexOfTopLevelItem(item);
    if (index >= 0 && index < static_cast<int>(rows_.size())) choose_(rows_[index]);
  });
}

void TSearch::Open() {
  show();
  raise();
  activateWindow();
  SearchText.setFocus();
  SearchText.selectAll();
  Find();  // the store may have new days since the last time
}

void TSearch::Find() {
  // rows_ and the list must be refilled together: the activation handler looks a row up by the
  // line's index alone.
  rows_ = reminders_.Search(Bytes(SearchText.text()));
  Found.clear();
  for (const core::TSearchRow& row : rows_) {
    Found.addTopLevelItem(new QTreeWidgetItem(QStringList{
        Shown(row.DateText), Shown(row.Time), Shown(row.ChannelTitle), Shown(row.Title)}));
  }
}

TNowNext::TNowNext(core::TReminderSession& reminders, TChoose choose)
    : QWidget(nullptr, Qt::Window),
      Lines(this),
      Refresher(this),
      reminders_(reminders),
      choose_(std::move(choose)) {
  setObjectName(QStringLiteral("NowNext"));
  Lines.setObjectName(QStringLiteral("Lines"));
  Refresher.setObjectName(QStringLiteral("Refresher"));
  setWindowTitle(Shown(Texts().NowNextCaption));
  resize(640, 360);
  SetUpList(Lines, {Shown(Texts().NowNextChannelColumn), Shown(Texts().NowNextNowColumn),
                    Shown(Texts().NowNextNextColumn)});
  Lines.setColumnWidth(0, 130);
  Lines.setColumnWidth(1, 250);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&Lines);
  // Only the interval is set here; Open starts the timer.
  Refresher.setInterval(core::kNowNextRefreshMs);
  connect(&Refresher, &QTimer::timeout, this, [this] { Refresh(); });
  connect(&Lines, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int index = Lines.indexOfTopLevelItem(item);
    if (index >= 0 && index < static_cast<int>(rows_.size())) choose_(rows_[index]);
  });
}

void TNowNext::Open() {
  // Filled before it is shown, so the window does not appear with old lines. Starting the timer
  // again in a later Open counts a full interval from that moment.
  Refresh();
  show();
  raise();
  activateWindow();
  Refresher.start();
}

void TNowNext::hideEvent(QHideEvent* event) {
  Refresher.stop();
  QWidget::hideEvent(event);
}

void TNowNext::Refresh() {
  const int current = Lines.indexOfTopLevelItem(Lines.currentItem());
  rows_ = reminders_.NowNext();
  Lines.clear();
  for (const core::TNowNextRow& row : rows_) {
    const QString now = row.HasNow ? Shown(row.NowTime + " " + row.NowTitle) : QString();
    const QString next = row.HasNext ? Shown(row.NextTime + " " + row.NextTitle) : QString();
    Lines.addTopLevelItem(new QTreeWidgetItem(QStringList{Shown(row.Channel->Title), now, next}));
  }
  // The line the user stood on stays chosen across the minute's refill.
  if (current >= 0 && current < Lines.topLevelItemCount())
    Lines.setCurrentItem(Lines.topLevelItem(current));
}

}  // namespace orvex::viewer
