// The main window's date selector.
#pragma once

#include <QDateEdit>

#include <functional>

class QCalendarWidget;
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
  // Applied to the calendar once, when it is first dropped down: built at start-up, the
  // calendar and its icons would cost the window's first frame a good part of its time.
  void SetCalendarLook(std::function<void(QCalendarWidget&)> look);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::function<void(QCalendarWidget&)> look_;
  bool lookApplied_ = false;
};

}  // namespace orvex::viewer
