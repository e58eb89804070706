#include "viewer/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include "common/testing/testutil.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

class TSingleInstanceTest : public test::TRuntimeDirTest {
  Q_OBJECT

 private slots:
  void ASecondStartRaisesTheFirstAndEnds() {
    TSingleInstance first;
    QVERIFY(!first.Another());
    QVERIFY(first.Listening());
    QVERIFY(TSingleInstance::SocketPath().startsWith(QString::fromStdString(Runtime().Str())));
    QSignalSpy raised(&first, &TSingleInstance::Raise);
    TSingleInstance second;
    QVERIFY(second.Another());
    QVERIFY(!second.Listening());
    QTRY_COMPARE(raised.count(), 1);
    TSingleInstance third;
    QVERIFY(third.Another());
    QTRY_COMPARE(raised.count(), 2);
  }

  // A start may connect before it knows it will ask: only the word brings the first
  // forward, and a connection closed without it brings nothing.
  void OnlyTheAskRaisesTheFirst() {
    TSingleInstance first;
    QSignalSpy raised(&first, &TSingleInstance::Raise);
    const QByteArray path = QFile::encodeName(TSingleInstance::SocketPath());
    {
      TInstanceSocket dropped = TInstanceSocket::Open(path);
      QVERIFY(dropped.ToFirst());
    }
    TInstanceSocket held = TInstanceSocket::Open(path);
    QVERIFY(held.ToFirst());
    QTest::qWait(50);
    QCOMPARE(raised.count(), 0);
    TSingleInstance second(std::move(held));
    QVERIFY(second.Another());
    QTRY_COMPARE(raised.count(), 1);
    QTest::qWait(50);
    QCOMPARE(raised.count(), 1);
  }

  // The first ended between the connection and the ask: this start is the first now.
  void AFirstThatEndedBeforeTheAskLeavesTheStartFirst() {
    const QByteArray path = QFile::encodeName(TSingleInstance::SocketPath());
    TInstanceSocket held;
    {
      TSingleInstance first;
      held = TInstanceSocket::Open(path);
      QVERIFY(held.ToFirst());
    }
    TSingleInstance start(std::move(held));
    IsTheFirst(start);
  }

  void OnlyItsUserMayReachTheSocket() {
    TSingleInstance first;
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(TSingleInstance::SocketPath()).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(st.st_mode & 077, 0u);
  }

  void AnEndedViewerLeavesNoSocket() {
    const QString path = TSingleInstance::SocketPath();
    { TSingleInstance first; }
    QVERIFY(!QFile::exists(path));
    TSingleInstance next;
    QVERIFY(!next.Another());
    QVERIFY(next.Listening());
  }

  void AnotherFolderIsAnotherViewer() {
    TSingleInstance first;
    test::TFixture elsewhere("elsewhere");  // the current directory while it lives
    TSingleInstance second;
    QVERIFY(!second.Another());
    QVERIFY(second.Listening());
  }

  void ASocketLeftByADeadViewerIsTakenOver_data() {
    QTest::addColumn<bool>("socket");
    QTest::newRow("a socket nobody listens on") << true;
    QTest::newRow("a plain file") << false;
  }
  void ASocketLeftByADeadViewerIsTakenOver() {
    QFETCH(bool, socket);
    const QString path = TSingleInstance::SocketPath();
    if (socket) {
      QVERIFY(BoundSocket(path));
    } else {
      QFile stale(path);
      QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    TSingleInstance start;
    IsTheFirst(start);
  }

  // A socket owned by someone else is never asked to raise anything.
  void ASocketOfAnotherUserIsRefused() {
    if (::geteuid() != 0) QSKIP("giving a socket to another user needs root");
    TSingleInstance first;
    QSignalSpy raised(&first, &TSingleInstance::Raise);
    const QByteArray path = QFile::encodeName(TSingleInstance::SocketPath());
    QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    TSingleInstance second;
    QVERIFY(!second.Another());
    QTest::qWait(50);
    QCOMPARE(raised.count(), 0);
  }

 private:
  // A start that is the first viewer: it listens, and a second start raises it.
  static void IsTheFirst(TSingleInstance& start) {
    QVERIFY(!start.Another());
    QVERIFY(start.Listening());
    QSignalSpy raised(&start, &TSingleInstance::Raise);
    TSingleInstance second;
    QVERIFY(second.Another());
    QTRY_COMPARE(raised.count(), 1);
  }

  // What a viewer killed while it listened leaves: a bound socket with nobody behind it.
  static bool BoundSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
  }
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::TSingleInstanceTest)
#include "single_instance_test.moc"
