// One viewer per user and working folder: the first start listens on a local socket in
// XDG_RUNTIME_DIR; a later one finds it there, asks it to bring its window forward and
// ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace orvex::viewer {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The socket of the current user and working folder.
  static QString SocketPath();

  // Asks a viewer listening at `path` to come forward; true when one answered. Otherwise
  // listens there (a socket left by a viewer that died is removed first).
  explicit TSingleInstance(const QString& path = SocketPath());

  bool Another() const { return another_; }
  bool Listening() const { return server_.isListening(); }

 signals:
  // A later start asked for the window.
  void Raise();

 private:
  QLocalServer server_;
  bool another_ = false;
};

}  // namespace orvex::viewer
