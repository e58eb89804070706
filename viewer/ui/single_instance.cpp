#include "viewer/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <cstring>

#include "viewer/core/instance_key.h"

namespace orvex::viewer {

namespace {

// How long a later start waits for the first to take its connection.
constexpr int kAnswerWaitMs = 1000;
constexpr char kRaise[] = "raise\n";

QString UserName() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

// False when the path does not fit a socket address.
bool Address(const QByteArray& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return true;
}

bool Bind(int fd, const QByteArray& path) {
  sockaddr_un address;
  return Address(path, address) &&
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Binds fd to a socket only its user may connect to, in place of whatever is at `path`.
// The socket is made in a private folder and moved into place, so that nobody can reach
// it before its mode is set; where that folder's name is too long for an address the
// socket is bound in place.
bool BindPrivate(int fd, const QByteArray& path) {
  QByteArray folder = path + ".XXXXXX";
  if (::mkdtemp(folder.data()) != nullptr) {
    const QByteArray inside = folder + "/s";
    bool bound = Bind(fd, inside);
    if (bound) {
      bound = ::chmod(inside.constData(), S_IRUSR | S_IWUSR) == 0 &&
              ::rename(inside.constData(), path.constData()) == 0;
      if (!bound) ::unlink(inside.constData());
    }
    ::rmdir(folder.constData());
    if (bound || inside.size() < static_cast<int>(sizeof(sockaddr_un::sun_path))) return bound;
  }
  ::unlink(path.constData());
  return Bind(fd, path) && ::chmod(path.constData(), S_IRUSR | S_IWUSR) == 0;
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

TSingleInstance::TSingleInstance(const QString& path) : path_(QFile::encodeName(path)) {
  if (AskFirst(path_)) {
    another_ = true;
    return;
  }
  Listen(path_);
}

TSingleInstance::~TSingleInstance() {
  if (listener_ < 0) return;
  notifier_.reset();
  ::close(listener_);
  // A later viewer may have put its own socket there since; that one stays.
  struct stat st;
  if (::lstat(path_.constData(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.constData());
}

bool TSingleInstance::AskFirst(const QByteArray& path) {
  // Only a socket of this user is asked: another user's might be anyone's.
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  sockaddr_un address;
  if (!Address(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A viewer that no longer takes connections is waited for no longer than this.
  const timeval wait{kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  // Refused: nobody listens there any more, the socket is a dead viewer's.
  const bool answered =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (answered) ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL);
  ::close(fd);
  return answered;
}

void TSingleInstance::Listen(const QByteArray& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  struct stat st;
  if (!BindPrivate(fd, path) || ::listen(fd, SOMAXCONN) != 0 ||
      ::lstat(path.constData(), &st) != 0) {
    ::close(fd);
    return;
  }
  listener_ = fd;
  inode_ = st.st_ino;
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
}

void TSingleInstance::Accept() {
  // Each connection is one request to come forward; what it says is not needed.
  for (;;) {
    const int later = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (later < 0) return;
    ::close(later);
    emit Raise();
  }
}

}  // namespace orvex::viewer
