// One viewer per user and working folder: the first start listens on a local socket in
// XDG_RUNTIME_DIR; a later one finds it there, asks it to bring its window forward and
// ends. The socket is a plain AF_UNIX one served through the event loop: no network
// module is loaded for it.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace orvex::viewer {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The socket of the current user and working folder.
  static QString SocketPath();

  // Asks a viewer listening at `path` to come forward; true when one answered. Otherwise
  // listens there: a socket left by a viewer that died is replaced, one of another user is
  // never written to and, where it cannot be replaced, leaves this start without a socket.
  explicit TSingleInstance(const QString& path = SocketPath());
  ~TSingleInstance() override;

  bool Another() const { return another_; }
  bool Listening() const { return listener_ >= 0; }

 signals:
  // A later start asked for the window.
  void Raise();

 private:
  bool AskFirst(const QByteArray& path);
  void Listen(const QByteArray& path);
  void Accept();

  QByteArray path_;
  int listener_ = -1;
  // The listening socket's inode, so that only our own socket is removed at the end.
  ino_t inode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool another_ = false;
};

}  // namespace orvex::viewer
