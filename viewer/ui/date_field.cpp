#include "viewer/ui/date_field.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <utility>

namespace orvex::viewer {

TDateField::TDateField(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  setContextMenuPolicy(Qt::NoContextMenu);
  // Nothing can be typed, so no caret, and no part of the date stands out as if it could.
  lineEdit()->setReadOnly(true);
  connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] {
    if (lineEdit()->hasSelectedText()) lineEdit()->deselect();
  });
}

void TDateField::keyPressEvent(QKeyEvent* event) {
  const bool popup = event->key() == Qt::Key_F4 ||
                     (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
  if (popup) {
    OpenCalendar();
    event->accept();
  } else if (event->key() == Qt::Key_Escape) {
    event->ignore();  // the window's own Escape
  } else {
    event->accept();
  }
}

void TDateField::wheelEvent(QWheelEvent* event) {
  event->accept();
}

void TDateField::SetCalendarLook(std::function<void(QCalendarWidget&)> look) {
  look_ = std::move(look);
  lookApplied_ = false;
}

void TDateField::mousePressEvent(QMouseEvent* event) {
  if (look_ && !lookApplied_) {
    lookApplied_ = true;
    if (QCalendarWidget* calendar = calendarWidget()) look_(*calendar);
  }
  QDateEdit::mousePressEvent(event);
  // The pop-up focuses its calendar only once, when it is built. Disabling the field (tiny
  // mode) disables the calendar too, which then gives the focus up for good: the keys would
  // reach the bare pop-up, which knows only Escape.
  QCalendarWidget* calendar = calendarWidget();
  if (calendar != nullptr && calendar->isVisible()) calendar->setFocus(Qt::PopupFocusReason);
}

void TDateField::OpenCalendar() {
  // The field opens its calendar only for a press on its arrow, at the right edge.
  const QPointF arrow(width() - 5, height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  mousePressEvent(&press);
}

}  // namespace orvex::viewer
