// The scrolling line of the main window's top row: one pass of its line from the right
// edge to beyond the left edge, then idle until it is given the next line. A step moves
// the pixels already drawn and draws only the column that comes into view, from a line
// laid out once per pass.
#pragma once

#include <QStaticText>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace orvex::viewer {

class TInformerPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStepInterval = 31;  // ms per one-pixel step
  static constexpr int kMargin = 3;         // text area inset on every side

  explicit TInformerPanel(QWidget* parent = nullptr);

  QStringList& Lines() { return lines_; }
  const QStringList& Lines() const { return lines_; }

  bool Active() const { return active_; }
  // Activation starts a pass of the first line; deactivation stops it and clears the panel.
  void SetActive(bool active);

  // One pixel to the left; ends the pass once the line's end has left the text area.
  void Step();

  QRect TextArea() const;
  int LineWidth() const;  // of the first line
  // Pixels the line has moved since activation.
  int Offset() const { return offset_; }
  // Left edge of the line in widget coordinates while scrolling.
  int LineX() const;
  // Pixels a whole pass takes: the line's width plus the text area's width.
  int PassLength() const;
  const QTimer& StepTimer() const { return timer_; }

 signals:
  void PassFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList lines_;
  QTimer timer_;
  bool active_ = false;
  int offset_ = 0;
  QStaticText laidOut_;         // the first line, laid out for painting
  mutable int lineWidth_ = -1;  // its width; -1 until measured
};

}  // namespace orvex::viewer
