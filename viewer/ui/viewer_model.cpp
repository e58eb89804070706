#include "viewer/ui/viewer_model.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstddef>

#if ORVEX_HAVE_LIBPNG
#include <png.h>
#endif

#include "viewer/core/codepage.h"
#include "viewer/ui/start_read_ahead.h"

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

QImage DecodedPicture(const QString& resource) {
#if ORVEX_HAVE_LIBPNG
  // Read with the PNG library itself: the toolkit's image reader first scans the folder of
  // its image plugins, milliseconds of the start for a few small pictures.
  // A resource, not a file: no QObject is made, so that any thread may read it even before
  // the application object exists.
  const QResource file(resource);
  if (file.isValid()) {
    const QByteArray bytes = file.uncompressedData();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.constData(),
                                         static_cast<std::size_t>(bytes.size())) != 0) {
      png.format = PNG_FORMAT_RGBA;
      QImage image(static_cast<int>(png.width), static_cast<int>(png.height),
                   QImage::Format_RGBA8888);
      if (!image.isNull() &&
          png_image_finish_read(&png, nullptr, image.bits(),
                                static_cast<png_int_32>(image.bytesPerLine()), nullptr) != 0)
        return image;
      png_image_free(&png);
    }
  }
#endif
  return QImage(resource, "PNG");
}

QImage PictureImage(const QString& resource) {
  const QImage ahead = PictureReadAhead(resource);
  return ahead.isNull() ? DecodedPicture(resource) : ahead;
}

QIcon Picture(const QString& resource) {
  return QIcon(QPixmap::fromImage(PictureImage(resource)));
}

}  // namespace orvex::viewer
