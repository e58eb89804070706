#include "viewer/core/programmes.h"

#include <optional>
#include <utility>

#include "common/file_read.h"
#include "common/path.h"
#include "common/platform.h"
#include "common/text.h"
#include "viewer/core/codepage.h"
#include "viewer/core/file_lines.h"
#include "viewer/core/local_instants.h"

namespace orvex::viewer::core {

namespace {

constexpr std::int32_t kDayMinutes = 1440;

// The lines of a programme file before its entries: header, dashes, and the line that
// is empty unless the block began with a continuation.
constexpr std::size_t kHeaderLines = 3;

// The store's names hold no year, and the extractor stamps each file with the date its
// posting was written, a few days before the file's date. A file stamped long before
// that date, or long after it, holds the same day of another year.
constexpr int kDaysBeforeForAnotherYear = 200;
constexpr int kDaysAfterForAnotherYear = 165;

bool WrittenForAnotherYear(const std::string& name, const TDate& date) {
  const std::optional<TDate> modified = ModifiedDate(name);
  if (!modified) return false;
  const int later = DayNumber(*modified) - DayNumber(date);
  return later < -kDaysBeforeForAnotherYear || later > kDaysAfterForAnotherYear;
}

// A decimal part of a time; "$" hexadecimal and the empty text are no time.
bool TimePart(const std::string& text, std::uint16_t& part) {
  if (text.empty() || text.find('$') != std::string::npos) return false;
  std::int32_t value = 0;
  if (!StrToInt(text, value)) return false;
  part = static_cast<std::uint16_t>(value);
  return true;
}

// One entry line, already trimmed and in 1251. False for a line without a usable time.
bool ParseEntry(const std::string& line, const TProgram* previous, TProgram& entry) {
  const std::string time = ExtractWord(1, line, " ");
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  if (!TimePart(ExtractWord(1, time, ".:"), hour) ||
      !TimePart(ExtractWord(2, time, ".:"), minute)) {
    return false;
  }
  entry = TProgram::Create(hour, minute, TrimCopy(WordsAfter(line, 1)), previous);
  return true;
}

// The moment `now` stands for: the clock's instant, or its wall time read alone.
std::optional<std::int64_t> NowInstant(const TNow& now, std::int32_t minute) {
  if (now.Utc) return now.Utc;
  const std::optional<TInstant> instant = WallInstant(now.Date, minute);
  return instant ? std::optional<std::int64_t>(instant->Utc) : std::nullopt;
}

// The last entry of a day list of `date` that has begun by the moment: by the instants of
// the list (local_instants.h), which differ from the minutes only on the nights of the
// summer-time changes; by `minute` (from the date's midnight) where the zone cannot tell.
// An entry that would start before the one before it begins never.
int LastStartedBy(const TPrograms& list, const TDate& date, std::int32_t minute,
                  std::optional<std::int64_t> instant) {
  int result = -1;
  TInstantChain chain;
  for (int i = 0; i < list.Count(); ++i) {
    const std::int32_t dayMinute = list.At(i)->DayMinute;
    if (instant) {
      const int days = dayMinute / kDayMinutes;
      const std::optional<TInstant> start =
          dayMinute < 2 * kDayMinutes
              ? chain.Next(days == 0 ? date : NextDay(date), dayMinute % kDayMinutes)
              : std::nullopt;
      if (start && start->Utc <= *instant) result = i;
    } else if (dayMinute <= minute) {
      result = i;
    }
  }
  return result;
}

void AddEntry(TPrograms& list, TProgram entry) {
  std::string text = entry.EntryText();
  list.Add(std::move(text), std::move(entry));
}

}  // namespace

std::int32_t MinuteOfDay(std::uint16_t hour, std::uint16_t minute) {
  return static_cast<std::int32_t>(hour) * 60 + minute;
}

TProgram TProgram::Create(std::uint16_t hour, std::uint16_t minute, std::string title,
                          const TProgram* previous) {
  TProgram entry;
  entry.Hour = hour;
  entry.Minute = minute;
  entry.Title = std::move(title);
  entry.DayMinute = MinuteOfDay(hour, minute);
  if (previous != nullptr && previous->DayMinute > entry.DayMinute) entry.DayMinute += kDayMinutes;
  return entry;
}

TProgram TProgram::CreateCarried(const TProgram& source) {
  TProgram entry = source;
  if (entry.DayMinute >= kDayMinutes) entry.DayMinute -= kDayMinutes;
  return entry;
}

std::string TProgram::EntryText() const {
  return LeadingZero(Hour) + ":" + LeadingZero(Minute) + " " + Title;
}

int TPrograms::Add(std::string text, TProgram entry) {
  Lines_.push_back(TLine{std::move(text), std::make_unique<TProgram>(std::move(entry))});
  return Count() - 1;
}

void TPrograms::Insert(int index, std::string text, TProgram entry) {
  Lines_.insert(Lines_.begin() + index,
                TLine{std::move(text), std::make_unique<TProgram>(std::move(entry))});
}

void TPrograms::Move(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
  TLine line = std::move(Lines_[static_cast<std::size_t>(from)]);
  Lines_.erase(Lines_.begin() + from);
  Lines_.insert(Lines_.begin() + to, std::move(line));
}

void TPrograms::Delete(int index) {
  if (index >= 0 && index < Count()) Lines_.erase(Lines_.begin() + index);
}

const TProgram* TPrograms::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Lines_[static_cast<std::size_t>(index)].Object.get();
}

const std::string& TPrograms::Text(int index) const {
  return Lines_.at(static_cast<std::size_t>(index)).Text;
}

void TPrograms::AtFree(int index) {
  Delete(index);
}

TStore::TStore(std::string targetDir, TErrorSink errors)
    : TargetDir_(std::move(targetDir)), Errors_(std::move(errors)) {}

std::string TStore::ProgrammeFileName(const TChannel& channel, const TDate& date) const {
  // The id in the system's file names, where the extractor writes it from its 866.
  return TargetDir_ + LeadingZero(date.Month) + NativePathStyle().Separator +
         LeadingZero(date.Day) + "." + platform::FileName(channel.Id, CodePage::Cp1251);
}

bool TStore::LoadProgrammeFile(const TChannel& channel, TPrograms& list, const TDate& date) const {
  const std::string name = ProgrammeFileName(channel, date);
  if (WrittenForAnotherYear(name, date)) return false;
  std::string bytes;
  const ReadResult read = ReadWholeFile(name, bytes);
  if (read == ReadResult::CannotOpen) return false;
  TLines lines = SplitLines(bytes);
  // After a failed read the last line may be a piece of one.
  if (read == ReadResult::ReadFailed && lines.LastLineOpen) lines.Lines.pop_back();

  std::optional<TProgram> previous;
  for (std::size_t i = kHeaderLines; i < lines.Lines.size(); ++i) {
    std::string line = TrimCopy(lines.Lines[i]);
    if (line.empty()) continue;
    TProgram entry;
    if (!ParseEntry(Cp866ToCp1251(line), previous ? &*previous : nullptr, entry)) continue;
    previous = entry;
    AddEntry(list, std::move(entry));
  }
  if (read == ReadResult::ReadFailed) {
    if (Errors_) {
      Errors_(ErrorCaption(), W("Невозможно обработать программу ") +
                                  platform::FileNameText(name, CodePage::Cp1251));
    }
    return false;
  }
  return true;
}

bool TStore::LoadDay(const TChannel& channel, TPrograms& list, int& current, const TDate& date,
                     const TNow& now) const {
  current = -1;
  if (!LoadProgrammeFile(channel, list, date)) return false;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list.At(i)->DayMinute >= kDayMinutes) list.AtFree(i);
  }
  TPrograms previousDay;
  if (LoadProgrammeFile(channel, previousDay, PreviousDay(date))) {
    int position = 0;
    for (int i = 0; i < previousDay.Count(); ++i) {
      const TProgram* source = previousDay.At(i);
      if (source->DayMinute < kDayMinutes) continue;
      TProgram carried = TProgram::CreateCarried(*source);
      std::string text = carried.EntryText();
      list.Insert(position++, std::move(text), std::move(carried));
    }
  }
  current = FindCurrent(channel, list, date, now);
  return true;
}

int TStore::FindCurrent(const TChannel& channel, TPrograms& list, const TDate& date,
                        const TNow& now) const {
  if (list.Empty() || !(date == now.Date)) return -1;
  const std::int32_t minute =
      MinuteOfDay(static_cast<std::uint16_t>(now.Hour), static_cast<std::uint16_t>(now.Minute));
  const std::optional<std::int64_t> instant = NowInstant(now, minute);
  int result = LastStartedBy(list, date, minute, instant);
  if (result >= 0) return result;

  TPrograms evening;
  if (!LoadProgrammeFile(channel, evening, PreviousDay(date)) || evening.Empty()) return -1;
  const int running = LastStartedBy(evening, PreviousDay(date), minute + kDayMinutes, instant);
  if (running < 0) return -1;
  TProgram carried = TProgram::CreateCarried(*evening.At(running));
  std::string text = carried.EntryText();
  const int added = list.Add(std::move(text), std::move(carried));
  list.Move(added, 0);
  return 0;
}

}  // namespace orvex::viewer::core
