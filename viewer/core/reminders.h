// Reminders and series rules, kept in reminders.ini beside orvexv.ini so that the viewer
// and orvexq share them. Both write the file: every change re-reads it and applies one
// change under a lock, so neither loses the other's.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/settings_file.h"

namespace orvex::viewer::core {

// One programme to be reminded of, named by its channel and its start as the day lists
// place it.
struct TReminder {
  int Id = 0;
  std::string Channel;  // the channel's Id, 1251
  TDate Date;           // the date the programme starts on
  int Minute = 0;       // from that date's midnight, 0 to 1439
  bool Notified = false;
  // The series rule whose match this is (kept once notified, so that the match is not
  // notified again), else 0.
  int Rule = 0;
};

// "Every time this title is on this channel".
struct TSeriesRule {
  int Id = 0;
  std::string Channel;  // 1251
  std::string Title;    // 1251, as the user gave it
};

struct TReminders {
  std::vector<TReminder> Reminders;  // in file order
  std::vector<TSeriesRule> Rules;
  // Ids are never given twice, so an id in `remind list` names the same entry later on.
  int NextId = 1;
  // Sections this program does not know (or cannot read), written back as they were.
  std::vector<TProfileSection> Other;

  const TReminder* FindReminder(std::string_view channel, const TDate& date, int minute) const;
  // The first rule of the channel whose title is the programme's.
  const TSeriesRule* MatchingRule(std::string_view channel, std::string_view title) const;
  // Gives true when something of that id was there.
  bool Remove(int id);
};

// Titles the same as the search compares them (letter case aside, Cyrillic included),
// with runs of blanks as one space and none at the ends.
bool SameSeriesTitle(std::string_view a, std::string_view b);

// The file's text and back.
TReminders ParseReminders(std::string_view bytes);
std::string RemindersText(const TReminders& reminders);

// "HH:MM" of a minute of the day.
std::string MinuteText(int minute);
// "HH:MM", 00:00 to 23:59; false for anything else.
bool ParseMinute(const std::string& text, int& minute);

// The file beside the settings file.
inline constexpr const char* kRemindersFileName = "reminders.ini";
std::string RemindersPath(const TSettingsFile& settings);

// The file could not be read through or locked; what() says which file and why.
class TReminderFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TReminderFile {
 public:
  // `path` is made a full path against the current directory once, here.
  explicit TReminderFile(const std::string& path);

  const std::string& Path() const { return Path_; }
  // The lock file beside it: the file itself is replaced at every write.
  std::string LockPath() const { return Path_ + ".lock"; }

  // As the file is now; none when there is no file. Readers take no lock: a write
  // replaces the file whole. Throws TReminderFileError.
  TReminders Read() const;

  // Under the lock: reads the file again, lets `change` apply one change and writes the
  // result when `change` gives true. Gives what the file holds afterwards. Throws
  // TReminderFileError, and TSettingsWriteError for a refused write.
  TReminders Change(const std::function<bool(TReminders&)>& change);

  // A reminder for the programme: its id, the one it already has when there is one.
  int AddReminder(const std::string& channel, const TDate& date, int minute);
  // A rule: its id, or that of the channel's rule with the same title.
  int AddSeries(const std::string& channel, const std::string& title);
  // False when nothing has that id.
  bool Remove(int id);

 private:
  std::string Path_;
};

}  // namespace orvex::viewer::core
