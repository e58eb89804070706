#include "viewer/ui/informer_panel.h"

#include <QPainter>

namespace orvex::viewer {

TInformerPanel::TInformerPanel(QWidget* parent) : QWidget(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kStepInterval);
  connect(&timer_, &QTimer::timeout, this, &TInformerPanel::Step);
}

void TInformerPanel::SetActive(bool active) {
  active_ = active;
  offset_ = 0;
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
  return lines_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(lines_.first());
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
  // Drawn at once: a queued repaint would let steps pile up into jumps.
  repaint(TextArea());
}

void TInformerPanel::paintEvent(QPaintEvent*) {
  if (!active_ || lines_.isEmpty()) return;
  QPainter painter(this);
  const QRect area = TextArea();
  painter.setClipRect(area);
  const QRect line(LineX(), area.top(), LineWidth() + 1, area.height());
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines_.first());
}

}  // namespace orvex::viewer
