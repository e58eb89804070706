// The main window's date selector.
#pragma once

#include <QDateEdit>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace orvex::viewer {

// A date field whose date is chosen in its calendar only: typing, stepping and the wheel
// are refused, and the text shows neither a caret nor a selected part.
class TDateField : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateField(QWidget* parent);
  // Drops the calendar down, as F4 and Alt+Down do.
  void OpenCalendar();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace orvex::viewer
