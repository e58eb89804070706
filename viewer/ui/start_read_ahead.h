// The part of the start that needs no window, begun on a thread of its own at the top of
// main() while the toolkit starts: the program's pictures decoded, the single-instance
// socket of the folder the start will run in opened. The start takes each result where it
// used to make it, and makes it itself where there is none or it was made for another
// folder; what it does with it, and in which order, stays as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <thread>

#include "viewer/ui/single_instance.h"

namespace orvex::viewer {

class TStartReadAhead {
 public:
  // Begins reading `pictures` (resource names) and opening the single-instance socket of
  // `folder` (a canonical path; none when empty). The pictures are taken from it while it
  // lives.
  TStartReadAhead(QStringList pictures, QByteArray folder);
  ~TStartReadAhead();
  TStartReadAhead(const TStartReadAhead&) = delete;
  TStartReadAhead& operator=(const TStartReadAhead&) = delete;

  // The canonical folder a start with these arguments runs in: the per-user one (when it
  // is there already) or the current one; empty when it cannot be told.
  static QByteArray StartFolder(int argc, char** argv);

  // The socket opened ahead when it is the one at `path`; else (dropping the other) one
  // opened now.
  TInstanceSocket TakeSocket(const QByteArray& path);
  // A picture read ahead, null when it is not among them.
  QImage Picture(const QString& resource);

 private:
  void Wait();

  std::thread reader_;
  QStringList names_;
  QByteArray folder_;
  std::map<QString, QImage> pictures_;
  TInstanceSocket socket_;
};

// The pictures of the living read-ahead, if there is one and it read this one; else null.
QImage PictureReadAhead(const QString& resource);

}  // namespace orvex::viewer
