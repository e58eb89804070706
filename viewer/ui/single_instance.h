// One viewer per user and working folder: the first start listens on a local socket in
// XDG_RUNTIME_DIR; a later one finds it there, asks it to bring its window forward and
// ends. The socket is a plain AF_UNIX one served through the event loop: no network
// module is loaded for it. A first viewer comes forward when a later one says "raise",
// not when it connects, so that a start may connect before it knows it will ask.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <map>
#include <memory>

namespace orvex::viewer {

// A start's end of the single-instance socket before the event loop serves it: connected
// to a first viewer that has not been asked anything yet, or listening itself. Made with
// plain system calls only, so that it may be opened on any thread before the toolkit
// starts. Closing it asks nothing and removes its own listening socket.
class TInstanceSocket {
 public:
  // Connects to a viewer of this user listening at `path`; where none does, listens there:
  // a socket left by a viewer that died is replaced, one of another user is never written
  // to and, where it cannot be replaced, leaves the start without a socket.
  static TInstanceSocket Open(const QByteArray& path);

  TInstanceSocket() = default;
  TInstanceSocket(TInstanceSocket&& other) noexcept;
  TInstanceSocket& operator=(TInstanceSocket&& other) noexcept;
  ~TInstanceSocket();

  const QByteArray& Path() const { return path_; }
  bool ToFirst() const { return first_ >= 0; }
  bool Listening() const { return listener_ >= 0; }

 private:
  friend class TSingleInstance;
  void Close();

  QByteArray path_;
  int first_ = -1;
  int listener_ = -1;
  // The listening socket's inode, so that only our own socket is removed at the end.
  ino_t inode_ = 0;
};

// The socket of the current user and a folder, by its canonical path.
QByteArray InstanceSocketPath(const QByteArray& canonicalFolder);

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The socket of the current user and working folder.
  static QString SocketPath();

  // Opens the socket at `path` (TInstanceSocket::Open) and takes it over.
  explicit TSingleInstance(const QString& path = SocketPath());
  // Takes over a socket opened before: a first viewer it reaches is asked to come forward
  // now; a listening one is served from here on.
  explicit TSingleInstance(TInstanceSocket socket);
  ~TSingleInstance() override;

  bool Another() const { return another_; }
  bool Listening() const { return socket_.Listening(); }

 signals:
  // A later start asked for the window.
  void Raise();

 private:
  // A later start connected and not yet heard.
  struct TLater {
    std::unique_ptr<QSocketNotifier> Notifier;
    QByteArray Heard;
  };

  void TakeOver();
  void Accept();
  void Hear(int connection);
  void Drop(int connection);

  TInstanceSocket socket_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::map<int, TLater> later_;
  bool another_ = false;
};

}  // namespace orvex::viewer
