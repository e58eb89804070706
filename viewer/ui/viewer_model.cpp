#include "viewer/ui/viewer_model.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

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

QIcon Picture(const QString& resource) {
  return QIcon(QPixmap::fromImage(QImage(resource, "PNG")));
}

}  // namespace orvex::viewer
