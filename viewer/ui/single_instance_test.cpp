#include "viewer/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "common/testing/testutil.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

class TSingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    runtime_ = std::make_unique<testutil::ScratchDir>("runtime");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_->Str()));
  }
  void cleanup() { runtime_.reset(); }

  void ASecondStartRaisesTheFirstAndEnds() {
    TSingleInstance first;
    QVERIFY(!first.Another());
    QVERIFY(first.Listening());
    QVERIFY(TSingleInstance::SocketPath().startsWith(QString::fromStdString(runtime_->Str())));
    QSignalSpy raised(&first, &TSingleInstance::Raise);
    TSingleInstance second;
    QVERIFY(second.Another());
    QVERIFY(!second.Listening());
    QTRY_COMPARE(raised.count(), 1);
  }

  void AnotherFolderIsAnotherViewer() {
    TSingleInstance first;
    test::TFixture elsewhere("elsewhere");  // the current directory while it lives
    TSingleInstance second;
    QVERIFY(!second.Another());
    QVERIFY(second.Listening());
  }

  void ASocketLeftByADeadViewerIsTakenOver() {
    const QString path = TSingleInstance::SocketPath();
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    TSingleInstance start;
    QVERIFY(!start.Another());
    QVERIFY(start.Listening());
  }

 private:
  std::unique_ptr<testutil::ScratchDir> runtime_;
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::TSingleInstanceTest)
#include "single_instance_test.moc"
