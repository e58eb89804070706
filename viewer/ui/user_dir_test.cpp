/*
 * Checks how the per-user folder is chosen, created and entered, working on real folders. Each
 * test runs between init(), which points HOME into a fresh scratch folder, and cleanup(), which
 * restores the process's directory and environment. The tests set XDG_CONFIG_HOME themselves,
 * since UserDir() and EnterUserDir() read it anew at each call.
 */
#include "viewer/ui/user_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

#include "common/testing/testutil.h"
#include "viewer/ui/ui_test_support.h"

namespace orvex::viewer {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QFile::Permissions Permissions(const QString& path) {
  // The user and owner bits say the same for the owner.
  return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

}  // namespace

class UserDirTest : public QObject {
  Q_OBJECT

 private:
  std::optional<testutil::ScratchDir> scratch_;
  QString previousDir_;
  QByteArray home_;
  QByteArray configHome_;
  // qgetenv gives an empty array for an unset variable and for an empty one; this flag keeps them
  // apart for cleanup().
  bool hadConfigHome_ = false;

  // Resolves symbolic links, as the reported current directory has them resolved. Gives an empty
  // string for a missing path, so call it once the folder exists.
  QString Canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }
  QString Scratch(const QString& name) const { return test::PathIn(*scratch_, name); }

 private slots:
  void init() {
    scratch_.emplace("user_dir");
    previousDir_ = QDir::currentPath();
    home_ = qgetenv("HOME");
    hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    configHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(Scratch(QStringLiteral("home"))));
    QVERIFY(QDir().mkdir(Scratch(QStringLiteral("home"))));
  }

  void cleanup() {
    // A test may have entered a folder inside the scratch folder, so leave it before scratch_ is
    // reset.
    QDir::setCurrent(previousDir_);
    qputenv("HOME", home_);
    if (hadConfigHome_) {
      qputenv("XDG_CONFIG_HOME", configHome_);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
    scratch_.reset();
  }

  void AsksOnlyForTheOption() {
    const QString program = QStringLiteral("orvexv");
    QVERIFY(WantsUserDir({program, QStringLiteral("--user-dir")}));
    QVERIFY(WantsUserDir({program, QStringLiteral("-x"), QStringLiteral("--user-dir")}));
    QVERIFY(!WantsUserDir({program}));
    // The first argument is the program's own name, which mid(1) skips.
    QVERIFY(!WantsUserDir({QStringLiteral("--user-dir")}));
    QVERIFY(!WantsUserDir({program, QStringLiteral("--user-dir=x")}));
    QVERIFY(!WantsUserDir({program, QStringLiteral("-user-dir")}));
  }

  void MakesTheFolderUnderXdgConfigHome() {
    const QString config = Scratch(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QCOMPARE(UserDir(), config + QStringLiteral("/orvex"));
    QString error;
    QVERIFY(EnterUserDir(error));
    QCOMPARE(error, QString());
    QCOMPARE(QDir::currentPath(), Canonical(config + QStringLiteral("/orvex")));
    // Neither level existed: the recursion stops at the scratch folder, then makes config and
    // orvex in turn, each with owner-only rights.
    QCOMPARE(Permissions(config), kOwnerOnly);
    QCOMPARE(Permissions(config + QStringLiteral("/orvex")), kOwnerOnly);
  }

  void DefaultsToDotConfigInTheHomeFolder() {
    qunsetenv("XDG_CONFIG_HOME");
    const QString expected = Scratch(QStringLiteral("home/.config/orvex"));
    QCOMPARE(UserDir(), expected);
    QString error;
    QVERIFY(EnterUserDir(error));
    QCOMPARE(QDir::currentPath(), Canonical(expected));
  }

  void IgnoresAnEmptyOrRelativeXdgConfigHome() {
    // Relative paths in the XDG variables are invalid and to be ignored.
    for (const char* value : {"relative", "./config", ""}) {
      qputenv("XDG_CONFIG_HOME", value);
      QCOMPARE(UserDir(), Scratch(QStringLiteral("home/.config/orvex")));
    }
  }

  void KeepsAnExistingFolderAsItIs() {
    const QString config = Scratch(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // mkpath uses the process's default rights, usually wider than owner-only, so tightening an
    // existing folder would show below.
    QVERIFY(QDir().mkpath(config + QStringLiteral("/orvex")));
    QFile ini(config + QStringLiteral("/orvex/orvexv.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\n");
    ini.close();
    const QFile::Permissions before = Permissions(config + QStringLiteral("/orvex"));
    QString error;
    QVERIFY(EnterUserDir(error));
    QCOMPARE(Permissions(config + QStringLiteral("/orvex")), before);
    // The relative name is found only if the folder was entered and its file kept.
    QVERIFY(QFileInfo::exists(QStringLiteral("orvexv.ini")));
  }

  void ReportsAFileInTheFoldersPlace() {
    const QString config = Scratch(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QVERIFY(QDir().mkpath(config));
    QFile blocker(config + QStringLiteral("/orvex"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString before = QDir::currentPath();
    QString error;
    // The path exists but is no folder, so creation is refused before mkdir and the current
    // directory is never changed.
    QVERIFY(!EnterUserDir(error));
    QCOMPARE(error, QStringLiteral("Не смогли создать папку ") + config + QStringLiteral("/orvex"));
    QCOMPARE(QDir::currentPath(), before);
  }
};

}  // namespace orvex::viewer

QTEST_MAIN(orvex::viewer::UserDirTest)
#include "user_dir_test.moc"
