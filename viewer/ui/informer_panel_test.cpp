#include "viewer/ui/informer_panel.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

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

// A copier that keeps what it is handed, as the window system keeps the picture.
struct TCopierLog {
  bool Refuse = false;
  int Loads = 0;
  QImage Picture;
  std::vector<int> Shown;  // the `from` of each step shown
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
  bool Show(const QWidget& /*widget*/, const QRect& /*area*/, int from) override {
    log_.Shown.push_back(from);
    return true;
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

  // The copied steps show the pass's picture at the panel's offset: what the panel paints
  // there, pixel for pixel; the panel itself paints nothing for them.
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
    const QRect area = panel.TextArea();
    for (int step = 1; step <= 150; ++step) {
      panel.Step();
      if (step % 50 != 0) continue;
      const QImage shown = log.Picture.copy(panel.Offset(), 0, area.width(), area.height());
      panel.removeEventFilter(&painted);  // the grab's own painting
      const QImage fresh = panel.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
      panel.installEventFilter(&painted);
      QCOMPARE(shown, fresh);
    }
    QCOMPARE(painted.Rects.size(), 0u);
    QCOMPARE(log.Loads, 1);
    QCOMPARE(log.Shown.size(), 150u);
    QCOMPARE(log.Shown.front(), 1);
    QCOMPARE(log.Shown.back(), 150);
    // The line's end has left the panel at the last step of the pass.
    QCOMPARE(log.Picture.width(), 2 * area.width() + panel.LineWidth());
    while (panel.Active()) panel.Step();
    QVERIFY(log.Picture.isNull());
    QCOMPARE(log.Shown.back(), panel.PassLength() - 1);
    panel.Lines() = QStringList{QStringLiteral("НТВ: 06:00 - Сегодня <утром> & днём")};
    panel.SetActive(true);
    panel.Step();
    QCOMPARE(log.Loads, 2);
    QCOMPARE(log.Picture.width(), 2 * area.width() + panel.LineWidth());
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
    QVERIFY(log.Shown.empty());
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
