#include "viewer/ui/start_read_ahead.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include "common/testing/testutil.h"
#include "viewer/ui/tmain.h"
#include "viewer/ui/ui_test_support.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

namespace {

ino_t Inode(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class TStartReadAheadTest : public test::TRuntimeDirTest {
  Q_OBJECT

 private slots:

  // The window's pictures come from the read-ahead while it lives, pixel for pixel what
  // decoding them then gives.
  void PicturesAreTakenFromIt() {
    const QStringList pictures = TMain::StartPictures();
    TStartReadAhead ahead(pictures, {});
    for (const QString& picture : pictures) {
      const QImage taken = PictureImage(picture);
      QVERIFY2(!taken.isNull(), qPrintable(picture));
      QCOMPARE(taken.cacheKey(), ahead.Picture(picture).cacheKey());
      QCOMPARE(taken, DecodedPicture(picture));
    }
    QVERIFY(ahead.Picture(QStringLiteral(":/orvexv/nothing.png")).isNull());
  }

  // The socket opened for the folder the start was to run in is the one it serves; one
  // opened for another folder (the per-user start went elsewhere) is dropped, its socket
  // file with it, and the right one opened then.
  void TheSocketIsTakenOnlyForItsFolder_data() {
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("the folder it was opened for") << true;
    QTest::newRow("another folder") << false;
  }
  void TheSocketIsTakenOnlyForItsFolder() {
    QFETCH(bool, sameFolder);
    test::TFixture here("here");
    const QByteArray folder = QFile::encodeName(QDir::current().canonicalPath());
    const QByteArray path = InstanceSocketPath(folder);
    const QByteArray elsewhere = InstanceSocketPath(folder + "/elsewhere");
    TStartReadAhead ahead({}, TStartReadAhead::StartFolder(1, nullptr));
    const QByteArray wanted = sameFolder ? path : elsewhere;
    TInstanceSocket socket = ahead.TakeSocket(wanted);
    QVERIFY(socket.Listening());
    QCOMPARE(socket.Path(), wanted);
    QVERIFY(Inode(wanted) != 0);
    QCOMPARE(QFile::exists(QFile::decodeName(path)), sameFolder);
    socket = TInstanceSocket();
    QVERIFY(!QFile::exists(QFile::decodeName(wanted)));
  }

  // The control file's load is handed out once, to the session of its settings file.
  void TheLoadGoesOnceToItsSettingsFile() {
    test::TFixture fixture("load");
    fixture.WriteChannels({QStringLiteral("CHANNEL + \"первый\" \"Первый\" \"\" +")});
    const std::string ini =
        QFile::encodeName(fixture.Path(QStringLiteral("orvexv.ini"))).toStdString();
    TStartReadAhead ahead({}, {}, ini);
    QVERIFY(!ahead.TakeControlLoad(ini + ".other").has_value());
    const std::optional<core::TControlLoadAhead> load = ahead.TakeControlLoad(ini);
    QVERIFY(load.has_value());
    QVERIFY(!load->Error.has_value());
    QCOMPARE(load->Control.ChannelList.size(), std::size_t{1});
    QVERIFY(!ahead.TakeControlLoad(ini).has_value());
  }

  // Asked for the per-user folder, the read-ahead works there only once it exists.
  void TheUserFolderIsTheStartFolderOnceItIsThere() {
    const testutil::ScratchDir config("config");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Str()));
    char program[] = "orvexv";
    char user[] = "--user-dir";
    char* argv[] = {program, user, nullptr};
    QVERIFY(TStartReadAhead::StartFolder(2, argv).isEmpty());
    QVERIFY(QDir().mkdir(QString::fromStdString(config / "orvex")));
    QCOMPARE(TStartReadAhead::StartFolder(2, argv),
             QFile::encodeName(QDir(QString::fromStdString(config / "orvex")).canonicalPath()));
    const test::TFixture plain("plain");
    QCOMPARE(TStartReadAhead::StartFolder(1, argv),
             QFile::encodeName(QDir::current().canonicalPath()));
    qunsetenv("XDG_CONFIG_HOME");
  }
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::TStartReadAheadTest)
#include "start_read_ahead_test.moc"
