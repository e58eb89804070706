#include "viewer/ui/start_read_ahead.h"

#include <unistd.h>

#include <QFile>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "viewer/ui/user_dir.h"
#include "viewer/ui/viewer_model.h"

namespace orvex::viewer {

namespace {

TStartReadAhead* living = nullptr;

QByteArray Canonical(const QByteArray& path) {
  char* resolved = ::realpath(path.constData(), nullptr);
  if (resolved == nullptr) return {};
  QByteArray canonical(resolved);
  std::free(resolved);
  return canonical;
}

}  // namespace

TStartReadAhead::TStartReadAhead(QStringList pictures, QByteArray folder, std::string iniPath)
    : names_(std::move(pictures)),
      folder_(std::move(folder)),
      iniPath_(std::move(iniPath)),
      picturesReady_(picturesRead_.get_future().share()),
      socketReady_(socketOpened_.get_future().share()) {
  living = this;
  // The toolkit takes the first thread that asks it which thread runs as its main one.
  static_cast<void>(QThread::currentThread());
  reader_ = std::thread([this] {
    for (const QString& name : names_) pictures_[name] = DecodedPicture(name);
    picturesRead_.set_value();
    if (!folder_.isEmpty()) socket_ = TInstanceSocket::Open(InstanceSocketPath(folder_));
    socketOpened_.set_value();
    // A load that fails in any way the start's own load would meet is left to it.
    try {
      if (!iniPath_.empty()) load_ = core::LoadControlAhead(iniPath_);
    } catch (const std::exception&) {
      load_.reset();
    }
  });
}

TStartReadAhead::~TStartReadAhead() {
  Wait();
  if (living == this) living = nullptr;
}

void TStartReadAhead::Wait() {
  if (reader_.joinable()) reader_.join();
}

QByteArray TStartReadAhead::StartFolder(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // The per-user folder is made and entered later; before it is there nothing of it
    // can be opened ahead.
    if (std::strcmp(argv[i], "--user-dir") == 0) return Canonical(QFile::encodeName(UserDir()));
  }
  return Canonical(".");
}

TInstanceSocket TStartReadAhead::TakeSocket(const QByteArray& path) {
  socketReady_.wait();
  if (socket_.Path() == path && (socket_.ToFirst() || socket_.Listening()))
    return std::move(socket_);
  socket_ = TInstanceSocket();
  return TInstanceSocket::Open(path);
}

QImage TStartReadAhead::Picture(const QString& resource) {
  picturesReady_.wait();
  const auto found = pictures_.find(resource);
  return found != pictures_.end() ? found->second : QImage();
}

std::optional<core::TControlLoadAhead> TStartReadAhead::TakeControlLoad(
    const std::string& iniPath) {
  Wait();
  if (!load_ || load_->IniPath != iniPath) return std::nullopt;
  std::optional<core::TControlLoadAhead> load = std::move(load_);
  load_.reset();
  return load;
}

std::optional<core::TControlLoadAhead> ControlLoadReadAhead(const std::string& iniPath) {
  return living != nullptr ? living->TakeControlLoad(iniPath) : std::nullopt;
}

QImage PictureReadAhead(const QString& resource) {
  return living != nullptr ? living->Picture(resource) : QImage();
}

}  // namespace orvex::viewer
