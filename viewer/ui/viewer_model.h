// What the windows need from the viewer core, in Qt's terms: texts as QString, dates as
// QDate. Everything here reads and writes orvexv.ini and the programme store at the
// moment of use; nothing is cached.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "viewer/core/viewer_session.h"

namespace orvex::viewer {

// Where the windows take month and weekday names from: Russian whatever the system says,
// as every other text of the viewer is.
QLocale ViewerLocale();

// A write to orvexv.ini that the system refused; what() is the text shown to the user.
class TWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One item the tray menu gets at pop-up time after its designed ones.
struct TTrayItem {
  int Tag = 0;
  QString Caption;
  bool Separator = false;
  bool Enabled = true;
};

// What the grid shows for one channel and date. Rows are counted as the grid counts
// them: row 0 is the heading, row 1 the first programme.
struct TDayGrid {
  QString TimeHeading;
  QString TitleHeading;
  QStringList Times;
  QStringList Titles;
  int SelectRow = 1;
};

class TViewerModel {
 public:
  using TClock = std::function<QDateTime()>;
  // caption, text
  using TErrorSink = std::function<void(const QString&, const QString&)>;

  // iniPath: orvexv.ini already made absolute; clock: "now" for every lookup.
  TViewerModel(std::string iniPath, TClock clock, TErrorSink errors);
  ~TViewerModel();
  TViewerModel(const TViewerModel&) = delete;
  TViewerModel& operator=(const TViewerModel&) = delete;

  QDateTime Now() const;

  // orvexv.ini; writes throw TWriteError.
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  // The start-up steps after a good load, in their order (the core session's).
  void StartWindow(core::TStartupWindow& window);

  // The settings each place reads, with that place's default (the core session's).
  int StartChannel() const;
  int StoredTop(int current) const;
  int StoredLeft(int current) const;
  bool StartRolled() const;
  bool StartMinimized() const;
  bool InformerShown() const;
  bool WatchChannelEnabled(bool tiny) const;
  bool SpaceTogglesWatch(bool tiny) const;
  // Shut-down: Top, then Left; throws TWriteError.
  void StorePosition(int top, int left);

  // Loads the control file named in the settings. On failure returns false and gives the
  // whole message box text ("path(line): message").
  bool ReadControlFile(QString& error);

  int ChannelCount() const;
  QStringList ChannelTitles() const;
  QString ChannelTitle(int index) const;
  bool Watched(int index) const;
  // Sets the flag and stores it under Watches.
  void SetWatched(int index, bool watched);
  bool Divider(int index) const;

  // The grid for a channel on a date; a damaged programme file goes to the error sink.
  TDayGrid DayGrid(int channel, QDate date) const;

  // What is on now, as the tray menu and the informer word it.
  QString TrayLine(int channel) const;
  QString InformerLine(int channel) const;
  QString NoWatchesLine() const;
  // The tray menu's items built at pop-up time.
  std::vector<TTrayItem> TrayItems() const;
  // The channel of the informer's next line; -1 when there is none.
  int InformerChannel(int selected, bool byTimer, bool tiny);

  // The settings dialog's values, and their saving in the dialog's order; a refused write
  // throws TWriteError and leaves the rest undone.
  core::TSettingsForm ReadSettingsForm() const;
  core::TSettingsApplied SaveSettingsForm(const core::TSettingsForm& form, bool tiny,
                                          bool pathEdited);

  int RotationIndex() const;
  void SetRotationIndex(int index);
  // The next watched channel after RotationIndex, wrapping; -1 when none is watched.
  int NextWatchedChannel();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace orvex::viewer
