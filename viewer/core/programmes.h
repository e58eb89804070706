// Programme files of the store and the day list of one channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/control_file.h"
#include "viewer/core/errors.h"

namespace orvex::viewer::core {

// hour * 60 + minute, each taken as 16 bits unsigned.
std::int32_t MinuteOfDay(std::uint16_t hour, std::uint16_t minute);

// One programme entry. Hour and minute are as written in the file, not limited to a clock.
struct TProgram {
  std::uint16_t Hour = 0;
  std::uint16_t Minute = 0;
  std::string Title;  // 1251
  // Minutes from the midnight that starts the list's day; 1440 and more after the next one.
  std::int32_t DayMinute = 0;

  // An entry read after `previous` (none for the first): when the previous entry starts
  // later, this one lies past midnight and gets 1440 more.
  static TProgram Create(std::uint16_t hour, std::uint16_t minute, std::string title,
                         const TProgram* previous);
  // A copy for the day after: DayMinute loses 1440 when it has them.
  static TProgram CreateCarried(const TProgram& source);

  // "07:05 Title".
  std::string EntryText() const;
};

// Lines of entry text, each owning its entry, in insertion order.
class TPrograms {
 public:
  int Count() const { return static_cast<int>(Lines_.size()); }
  bool Empty() const { return Lines_.empty(); }

  // Appends a line, giving its index.
  int Add(std::string text, TProgram entry);
  void Insert(int index, std::string text, TProgram entry);
  // Moves line `from` so that it stands at `to`.
  void Move(int from, int to);
  void Delete(int index);

  // The entry of line `index`; nullptr when out of range.
  const TProgram* At(int index) const;
  const std::string& Text(int index) const;
  // Deletes line `index` with its entry; nothing when out of range.
  void AtFree(int index);

 private:
  struct TLine {
    std::string Text;
    std::unique_ptr<TProgram> Object;
  };
  std::vector<TLine> Lines_;
};

// The programme files below one TargetDir. Every call reads the files from disk.
class TStore {
 public:
  // targetDir ends with the separator (as ReadControlFile leaves it); errors: where a
  // damaged file is reported; may be empty.
  TStore(std::string targetDir, TErrorSink errors);

  // TargetDir, MM, separator, DD, ".", Id as the system names files (platform::FileName).
  // The year is not part of it.
  std::string ProgrammeFileName(const TChannel& channel, const TDate& date) const;

  // Appends the entries of the channel's file for the date. False when the file cannot be
  // opened or was written for another year (modified more than 200 days before the date
  // or more than 165 days after it; no message), or cannot be read through ("Невозможно
  // обработать программу " and the file name to the error sink; what was appended stays).
  bool LoadProgrammeFile(const TChannel& channel, TPrograms& list, const TDate& date) const;

  // Fills the empty list with the day: the hours after midnight from the previous day's
  // file, then the date's own entries before its midnight. `current` is the entry on at
  // `now`, or -1. False (current -1) when the date's own file cannot be read.
  bool LoadDay(const TChannel& channel, TPrograms& list, int& current, const TDate& date,
               const TNow& now) const;

  // The entry on at `now` in a day list of `date`, or -1; only today has one. Before the
  // day's first entry, the programme still running from the evening before is put at the
  // top of the list and is the answer.
  int FindCurrent(const TChannel& channel, TPrograms& list, const TDate& date,
                  const TNow& now) const;

 private:
  std::string TargetDir_;
  TErrorSink Errors_;
};

}  // namespace orvex::viewer::core
