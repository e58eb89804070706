#include "viewer/ui/informer_panel.h"

#include <QPaintEvent>
#include <QPainter>

namespace orvex::viewer {

TInformerPanel::TInformerPanel(QWidget* parent) : QWidget(parent) {
  // Opaque, so that a scroll moves its pixels and leaves only the new column to draw.
  setAutoFillBackground(true);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kStepInterval);
  connect(&timer_, &QTimer::timeout, this, &TInformerPanel::Step);
}

void TInformerPanel::SetActive(bool active) {
  active_ = active;
  offset_ = 0;
  lineWidth_ = -1;
  if (active_) {
    timer_.start();
  } else {
    timer_.stop();
  }
  update();
}

QRect TInformerPanel::TextArea() const {
  return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int TInformerPanel::LineWidth() const {
  // Measured once a pass: the lines are given before the activation.
  if (lineWidth_ >= 0 && active_) return lineWidth_;
  const int width = lines_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(lines_.first());
  if (active_) lineWidth_ = width;
  return width;
}

int TInformerPanel::PassLength() const {
  return LineWidth() + TextArea().width();
}

int TInformerPanel::LineX() const {
  return TextArea().left() + TextArea().width() - offset_;
}

void TInformerPanel::Step() {
  if (!active_) return;
  ++offset_;
  if (offset_ >= PassLength()) {
    SetActive(false);
    emit PassFinished();
    return;
  }
  const QRect area = TextArea();
  scroll(-1, 0, area);
  // Drawn at once: a queued repaint would let steps pile up into jumps.
  repaint(QRect(area.right(), area.top(), 1, area.height()));
}

void TInformerPanel::paintEvent(QPaintEvent* event) {
  if (!active_ || lines_.isEmpty()) return;
  QPainter painter(this);
  const QRect area = TextArea();
  painter.setClipRect(area & event->rect());
  if (laidOut_.text() != lines_.first()) {
    laidOut_.setText(lines_.first());
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.prepare(QTransform(), font());
  }
  // Centred in the text area's height, as a single line of the font is.
  const QFontMetrics metrics = fontMetrics();
  const int top = area.top() + (area.height() - metrics.height()) / 2;
  painter.drawStaticText(LineX(), top, laidOut_);
}

}  // namespace orvex::viewer
