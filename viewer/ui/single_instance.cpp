#include "viewer/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "viewer/core/instance_key.h"

namespace orvex::viewer {

namespace {

// How long a later start waits for the first to take its connection.
constexpr int kAnswerWaitMs = 1000;
constexpr char kRaise[] = "raise\n";
constexpr int kRaiseLength = static_cast<int>(sizeof kRaise - 1);

QByteArray Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? QByteArray(value) : QByteArray();
}

QByteArray UserName() {
  const QByteArray user = Environment("USER");
  return user.isEmpty() ? Environment("LOGNAME") : user;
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

// A connection to the viewer listening at `path`, or -1 where none of this user does.
int ConnectToFirst(const QByteArray& path) {
  // Only a socket of this user is reached: another user's might be anyone's.
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
    return -1;
  sockaddr_un address;
  if (!Address(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A viewer that no longer takes connections is waited for no longer than this.
  const timeval wait{kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  // Refused: nobody listens there any more, the socket is a dead viewer's.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

QByteArray InstanceSocketPath(const QByteArray& canonicalFolder) {
  const std::string key =
      core::InstanceKey(UserName().toStdString(), canonicalFolder.toStdString());
  QByteArray dir = Environment("XDG_RUNTIME_DIR");
  if (!dir.startsWith('/')) dir = QFile::encodeName(QDir::tempPath());
  return dir + '/' + QByteArray::fromStdString(key);
}

TInstanceSocket TInstanceSocket::Open(const QByteArray& path) {
  TInstanceSocket socket;
  socket.path_ = path;
  socket.first_ = ConnectToFirst(path);
  if (socket.first_ >= 0) return socket;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return socket;
  struct stat st;
  if (!BindPrivate(fd, path) || ::listen(fd, SOMAXCONN) != 0 ||
      ::lstat(path.constData(), &st) != 0) {
    ::close(fd);
    return socket;
  }
  socket.listener_ = fd;
  socket.inode_ = st.st_ino;
  return socket;
}

TInstanceSocket::TInstanceSocket(TInstanceSocket&& other) noexcept
    : path_(std::move(other.path_)),
      first_(std::exchange(other.first_, -1)),
      listener_(std::exchange(other.listener_, -1)),
      inode_(other.inode_) {}

TInstanceSocket& TInstanceSocket::operator=(TInstanceSocket&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    first_ = std::exchange(other.first_, -1);
    listener_ = std::exchange(other.listener_, -1);
    inode_ = other.inode_;
  }
  return *this;
}

TInstanceSocket::~TInstanceSocket() {
  Close();
}

void TInstanceSocket::Close() {
  if (first_ >= 0) ::close(std::exchange(first_, -1));
  if (listener_ < 0) return;
  ::close(std::exchange(listener_, -1));
  // A later viewer may have put its own socket there since; that one stays.
  struct stat st;
  if (::lstat(path_.constData(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.constData());
}

QString TSingleInstance::SocketPath() {
  return QFile::decodeName(InstanceSocketPath(QFile::encodeName(QDir::current().canonicalPath())));
}

TSingleInstance::TSingleInstance(const QString& path)
    : socket_(TInstanceSocket::Open(QFile::encodeName(path))) {
  TakeOver();
}

TSingleInstance::TSingleInstance(TInstanceSocket socket) : socket_(std::move(socket)) {
  TakeOver();
}

TSingleInstance::~TSingleInstance() {
  notifier_.reset();
  for (auto& [connection, later] : later_) {
    later.Notifier.reset();
    ::close(connection);
  }
}

void TSingleInstance::TakeOver() {
  if (socket_.ToFirst()) {
    const bool asked = ::send(socket_.first_, kRaise, kRaiseLength, MSG_NOSIGNAL) == kRaiseLength;
    ::close(std::exchange(socket_.first_, -1));
    another_ = true;
    if (asked) return;
    // The first viewer ended since the connection was made: this start may be the first.
    socket_ = TInstanceSocket::Open(QByteArray(socket_.Path()));
    another_ = socket_.ToFirst();
    if (another_) {
      ::send(socket_.first_, kRaise, kRaiseLength, MSG_NOSIGNAL);
      ::close(std::exchange(socket_.first_, -1));
      return;
    }
  }
  if (!socket_.Listening()) return;
  notifier_ = std::make_unique<QSocketNotifier>(socket_.listener_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
}

void TSingleInstance::Accept() {
  for (;;) {
    const int later = ::accept4(socket_.listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (later < 0) return;
    TLater& heard = later_[later];
    heard.Notifier = std::make_unique<QSocketNotifier>(later, QSocketNotifier::Read);
    connect(heard.Notifier.get(), &QSocketNotifier::activated, this,
            [this, later] { Hear(later); });
    // What it sent with its connection is there already.
    Hear(later);
  }
}

void TSingleInstance::Hear(int connection) {
  const auto found = later_.find(connection);
  if (found == later_.end()) return;
  QByteArray& heard = found->second.Heard;
  char bytes[16];
  for (;;) {
    const ssize_t got = ::recv(connection, bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
    if (got <= 0) break;  // closed without asking: nothing to do
    heard.append(bytes, static_cast<int>(got));
    if (heard.size() >= kRaiseLength) break;
  }
  const bool asked = heard.startsWith(kRaise);
  Drop(connection);
  if (asked) emit Raise();
}

void TSingleInstance::Drop(int connection) {
  const auto found = later_.find(connection);
  if (found == later_.end()) return;
  found->second.Notifier.reset();
  ::close(connection);
  later_.erase(found);
}

}  // namespace orvex::viewer
