// The windows that look across channels and days: the search (Ctrl+F, the tray menu) and
// "now and next" (the tray menu), each a list whose chosen line shows its day and channel
// in the main window.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <vector>

#include "viewer/core/reminder_session.h"

namespace orvex::viewer {

class TSearch : public QWidget {
  Q_OBJECT

 public:
  using TChoose = std::function<void(const core::TSearchRow&)>;
  TSearch(core::TReminderSession& reminders, TChoose choose);

  // Shown in front, the text field focused and its text selected.
  void Open();
  // The list for the field's text, again.
  void Find();
  const std::vector<core::TSearchRow>& Rows() const { return rows_; }

 private:
  QLabel Label;
  QLineEdit SearchText;
  QTreeWidget Found;
  core::TReminderSession& reminders_;
  TChoose choose_;
  std::vector<core::TSearchRow> rows_;
};

class TNowNext : public QWidget {
  Q_OBJECT

 public:
  using TChoose = std::function<void(const core::TNowNextRow&)>;
  TNowNext(core::TReminderSession& reminders, TChoose choose);

  void Open();
  // The lines as of now; the refresher calls it each minute while the window is shown.
  void Refresh();
  const std::vector<core::TNowNextRow>& Rows() const { return rows_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QTreeWidget Lines;
  QTimer Refresher;
  core::TReminderSession& reminders_;
  TChoose choose_;
  std::vector<core::TNowNextRow> rows_;
};

}  // namespace orvex::viewer
