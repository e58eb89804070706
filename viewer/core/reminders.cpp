/*
 * Turns the reminders file into structs and back, and makes each change to it a locked read, edit
 * and rewrite of the whole file. TReminderFile's adders and its remover hand a small callback to
 * Change, which takes the lock, has Read parse the current bytes, runs the callback and writes the
 * result only if the callback gives true. Reminders and rules draw their ids from one counter,
 * stored in the file beside them. Sections that do not parse travel along in Other.
 */
#include "viewer/core/reminders.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/file_read.h"
#include "common/platform.h"
#include "common/text.h"
#include "viewer/core/codepage.h"
#include "viewer/core/search.h"

namespace orvex::viewer::core {

namespace {

constexpr const char* kHeadSection = "Reminders";
constexpr const char* kNextIdKey = "NextId";
constexpr const char* kReminderPrefix = "Reminder ";
constexpr const char* kSeriesPrefix = "Series ";
// A change to the file takes a moment; a holder that keeps the lock longer has hung.
constexpr std::int64_t kLockWaitMilliseconds = 30 * 1000;

// Space, tab and the no-break space (0xA0 in 1251, from 866's 0xFF).
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\xA0';
}

// A blank only notes a gap, and the space is written once a later character needs it, so blanks at
// either end leave nothing: "  a \t b " becomes "a b".
std::string FoldBlanks(std::string_view text) {
  std::string folded;
  bool gap = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      gap = !folded.empty();
      continue;
    }
    if (gap) folded += ' ';
    gap = false;
    folded += c;
  }
  return folded;
}

// A positive decimal number of at most nine digits.
bool ParseId(std::string_view text, int& id) {
  // Nine digits keep the value below 1,000,000,000, so it cannot overflow an int. On false, id
  // stays as it was.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return false;
  id = value;
  return true;
}

// The first entry with the key wins, letter case aside. Null means there is no such key, while
// "Channel=" gives a pointer to an empty string. The pointer holds only while the section's
// entries stay in place.
const std::string* Value(const TProfileSection& section, std::string_view key) {
  for (const TProfileEntry& entry : section.Entries) {
    if (SameText1251(entry.Key, key)) return &entry.Value;
  }
  return nullptr;
}

// The id of a section named prefix and a number.
bool SectionId(const std::string& name, std::string_view prefix, int& id) {
  return name.size() > prefix.size() && SameText1251(name.substr(0, prefix.size()), prefix) &&
         ParseId(std::string_view(name).substr(prefix.size()), id);
}

// On false the reminder may be half filled, so the caller must drop it. A field added here also
// needs writing in RemindersText, because each change rebuilds the file from these structs.
bool ReadReminder(const TProfileSection& section, int id, TReminder& reminder) {
  const std::string* channel = Value(section, "Channel");
  const std::string* date = Value(section, "Date");
  const std::string* time = Value(section, "Time");
  if (channel == nullptr || channel->empty() || date == nullptr || time == nullptr) return false;
  reminder.Id = id;
  reminder.Channel = *channel;
  if (!ParseDate(*date, reminder.Date) || !ParseMinute(*time, reminder.Minute)) return false;
  const std::string* notified = Value(section, "Notified");
  reminder.Notified = notified != nullptr && *notified == "1";
  const std::string* rule = Value(section, "Rule");
  // A missing, zero or malformed Rule does not spoil the reminder; it then belongs to no rule.
  if (rule == nullptr || !ParseId(*rule, reminder.Rule)) reminder.Rule = 0;
  return true;
}

bool ReadRule(const TProfileSection& section, int id, TSeriesRule& rule) {
  const std::string* channel = Value(section, "Channel");
  const std::string* title = Value(section, "Title");
  if (channel == nullptr || channel->empty() || title == nullptr || FoldBlanks(*title).empty()) {
    return false;
  }
  rule = TSeriesRule{id, *channel, *title};
  return true;
}

std::string DateText(const TDate& date) {
  return IntToStr(date.Year) + "-" + LeadingZero(date.Month) + "-" + LeadingZero(date.Day);
}

}  // namespace

// Channels compare byte for byte, unlike titles. The pointer goes into Reminders, so adding or
// removing an entry can leave it dangling.
const TReminder* TReminders::FindReminder(std::string_view channel, const TDate& date,
                                          int minute) const {
  for (const TReminder& reminder : Reminders) {
    if (reminder.Channel == channel && reminder.Date == date && reminder.Minute == minute) {
      return &reminder;
    }
  }
  return nullptr;
}

const TSeriesRule* TReminders::MatchingRule(std::string_view channel,
                                            std::string_view title) const {
  for (const TSeriesRule& rule : Rules) {
    if (rule.Channel == channel && SameSeriesTitle(rule.Title, title)) return &rule;
  }
  return nullptr;
}

// Both lists are swept because they share one run of ids. NextId stays as it is, so a removed id
// is not handed out again.
bool TReminders::Remove(int id) {
  const std::size_t before = Reminders.size() + Rules.size();
  std::erase_if(Reminders, [id](const TReminder& r) { return r.Id == id; });
  std::erase_if(Rules, [id](const TSeriesRule& r) { return r.Id == id; });
  return Reminders.size() + Rules.size() != before;
}

// Two texts can hold each other only when they are equally long, and then they are equal. "Новости
// спорта" holds "Новости" but not the reverse, so those differ.
bool SameSeriesTitle(std::string_view a, std::string_view b) {
  const std::string foldedA = FoldBlanks(a);
  const std::string foldedB = FoldBlanks(b);
  // Each holding the other is the search's own equality, whatever letters it folds.
  return TitleContains(foldedA, foldedB) && TitleContains(foldedB, foldedA);
}

// The set of taken ids covers reminders and rules together. A numbered section that is set aside
// still raises the highest id, so a new entry cannot collide with it: NextId=2 in a file whose
// highest number is 9 becomes 10.
TReminders ParseReminders(std::string_view bytes) {
  TReminders reminders;
  std::set<int> taken;
  int highest = 0;
  for (TProfileSection& section : ParseProfile(bytes)) {
    int id = 0;
    TReminder reminder;
    TSeriesRule rule;
    if (SameText1251(section.Name, kHeadSection)) {
      const std::string* next = Value(section, kNextIdKey);
      int nextId = 0;
      if (next != nullptr && ParseId(*next, nextId)) reminders.NextId = nextId;
    } else if (SectionId(section.Name, kReminderPrefix, id) && !taken.contains(id) &&
               ReadReminder(section, id, reminder)) {
      taken.insert(id);
      reminders.Reminders.push_back(std::move(reminder));
      highest = std::max(highest, id);
    } else if (SectionId(section.Name, kSeriesPrefix, id) && !taken.contains(id) &&
               ReadRule(section, id, rule)) {
      taken.insert(id);
      reminders.Rules.push_back(std::move(rule));
      highest = std::max(highest, id);
    } else {
      // An id seen twice (the first holds) or a section we cannot read: kept as it was.
      if (id > 0) highest = std::max(highest, id);
      reminders.Other.push_back(std::move(section));
    }
  }
  // A hand-edited counter never makes an id come back.
  if (highest >= reminders.NextId) reminders.NextId = highest + 1;
  return reminders;
}

std::string RemindersText(const TReminders& reminders) {
  std::vector<TProfileSection> sections;
  sections.push_back({kHeadSection, {{kNextIdKey, IntToStr(reminders.NextId)}}});
  for (const TReminder& r : reminders.Reminders) {
    TProfileSection section{kReminderPrefix + IntToStr(r.Id),
                            {{"Channel", r.Channel},
                             {"Date", DateText(r.Date)},
                             {"Time", MinuteText(r.Minute)},
                             {"Notified", r.Notified ? "1" : "0"}}};
    if (r.Rule != 0) section.Entries.push_back({"Rule", IntToStr(r.Rule)});
    sections.push_back(std::move(section));
  }
  for (const TSeriesRule& r : reminders.Rules) {
    sections.push_back(
        {kSeriesPrefix + IntToStr(r.Id), {{"Channel", r.Channel}, {"Title", r.Title}}});
  }
  // These must come after the live entries: a set-aside second "Reminder 6" written ahead of the
  // first would win at the next read.
  sections.insert(sections.end(), reminders.Other.begin(), reminders.Other.end());
  return ProfileText(sections);
}

// 1430 gives 1430 / 60 = 23 and 1430 % 60 = 50, so "23:50".
std::string MinuteText(int minute) {
  return LeadingZero(minute / 60) + ":" + LeadingZero(minute % 60);
}

bool ParseMinute(const std::string& text, int& minute) {
  // The fixed date only completes the text for ParseNow and is then ignored; "20:15" gives 20 * 60
  // + 15 = 1215.
  TNow now;
  if (!ParseNow("2000-01-01 " + text, now)) return false;
  minute = now.Hour * 60 + now.Minute;
  return true;
}

std::string RemindersPath(const TSettingsFile& settings) {
  return (Utf8Path(settings.Path()).parent_path() / kRemindersFileName).string();
}

TReminderFile::TReminderFile(const std::string& path) : Path_(platform::FullPath(path)) {}

TReminders TReminderFile::Read() const {
  std::string bytes;
  const ReadResult read = ReadWholeFile(Path_, bytes);
  if (read == ReadResult::Read) return ParseReminders(bytes);
  // Losing what we cannot read would drop the user's reminders at the next write.
  if (platform::Exists(Path_)) throw TReminderFileError("cannot read " + Path_);
  // With no file yet, the set is empty and NextId is 1.
  return {};
}

TReminders TReminderFile::Change(const std::function<bool(TReminders&)>& change) {
  // The lock object lives to the end of the function, so it spans the read as well as the write.
  // With the read outside it, two writers could both see NextId 5 and give out the same id.
  platform::FileLock lock;
  switch (lock.Take(LockPath(), kLockWaitMilliseconds)) {
    case platform::FileLock::Result::Locked:
      break;
    case platform::FileLock::Result::Busy:
      throw TReminderFileError("busy: " + LockPath());
    case platform::FileLock::Result::Failed:
      throw TReminderFileError("cannot lock " + LockPath());
  }
  TReminders reminders = Read();
  // The set is returned as the callback left it, written or not, so a callback that gives false
  // must not have altered it. If the callback throws, nothing is written.
  if (change(reminders)) WriteWholeProfile(Path_, RemindersText(reminders));
  return reminders;
}

int TReminderFile::AddReminder(const std::string& channel, const TDate& date, int minute) {
  int id = 0;
  Change([&](TReminders& reminders) {
    if (const TReminder* known = reminders.FindReminder(channel, date, minute)) {
      id = known->Id;
      return false;
    }
    // The raised counter goes out in the same write as the entry: with NextId 3 the reminder gets
    // 3 and the file then says 4.
    id = reminders.NextId++;
    reminders.Reminders.push_back(TReminder{id, channel, date, minute, false, 0});
    return true;
  });
  return id;
}

int TReminderFile::AddSeries(const std::string& channel, const std::string& title) {
  int id = 0;
  Change([&](TReminders& reminders) {
    // The match folds case and blanks, so a respelled title gets the existing rule's id and that
    // rule keeps its own spelling.
    if (const TSeriesRule* known = reminders.MatchingRule(channel, title)) {
      id = known->Id;
      return false;
    }
    id = reminders.NextId++;
    reminders.Rules.push_back(TSeriesRule{id, channel, title});
    return true;
  });
  return id;
}

bool TReminderFile::Remove(int id) {
  bool removed = false;
  // The assigned value is also the answer to Change, so an unknown id leaves the file unwritten.
  Change([&](TReminders& reminders) { return removed = reminders.Remove(id); });
  return removed;
}

}  // namespace orvex::viewer::core
