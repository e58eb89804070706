#include "viewer/ui/informer_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace orvex::viewer {

TInformerPanel::TInformerPanel(QWidget* parent) : QWidget(parent) {
  // Opaque, so that a scroll moves its pixels and leaves only the new column to draw.
  setAutoFillBackground(true);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kStepInterval);
  connect(&timer_, &QTimer::timeout, this, &TInformerPanel::Step);
}

void TInformerPanel::SetScreenCopier(std::unique_ptr<TScreenCopier> copier) {
  StopRun();
  if (copier_) copier_->Unload();
  copier_ = std::move(copier);
  copy_ = TCopy::Untried;
}

void TInformerPanel::SetActive(bool active) {
  StopRun();
  active_ = active;
  offset_ = 0;
  lineWidth_ = -1;
  if (copier_ && copy_ == TCopy::Loaded) copier_->Unload();
  copy_ = TCopy::Untried;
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

int TInformerPanel::Offset() const {
  return running_ ? copier_->Position() : offset_;
}

int TInformerPanel::LineX() const {
  return TextArea().left() + TextArea().width() - Offset();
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
  // On the copier's way nothing is drawn here: the toolkit's copy of the strip then lags
  // behind the screen, but any repaint of it draws the line where it is now.
  if (isVisible() && CopierReady()) {
    const int run = ++run_;
    const auto ended = [this, run] {
      QMetaObject::invokeMethod(
          this, [this, run] { RunEnded(run); }, Qt::QueuedConnection);
    };
    if (copier_->Run(*this, area, offset_, PassLength() - 1,
                     std::chrono::milliseconds(kStepInterval), ended)) {
      running_ = true;
      timer_.stop();
      return;
    }
  }
  scroll(-1, 0, area);
  // Drawn at once: a queued repaint would let steps pile up into jumps.
  repaint(QRect(area.right(), area.top(), 1, area.height()));
}

void TInformerPanel::StopRun() {
  if (!running_) return;
  offset_ = copier_->Stop();
  running_ = false;
}

void TInformerPanel::RunEnded(int run) {
  if (!running_ || run != run_) return;
  running_ = false;
  offset_ = PassLength();
  SetActive(false);
  emit PassFinished();
}

void TInformerPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Off the screen the timer steps again, as the pass goes on unseen; the next step
  // after the panel is shown again hands them back to the copier.
  if (!running_) return;
  StopRun();
  timer_.start();
}

bool TInformerPanel::CopierReady() {
  if (!copier_ || copy_ == TCopy::Refused) return false;
  if (copy_ == TCopy::Untried) {
    const QBrush background = palette().brush(backgroundRole());
    // The picture is drawn once, pixel for pixel: a pattern or a scaled screen would
    // not match what the panel paints.
    const bool plain = background.style() == Qt::SolidPattern && devicePixelRatioF() == 1.0;
    copy_ = plain && !lines_.isEmpty() && copier_->Load(*this, PassPicture()) ? TCopy::Loaded
                                                                              : TCopy::Refused;
  }
  return copy_ == TCopy::Loaded;
}

QImage TInformerPanel::PassPicture() const {
  const QRect area = TextArea();
  if (area.isEmpty() || lines_.isEmpty()) return {};
  QImage picture(2 * area.width() + LineWidth(), area.height(), QImage::Format_RGB32);
  picture.fill(palette().color(backgroundRole()));
  QPainter painter(&picture);
  painter.setPen(palette().color(foregroundRole()));
  painter.setFont(font());
  DrawLine(painter, area.width(), 0);
  return picture;
}

void TInformerPanel::DrawLine(QPainter& painter, int x, int top) const {
  if (laidOut_.text() != lines_.first()) {
    laidOut_.setText(lines_.first());
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.prepare(QTransform(), font());
  }
  // Centred in the text area's height, as a single line of the font is.
  const QFontMetrics metrics = fontMetrics();
  painter.drawStaticText(x, top + (TextArea().height() - metrics.height()) / 2, laidOut_);
}

void TInformerPanel::paintEvent(QPaintEvent* event) {
  if (!active_ || lines_.isEmpty()) return;
  QPainter painter(this);
  const QRect area = TextArea();
  painter.setClipRect(area & event->rect());
  DrawLine(painter, LineX(), area.top());
}

}  // namespace orvex::viewer
