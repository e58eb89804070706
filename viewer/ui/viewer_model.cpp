#include "viewer/ui/viewer_model.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QThread>

#include <future>
#include <utility>

#include "viewer/core/codepage.h"

namespace orvex::viewer {

QString Shown(const std::string& cp1251) {
  return QString::fromStdString(core::Cp1251ToUtf8(cp1251));
}

std::string Bytes(const QString& text) {
  return core::Utf8ToCp1251(text.toStdString());
}

QDate ShownDate(const core::TDate& date) {
  return {date.Year, date.Month, date.Day};
}

core::TDate DateOf(QDate date) {
  return {date.year(), date.month(), date.day()};
}

core::TNow NowOf(const QDateTime& moment) {
  return {DateOf(moment.date()), moment.time().hour(), moment.time().minute(),
          moment.toSecsSinceEpoch()};
}

QStringList ChannelTitles(const std::vector<core::TChannel>& channels) {
  QStringList titles;
  for (const core::TChannel& channel : channels) titles += Shown(channel.Title);
  return titles;
}

QLocale ViewerLocale() {
  return QLocale(QString::fromStdString(core::SystemLocaleName()));
}

QString WriteErrorText(const core::TSettingsWriteError& error) {
  return QFile::decodeName(error.what());
}

namespace {

struct TPicturesAhead {
  QStringList Resources;
  std::shared_future<std::vector<QImage>> Images;
};

TPicturesAhead& PicturesAhead() {
  static TPicturesAhead pictures;
  return pictures;
}

}  // namespace

void DecodePicturesAhead(const QStringList& resources) {
  // The toolkit takes the first thread that asks for its thread data as the main one.
  static_cast<void>(QThread::currentThread());
  TPicturesAhead& ahead = PicturesAhead();
  ahead.Resources = resources;
  ahead.Images = std::async(std::launch::async, [resources] {
                   std::vector<QImage> images;
                   for (const QString& resource : resources) images.emplace_back(resource, "PNG");
                   return images;
                 }).share();
}

QIcon Picture(const QString& resource) {
  const TPicturesAhead& ahead = PicturesAhead();
  const qsizetype index = ahead.Resources.indexOf(resource);
  // QImage is implicitly shared: each use of a picture decoded ahead copies no pixels.
  const QImage image = index >= 0 ? ahead.Images.get()[static_cast<std::size_t>(index)]
                                  : QImage(resource, "PNG");
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace orvex::viewer
