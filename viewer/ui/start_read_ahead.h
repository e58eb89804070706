// The part of the start that needs no window, begun on a thread of its own at the top of
// main() while the toolkit starts: the program's pictures decoded, the single-instance
// socket of the folder the start will run in opened, the control file loaded over
// orvexv.ini. The start takes each result where it used to make it, and makes it itself
// where there is none, it was made for another folder or its files have changed since;
// what it does with it, and in which order, stays as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "viewer/core/control_file.h"

#include "viewer/ui/single_instance.h"

namespace orvex::viewer {

class TStartReadAhead {
 public:
  // Begins reading `pictures` (resource names), opening the single-instance socket of
  // `folder` (a canonical path; none when empty) and loading the control file over the
  // settings file at `iniPath` (none when empty). The pictures and the load are taken
  // from it while it lives.
  TStartReadAhead(QStringList pictures, QByteArray folder, std::string iniPath = {});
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
  // The load made ahead over the settings file at `iniPath` (full), once.
  std::optional<core::TControlLoadAhead> TakeControlLoad(const std::string& iniPath);

 private:
  void Wait();

  std::thread reader_;
  QStringList names_;
  QByteArray folder_;
  std::string iniPath_;
  // Each result waited for on its own: the first picture is wanted long before the load.
  std::promise<void> picturesRead_;
  std::shared_future<void> picturesReady_;
  std::promise<void> socketOpened_;
  std::shared_future<void> socketReady_;
  std::map<QString, QImage> pictures_;
  TInstanceSocket socket_;
  std::optional<core::TControlLoadAhead> load_;
};

// The pictures of the living read-ahead, if there is one and it read this one; else null.
QImage PictureReadAhead(const QString& resource);
// The living read-ahead's control-file load over the settings file at `iniPath`, once.
std::optional<core::TControlLoadAhead> ControlLoadReadAhead(const std::string& iniPath);

}  // namespace orvex::viewer
