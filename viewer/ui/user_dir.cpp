#include "viewer/ui/user_dir.h"

#include <QDir>
#include <QFileInfo>

#include "viewer/core/window_texts.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

namespace {

bool MakeOwnerOnlyPath(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return true;
  if (info.exists()) return false;
  const QString parent = info.absolutePath();
  if (parent != info.absoluteFilePath() && !MakeOwnerOnlyPath(parent)) return false;
  // Another process may have made it in the meantime.
  return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
         QFileInfo(path).isDir();
}

}  // namespace

bool WantsUserDir(const QStringList& arguments) {
  return arguments.mid(1).contains(QStringLiteral("--user-dir"));
}

QString UserDir() {
  // As the XDG base directories have it: a relative value counts as unset (Qt's own
  // lookup would take it from the current directory).
  const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  const QString base =
      QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/orvex");
}

bool EnterUserDir(QString& error) {
  const QString dir = UserDir();
  if (!MakeOwnerOnlyPath(dir)) {
    error = Shown(core::WindowTexts().UserDirNotMade) + QDir::toNativeSeparators(dir);
    return false;
  }
  if (!QDir::setCurrent(dir)) {
    error = Shown(core::WindowTexts().UserDirNotEntered) + QDir::toNativeSeparators(dir);
    return false;
  }
  return true;
}

}  // namespace orvex::viewer
