// What the Qt windows need to show the viewer core: its 1251 texts as QString, its dates
// as QDate, its locale choice as a QLocale. Everything else they take from the core as is.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "viewer/core/viewer_session.h"

namespace orvex::viewer {

// 1251 bytes as Unicode, and back; characters 1251 lacks become "?".
QString Shown(const std::string& cp1251);
std::string Bytes(const QString& text);

QDate ShownDate(const core::TDate& date);
core::TDate DateOf(QDate date);
core::TNow NowOf(const QDateTime& moment);

QStringList ChannelTitles(const std::vector<core::TChannel>& channels);

// The locale whose names the core's grid heading uses, for the calendar's names.
QLocale ViewerLocale();

// A refused orvexv.ini write: its text carries the file's path as the system names it.
QString WriteErrorText(const core::TSettingsWriteError& error);

// One of the program's pictures, PNG files among its resources. Read as PNG: a QIcon of
// the file's name has each image plugin loaded to ask whether it reads the file, some
// milliseconds of the start.
QIcon Picture(const QString& resource);
// Its pixels, as the toolkit's own PNG reader would give them: decoded by the start's
// read-ahead, or now.
QImage PictureImage(const QString& resource);
// Decoded now, on any thread.
QImage DecodedPicture(const QString& resource);

}  // namespace orvex::viewer
