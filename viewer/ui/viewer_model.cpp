#include "viewer/ui/viewer_model.h"

#include <QFile>

#include <optional>

#include "viewer/core/codepage.h"
#include "viewer/core/control_file.h"
#include "viewer/core/day_view.h"
#include "viewer/core/programmes.h"
#include "viewer/core/settings_file.h"

namespace orvex::viewer {

namespace {

std::string Bytes(const QString& text) {
  return core::Utf8ToCp1251(text.toStdString());
}

QString Shown(const std::string& bytes) {
  return QString::fromStdString(core::Cp1251ToUtf8(bytes));
}

core::TDate DateOf(QDate date) {
  return {date.year(), date.month(), date.day()};
}

core::TNow NowOf(const QDateTime& moment) {
  return {DateOf(moment.date()), moment.time().hour(), moment.time().minute()};
}

// Month and weekday names from Qt's locale data: the month in the nominative ("июль").
class TQtLocale final : public core::TLocale {
 public:
  std::string LongMonthName(int month) const override {
    return Bytes(locale_.standaloneMonthName(month, QLocale::LongFormat));
  }
  std::string LongDayName(int weekday) const override {
    return Bytes(locale_.dayName(weekday, QLocale::LongFormat));
  }

 private:
  QLocale locale_ = ViewerLocale();
};

}  // namespace

QLocale ViewerLocale() {
  return {QLocale::Russian, QLocale::Russia};
}

struct TViewerModel::TImpl {
  TImpl(const std::string& iniPath, TClock clock, TErrorSink errors)
      : Settings(iniPath), Clock(std::move(clock)), Errors(std::move(errors)) {}

  core::TSettingsFile Settings;
  TClock Clock;
  TErrorSink Errors;
  core::TControl Control;
  std::optional<core::TStore> Store;
  TQtLocale Locale;
  int RotationIndex = -1;

  void Report(const std::string& caption, const std::string& text) const {
    if (Errors) Errors(Shown(caption), Shown(text));
  }
  template <typename Write>
  void Guard(Write write) {
    try {
      write();
    } catch (const core::TSettingsWriteError& error) {
      // The text carries the file's path as the system names it, not 1251.
      throw TWriteError(QFile::decodeName(error.what()).toStdString());
    }
  }
};

TViewerModel::TViewerModel(std::string iniPath, TClock clock, TErrorSink errors)
    : impl_(std::make_unique<TImpl>(iniPath, std::move(clock), std::move(errors))) {}

TViewerModel::~TViewerModel() = default;

QDateTime TViewerModel::Now() const {
  return impl_->Clock();
}

QString TViewerModel::ReadString(const QString& section, const QString& key,
                                 const QString& def) const {
  return Shown(impl_->Settings.ReadString(Bytes(section), Bytes(key), Bytes(def)));
}

int TViewerModel::ReadInteger(const QString& section, const QString& key, int def) const {
  return impl_->Settings.ReadInteger(Bytes(section), Bytes(key), def);
}

bool TViewerModel::ReadBool(const QString& section, const QString& key, bool def) const {
  return impl_->Settings.ReadBool(Bytes(section), Bytes(key), def);
}

void TViewerModel::WriteString(const QString& section, const QString& key, const QString& value) {
  impl_->Guard([&] { impl_->Settings.WriteString(Bytes(section), Bytes(key), Bytes(value)); });
}

void TViewerModel::WriteInteger(const QString& section, const QString& key, int value) {
  impl_->Guard([&] { impl_->Settings.WriteInteger(Bytes(section), Bytes(key), value); });
}

void TViewerModel::WriteBool(const QString& section, const QString& key, bool value) {
  impl_->Guard([&] { impl_->Settings.WriteBool(Bytes(section), Bytes(key), value); });
}

bool TViewerModel::ReadControlFile(QString& error) {
  impl_->Control = {};
  const std::optional<core::TControlError> failure =
      core::ReadControlFile(impl_->Settings, impl_->Control);
  if (!failure) {
    impl_->Store.emplace(impl_->Control.TargetDir,
                         [impl = impl_.get()](const std::string& caption, const std::string& text) {
                           impl->Report(caption, text);
                         });
    return true;
  }
  impl_->Control = {};
  error = Shown(failure->Text());
  return false;
}

int TViewerModel::ChannelCount() const {
  return static_cast<int>(impl_->Control.ChannelList.size());
}

QStringList TViewerModel::ChannelTitles() const {
  QStringList titles;
  for (const core::TChannel& channel : impl_->Control.ChannelList) titles += Shown(channel.Title);
  return titles;
}

QString TViewerModel::ChannelTitle(int index) const {
  return Shown(impl_->Control.ChannelList.at(index).Title);
}

bool TViewerModel::Watched(int index) const {
  return impl_->Control.ChannelList.at(index).Watched;
}

void TViewerModel::SetWatched(int index, bool watched) {
  core::TChannel& channel = impl_->Control.ChannelList.at(index);
  impl_->Guard([&] { core::SetWatched(channel, watched, impl_->Settings); });
}

bool TViewerModel::Divider(int index) const {
  return impl_->Control.ChannelList.at(index).Divider;
}

TDayGrid TViewerModel::DayGrid(int channel, QDate date) const {
  const core::TDayGrid grid = core::ShowDay(*impl_->Store, impl_->Control.ChannelList.at(channel),
                                            DateOf(date), NowOf(Now()), impl_->Locale);
  TDayGrid shown;
  shown.TimeHeading = Shown(grid.TimeHeading);
  shown.TitleHeading = Shown(grid.TitleHeading);
  for (const core::TGridRow& row : grid.Rows) {
    shown.Times += Shown(row.Time);
    shown.Titles += Shown(row.Title);
  }
  shown.SelectRow = grid.SelectRow;
  return shown;
}

QString TViewerModel::TrayLine(int channel) const {
  return Shown(core::TrayLine(*impl_->Store, impl_->Control.ChannelList.at(channel), NowOf(Now())));
}

QString TViewerModel::InformerLine(int channel) const {
  return Shown(
      core::InformerLine(*impl_->Store, impl_->Control.ChannelList.at(channel), NowOf(Now())));
}

QString TViewerModel::NoWatchesLine() const {
  return Shown(core::NoWatchesLine());
}

int TViewerModel::NextWatchedChannel() {
  return core::NextWatchedChannel(impl_->Control.ChannelList, impl_->RotationIndex);
}

int TViewerModel::RotationIndex() const {
  return impl_->RotationIndex;
}

void TViewerModel::SetRotationIndex(int index) {
  impl_->RotationIndex = index;
}

}  // namespace orvex::viewer
