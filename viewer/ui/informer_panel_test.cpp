#include "viewer/ui/informer_panel.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvex::viewer {

// The rectangles of the paint events a widget gets.
class TPaintRects : public QObject {
 public:
  std::vector<QRect> Rects;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) Rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return QObject::eventFilter(object, event);
  }
};

// A copier that keeps what it is handed, as the window system keeps the picture; the test
// moves its position as its clock would.
struct TCopierLog {
  bool Refuse = false;
  int Loads = 0;
  QImage Picture;
  std::vector<int> Runs;  // the `from` of each run
  int Last = -1;
  int Position = 0;
  int Stops = 0;
  std::function<void()> Ended;
};

class TLoggingCopier : public TScreenCopier {
 public:
  explicit TLoggingCopier(TCopierLog& log) : log_(log) {}
  bool Load(const QWidget& /*widget*/, const QImage& picture) override {
    ++log_.Loads;
    if (log_.Refuse) return false;
    log_.Picture = picture;
    return true;
  }
  bool Run(const QWidget& /*widget*/, const QRect& /*area*/, int from, int last,
           std::chrono::milliseconds interval, std::function<void()> ended) override {
    if (interval != std::chrono::milliseconds(31)) return false;
    log_.Runs.push_back(from);
    log_.Last = last;
    log_.Position = from;
    log_.Ended = std::move(ended);
    return true;
  }
  int Position() const override { return log_.Position; }
  int Stop() override {
    ++log_.Stops;
    return log_.Position;
  }
  void Unload() override { log_.Picture = QImage(); }

 private:
  TCopierLog& log_;
};

class InformerPanelTest : public QObject {
  Q_OBJECT

 private:
  // Dark pixels inside and outside the text area of a rendered panel.
  static std::pair<int, int> Ink(TInformerPanel& panel) {
    const QImage image = panel.grab().toImage();
    const QRect area = panel.TextArea();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) > 128) continue;
        (area.contains(x, y) ? inside : outside)++;
      }
    }
    return {inside, outside};
  }

  static void Prepare(TInformerPanel& panel) {
    panel.resize(190, 21);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    panel.Lines() = QStringList{QStringLiteral("Первый канал: 21:00 - Время")};
  }

 private slots:
  void StepsEvery31MsOnAPreciseTimer() {
    TInformerPanel panel;
    QCOMPARE(panel.StepTimer().interval(), 31);
    QCOMPARE(panel.StepTimer().timerType(), Qt::PreciseTimer);
    Prepare(panel);
    QVERIFY(!panel.StepTimer().isActive());
    panel.SetActive(true);
    QVERIFY(panel.StepTimer().isActive());
  }

  void OnePassMovesOnePixelAStepAndEndsByItself() {
    TInformerPanel panel;
    Prepare(panel);
    QSignalSpy finished(&panel, &TInformerPanel::PassFinished);
    const QRect area = panel.TextArea();
    QCOMPARE(area, QRect(3, 3, 184, 15));
    panel.SetActive(true);
    QCOMPARE(panel.LineX(), area.left() + area.width());
    const int pass = panel.LineWidth() + area.width();
    QVERIFY(panel.LineWidth() > 50);
    for (int step = 1; step < pass; ++step) {
      panel.Step();
      QCOMPARE(panel.LineX(), area.left() + area.width() - step);
      QVERIFY(panel.Active());
    }
    QCOMPARE(finished.count(), 0);
    panel.Step();  // the line's end passes the left edge
    QVERIFY(!panel.Active());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!panel.StepTimer().isActive());
    panel.Step();
    QCOMPARE(finished.count(), 1);
  }

  void DrawsOnlyInsideTheTextAreaAndNothingWhenIdle() {
    TInformerPanel panel;
    Prepare(panel);
    QCOMPARE(Ink(panel).first, 0);
    panel.SetActive(true);
    QCOMPARE(Ink(panel).first, 0);  // still beyond the right edge
    for (int i = 0; i < 100; ++i) panel.Step();
    const auto [inside, outside] = Ink(panel);
    QVERIFY(inside > 0);
    QCOMPARE(outside, 0);
    panel.SetActive(false);
    QCOMPARE(Ink(panel).first, 0);
  }

  void ANewActivationStartsAgainAtTheRightEdge() {
    TInformerPanel panel;
    Prepare(panel);
    panel.SetActive(true);
    for (int i = 0; i < 40; ++i) panel.Step();
    panel.SetActive(false);
    panel.Lines() = QStringList{QStringLiteral("НТВ: ничего")};
    panel.SetActive(true);
    QCOMPARE(panel.Offset(), 0);
    QCOMPARE(panel.LineX(), panel.TextArea().left() + panel.TextArea().width());
  }

  // On screen a step draws one column; what the screen then shows is the panel drawn anew.
  void AStepDrawsOnlyTheColumnThatComesIntoView() {
    TInformerPanel panel;
    Prepare(panel);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.SetActive(true);
    QCoreApplication::processEvents();
    TPaintRects painted;
    panel.installEventFilter(&painted);
    const QRect area = panel.TextArea();
    for (int i = 0; i < 120; ++i) panel.Step();
    QCOMPARE(painted.Rects.size(), 120u);
    for (const QRect& rect : painted.Rects) {
      QCOMPARE(rect, QRect(area.right(), area.top(), 1, area.height()));
    }
    const QImage shown =
        panel.screen()->grabWindow(panel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY(Ink(panel).first > 0);
    QCOMPARE(shown, fresh);
  }

  // A shown pass is the copier's from its first step on: it shows the pass's picture at
  // the panel's offset, which is what the panel paints there, pixel for pixel, and the
  // panel paints nothing meanwhile.
  void CopiedStepsShowWhatThePanelPaints() {
    TInformerPanel panel;
    Prepare(panel);
    TCopierLog log;
    panel.SetScreenCopier(std::make_unique<TLoggingCopier>(log));
    panel.SetActive(true);
    panel.Step();  // not shown: nothing to copy
    QCOMPARE(log.Loads, 0);
    panel.SetActive(false);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.SetActive(true);
    QCoreApplication::processEvents();
    TPaintRects painted;
    panel.installEventFilter(&painted);
    panel.Step();
    QCOMPARE(log.Loads, 1);
    QCOMPARE(log.Runs, std::vector<int>{1});
    QCOMPARE(log.Last, panel.PassLength() - 1);
    QVERIFY(!panel.StepTimer().isActive());
    const QRect area = panel.TextArea();
    QCOMPARE(log.Picture.size(), QSize(2 * area.width() + panel.LineWidth(), area.height()));
    for (const int position : {50, 100, 150}) {
      log.Position = position;
      QCOMPARE(panel.Offset(), position);
      const QImage shown = log.Picture.copy(position, 0, area.width(), area.height());
      panel.removeEventFilter(&painted);  // the grab's own painting
      const QImage fresh = panel.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
      panel.installEventFilter(&painted);
      QCOMPARE(shown, fresh);
    }
    QCOMPARE(painted.Rects.size(), 0u);

    // Hidden, the timer steps on from where the copier was; shown, the copier again.
    panel.hide();
    QCOMPARE(log.Stops, 1);
    QVERIFY(panel.StepTimer().isActive());
    QCOMPARE(panel.Offset(), 150);
    panel.Step();
    panel.show();
    panel.Step();
    QCOMPARE(log.Runs, (std::vector<int>{1, 152}));
    QCOMPARE(log.Loads, 1);

    // The copier's end ends the pass, in the panel's own thread.
    QSignalSpy finished(&panel, &TInformerPanel::PassFinished);
    log.Position = log.Last;
    const std::function<void()> ended = log.Ended;
    ended();
    QVERIFY(panel.Active());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!panel.Active());
    QVERIFY(log.Picture.isNull());
    // An end that comes late, after the next pass has begun, does not end that one.
    panel.Lines() = QStringList{QStringLiteral("НТВ: 06:00 - Сегодня <утром> & днём")};
    panel.SetActive(true);
    panel.Step();
    QCOMPARE(log.Loads, 2);
    ended();
    QCoreApplication::processEvents();
    QVERIFY(panel.Active());
    QCOMPARE(finished.count(), 1);
  }

  void ARefusedCopierLeavesTheStepsToThePanel() {
    TInformerPanel panel;
    Prepare(panel);
    TCopierLog log;
    log.Refuse = true;
    panel.SetScreenCopier(std::make_unique<TLoggingCopier>(log));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.SetActive(true);
    QCoreApplication::processEvents();
    TPaintRects painted;
    panel.installEventFilter(&painted);
    for (int i = 0; i < 30; ++i) panel.Step();
    QCOMPARE(log.Loads, 1);  // asked once a pass
    QVERIFY(log.Runs.empty());
    QCOMPARE(painted.Rects.size(), 30u);
  }

  void ScrollsByTheTimerAlone() {
    TInformerPanel panel;
    Prepare(panel);
    panel.resize(20, 21);
    panel.Lines() = QStringList{QStringLiteral("x")};
    QSignalSpy finished(&panel, &TInformerPanel::PassFinished);
    panel.SetActive(true);
    QVERIFY(finished.wait(30000));
    QVERIFY(!panel.Active());
  }
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::InformerPanelTest)
#include "informer_panel_test.moc"
