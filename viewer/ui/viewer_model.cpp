#include "viewer/ui/viewer_model.h"

#include <QFile>

#include "viewer/core/codepage.h"
#include "viewer/core/viewer_session.h"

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
  return {DateOf(moment.date()), moment.time().hour(), moment.time().minute(),
          moment.toSecsSinceEpoch()};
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
      : Clock(std::move(clock)),
        Errors(std::move(errors)),
        Session(
            iniPath, [this] { return NowOf(Clock()); },
            [this](const std::string& caption, const std::string& text) {
              if (Errors) Errors(Shown(caption), Shown(text));
            },
            std::make_unique<TQtLocale>()) {}

  TClock Clock;
  TErrorSink Errors;
  core::TViewerSession Session;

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
  return Shown(impl_->Session.Settings().ReadString(Bytes(section), Bytes(key), Bytes(def)));
}

int TViewerModel::ReadInteger(const QString& section, const QString& key, int def) const {
  return impl_->Session.Settings().ReadInteger(Bytes(section), Bytes(key), def);
}

bool TViewerModel::ReadBool(const QString& section, const QString& key, bool def) const {
  return impl_->Session.Settings().ReadBool(Bytes(section), Bytes(key), def);
}

void TViewerModel::WriteString(const QString& section, const QString& key, const QString& value) {
  impl_->Guard(
      [&] { impl_->Session.Settings().WriteString(Bytes(section), Bytes(key), Bytes(value)); });
}

void TViewerModel::WriteInteger(const QString& section, const QString& key, int value) {
  impl_->Guard([&] { impl_->Session.Settings().WriteInteger(Bytes(section), Bytes(key), value); });
}

void TViewerModel::WriteBool(const QString& section, const QString& key, bool value) {
  impl_->Guard([&] { impl_->Session.Settings().WriteBool(Bytes(section), Bytes(key), value); });
}

void TViewerModel::StartWindow(core::TStartupWindow& window) {
  impl_->Session.StartWindow(window);
}

int TViewerModel::StartChannel() const {
  return impl_->Session.StartChannel();
}

int TViewerModel::StoredTop(int current) const {
  return impl_->Session.StoredTop(current);
}

int TViewerModel::StoredLeft(int current) const {
  return impl_->Session.StoredLeft(current);
}

bool TViewerModel::StartRolled() const {
  return impl_->Session.StartRolled();
}

bool TViewerModel::StartMinimized() const {
  return impl_->Session.StartMinimized();
}

bool TViewerModel::InformerShown() const {
  return impl_->Session.InformerShown();
}

bool TViewerModel::WatchChannelEnabled(bool tiny) const {
  return impl_->Session.WatchChannelEnabled(tiny);
}

bool TViewerModel::SpaceTogglesWatch(bool tiny) const {
  return impl_->Session.SpaceTogglesWatch(tiny);
}

void TViewerModel::StorePosition(int top, int left) {
  impl_->Guard([&] { impl_->Session.StorePosition(top, left); });
}

bool TViewerModel::ReadControlFile(QString& error) {
  std::string text;
  if (impl_->Session.ReadControlFile(text)) return true;
  error = Shown(text);
  return false;
}

int TViewerModel::ChannelCount() const {
  return impl_->Session.ChannelCount();
}

QStringList TViewerModel::ChannelTitles() const {
  QStringList titles;
  for (const core::TChannel& channel : impl_->Session.Channels()) titles += Shown(channel.Title);
  return titles;
}

QString TViewerModel::ChannelTitle(int index) const {
  return Shown(impl_->Session.Channel(index).Title);
}

bool TViewerModel::Watched(int index) const {
  return impl_->Session.Channel(index).Watched;
}

void TViewerModel::SetWatched(int index, bool watched) {
  impl_->Guard([&] { impl_->Session.SetWatched(index, watched); });
}

bool TViewerModel::Divider(int index) const {
  return impl_->Session.Channel(index).Divider;
}

TDayGrid TViewerModel::DayGrid(int channel, QDate date) const {
  const core::TDayGrid grid = impl_->Session.DayGrid(channel, DateOf(date));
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
  return Shown(impl_->Session.TrayLine(channel));
}

QString TViewerModel::InformerLine(int channel) const {
  return Shown(impl_->Session.InformerLine(channel));
}

QString TViewerModel::NoWatchesLine() const {
  return Shown(core::NoWatchesLine());
}

std::vector<TTrayItem> TViewerModel::TrayItems() const {
  std::vector<TTrayItem> items;
  for (const core::TTrayItem& item : impl_->Session.TrayItems()) {
    items.push_back({item.Tag, Shown(item.Caption), item.Separator, item.Enabled});
  }
  return items;
}

int TViewerModel::InformerChannel(int selected, bool byTimer, bool tiny) {
  return impl_->Session.InformerChannel(selected, byTimer, tiny);
}

int TViewerModel::NextWatchedChannel() {
  return impl_->Session.NextWatchedChannel();
}

core::TSettingsForm TViewerModel::ReadSettingsForm() const {
  return impl_->Session.ReadSettingsForm();
}

core::TSettingsApplied TViewerModel::SaveSettingsForm(const core::TSettingsForm& form, bool tiny,
                                                      bool pathEdited) {
  core::TSettingsApplied applied;
  impl_->Guard([&] { applied = impl_->Session.SaveSettingsForm(form, tiny, pathEdited); });
  return applied;
}

int TViewerModel::RotationIndex() const {
  return impl_->Session.RotationIndex();
}

void TViewerModel::SetRotationIndex(int index) {
  impl_->Session.SetRotationIndex(index);
}

}  // namespace orvex::viewer
