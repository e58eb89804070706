// The scrolling line of the main window's top row: one pass of its line from the right
// edge to beyond the left edge, then idle until it is given the next line. A step moves
// the pixels already drawn and draws only the column that comes into view, from a line
// laid out once per pass. Where the window system can copy pixels on its side, the steps
// of a shown pass are instead the window system's copies from the pass's picture, drawn
// once, made on a clock of the copier's own: the program's event loop sleeps meanwhile.
#pragma once

#include <QImage>
#include <QStaticText>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace orvex::viewer {

// Shows parts of a picture in a widget's place on the screen, past the toolkit's own
// painting, by asking the window system to copy them from a copy of the picture it keeps.
class TScreenCopier {
 public:
  virtual ~TScreenCopier() = default;
  // Hands the picture over for the widget's window; false when it cannot be shown so.
  virtual bool Load(const QWidget& widget, const QImage& picture) = 0;
  // Shows the picture's columns from `from` on over `area` (widget coordinates) at once,
  // then one column further every `interval` up to `last`; `ended` is called, from any
  // thread, one interval after `last` was shown. False when it cannot run.
  virtual bool Run(const QWidget& widget, const QRect& area, int from, int last,
                   std::chrono::milliseconds interval, std::function<void()> ended) = 0;
  // The `from` shown last.
  virtual int Position() const = 0;
  // Ends the run at once; the `from` shown last.
  virtual int Stop() = 0;
  virtual void Unload() = 0;
};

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
  int Offset() const;
  // Left edge of the line in widget coordinates while scrolling.
  int LineX() const;
  // Pixels a whole pass takes: the line's width plus the text area's width.
  int PassLength() const;
  const QTimer& StepTimer() const { return timer_; }

  // Steps made by the copier while it can; painted otherwise.
  void SetScreenCopier(std::unique_ptr<TScreenCopier> copier);
  // The pass's picture: the text area's background with the line beyond its right edge,
  // the line, and the background again, so that the text area at offset o shows the
  // columns from o on, as the panel paints them.
  QImage PassPicture() const;

 signals:
  void PassFinished();

 protected:
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The line with its left edge at x in a painter clipped to the text area's height.
  void DrawLine(QPainter& painter, int x, int top) const;
  bool CopierReady();
  // The copier's steps end; the position it reached is the panel's.
  void StopRun();
  void RunEnded(int run);

  QStringList lines_;
  QTimer timer_;
  bool active_ = false;
  int offset_ = 0;
  mutable QStaticText laidOut_;  // the first line, laid out for painting
  mutable int lineWidth_ = -1;   // its width; -1 until measured
  std::unique_ptr<TScreenCopier> copier_;
  enum class TCopy { Untried, Loaded, Refused } copy_ = TCopy::Untried;  // for this pass
  bool running_ = false;  // the copier makes the steps, the timer is stopped
  int run_ = 0;           // the copier's runs, counted: a late end of an old one is ignored
};

}  // namespace orvex::viewer
