#include "viewer/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include "viewer/core/instance_key.h"

namespace orvex::viewer {

namespace {

constexpr int kAnswerWait = 1000;

QString UserName() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

}  // namespace

QString TSingleInstance::SocketPath() {
  const std::string key =
      core::InstanceKey(QFile::encodeName(UserName()).toStdString(),
                        QFile::encodeName(QDir::current().canonicalPath()).toStdString());
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!QDir::isAbsolutePath(dir)) dir = QDir::tempPath();
  return dir + QLatin1Char('/') + QString::fromStdString(key);
}

TSingleInstance::TSingleInstance(const QString& path) {
  QLocalSocket first;
  first.connectToServer(path);
  if (first.waitForConnected(kAnswerWait)) {
    first.write("raise\n");
    first.waitForBytesWritten(kAnswerWait);
    first.disconnectFromServer();
    another_ = true;
    return;
  }
  // Nobody answers: whatever is left at the path belongs to a viewer that died.
  QLocalServer::removeServer(path);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* later = server_.nextPendingConnection()) {
      connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
      emit Raise();
    }
  });
  server_.listen(path);
}

}  // namespace orvex::viewer
