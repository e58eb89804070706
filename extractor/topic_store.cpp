#include "extractor/topic_store.h"

#include <ctime>

#include "common/path.h"
#include "common/platform.h"
#include "extractor/console.h"

namespace orvex {

namespace {

std::string CleanPiece(const std::string& line) {
  return TrimCopy(ReplaceText(line, "  ", " ", kShortText));
}

// The position after the run of digits that starts at `at`.
std::size_t SkipDigits(const std::string& text, std::size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

// Only names of the form our runs give: prefix, process id, "-", serial, suffix.
bool IsTemporaryName(const std::string& name) {
  const std::string prefix = kTempPrefix, suffix = kTempSuffix;
  if (name.size() <= prefix.size() + suffix.size() || !StartsWith(name, prefix)) return false;
  const std::size_t dash = SkipDigits(name, prefix.size());
  if (dash == prefix.size() || dash >= name.size() || name[dash] != '-') return false;
  const std::size_t end = SkipDigits(name, dash + 1);
  return end > dash + 1 && name.compare(end, std::string::npos, suffix) == 0;
}

}  // namespace

std::optional<std::int64_t> SecondsOfLocalDateTime(const TDateTime& when) {
  [[maybe_unused]] const auto [hour, minute, second, hundredths, day, month, year] = when;
  if (year < 1970 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 61) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

TTopicStore::TTopicStore(const std::string& targetDir)
    : TargetDir_(targetDir.empty() ? std::string() : platform::FullPath(targetDir)) {
  SweepStaleTemporaries();
}

std::string TTopicStore::TopicName(const TChannelDef& channel, std::int32_t month,
                                   std::int32_t day) const {
  const char separator = NativePathStyle().Separator;
  // The id in the system's file names, where the viewer looks for it from its 1251.
  return Cut(AddBackslash(TargetDir_) + LeadingZero(month) + separator + LeadingZero(day) + "." +
             platform::FileName(channel.Id, CodePage::Cp866));
}

bool TTopicStore::OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                            const std::string& header, std::int32_t firstMessage,
                            const TDateTime& written) {
  TopicName_ = TopicName(channel, month, day);
  FirstMessage_ = firstMessage;
  if (!channel.Enabled) return false;
  // Checked here, not left to the file system: a separator in the id would make a
  // directory, and some systems refuse a bad name only when the file is published.
  if (!platform::IsValidFileName(LeadingZero(day) + "." + channel.Id)) {
    Report(FirstMessage_, "unable to create", TopicName_);
    return false;
  }
  // A second block for a topic that waits in the batch is passed over, as if its file
  // were there already.
  if (PendingNames_.count(TopicName_) != 0) return false;
  Written_ = SecondsOfLocalDateTime(written);
  ReplacesLastYears_ = false;
  if (FileExists(TopicName_)) {
    if (!IsLastYears(Written_, platform::ModificationTime(TopicName_))) return false;
    ReplacesLastYears_ = true;
  }
  Text_ = header + "\r\n" + PadRight("", header.size(), '-') + "\r\n";
  return true;
}

void TTopicStore::WriteEntry(const std::string& line) {
  Text_ += "\r\n" + CleanPiece(line);
}

void TTopicStore::WriteContinuation(const std::string& line) {
  Text_ += " " + CleanPiece(line);
}

void TTopicStore::Report(std::int32_t firstMessage, const char* what, const std::string& name) {
  // The console is 866, like the control file the id came from.
  WriteOut("\r" + IntToStr(firstMessage) + ": " + what + " \"" +
           platform::FileNameText(name, CodePage::Cp866) + "\"\r\n");
}

// Once per run, in every month directory: a month that is never written again would
// keep a killed run's temporaries for ever.
void TTopicStore::SweepStaleTemporaries() const {
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::string dir = AddBackslash(TargetDir_) + LeadingZero(month);
    for (const auto& entry : platform::ListFiles(dir)) {
      if (IsTemporaryName(entry.Name) && entry.AgeSeconds > kStaleTempSeconds) {
        platform::RemoveFile(AddBackslash(dir) + entry.Name);
      }
    }
  }
}

// The name is this process's own; one left by an earlier process of the same number is
// found by the caller and passed over.
std::string TTopicStore::NewTemporaryName(const std::string& dir) {
  return AddBackslash(dir) + kTempPrefix + IntToStr(platform::ProcessId()) + "-" +
         IntToStr(++TempSerial_) + kTempSuffix;
}

bool TTopicStore::IsLastYears(std::optional<std::int64_t> written,
                              std::optional<std::int64_t> modified) {
  return written && modified && *modified < *written - kLastYearSeconds;
}

TTopicStore::Outcome TTopicStore::Publish(const std::string& temp, const std::string& name) {
  switch (platform::PublishFile(temp, name)) {
    case platform::PublishResult::Published:
      return Outcome::Published;
    case platform::PublishResult::Exists:
      return Outcome::Stands;
    default:
      return Outcome::Failed;
  }
}

// Last year's file is first moved aside under a temporary name of this run: only one run
// can move it, and the file moved is then judged itself, so a file that another run
// published meanwhile goes back and is never replaced. The final name holds only
// complete files; it is free for the moment between the two steps, and a run killed
// there leaves the day to the next run and the old file to the sweep.
TTopicStore::Outcome TTopicStore::ReplaceLastYears(const TPendingTopic& topic) {
  const std::string& temp = topic.Temp;
  const std::string& name = topic.Name;
  const std::string dir = ExtractPath(name);
  std::string aside = NewTemporaryName(dir);
  for (int attempt = 0; attempt < 100 && FileExists(aside); ++attempt)
    aside = NewTemporaryName(dir);
  if (!platform::MoveToNewName(name, aside)) {
    // Still last year's: it cannot be moved. Gone or replaced meanwhile: as for a new file.
    if (IsLastYears(topic.Written, platform::ModificationTime(name))) return Outcome::Failed;
    return Publish(temp, name);
  }
  const auto modified = platform::ModificationTime(aside);
  const bool theirs = modified ? !IsLastYears(topic.Written, modified) : FileExists(aside);
  if (theirs) {
    if (platform::PublishFile(aside, name) != platform::PublishResult::Published) {
      platform::RemoveFile(aside);
    }
    return Outcome::Stands;
  }
  const Outcome outcome = Publish(temp, name);
  if (outcome != Outcome::Failed ||
      platform::PublishFile(aside, name) != platform::PublishResult::Published) {
    platform::RemoveFile(aside);
  }
  return outcome;
}

void TTopicStore::CloseTopic() {
  const std::string dir = ExtractPath(TopicName_);
  // Made once a run: a store takes at most twelve month directories, a run thousands of
  // topics.
  if (MadeDirs_.count(dir) == 0) {
    ForceDirectories(dir);
    if (FileExists(dir)) MadeDirs_.insert(dir);
  }
  const std::string text = std::move(Text_);
  Text_.clear();

  platform::CreateResult created = platform::CreateResult::Exists;
  std::string temp;
  for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
    temp = NewTemporaryName(dir);
    created = platform::CreateNewFileUnflushed(temp, text, Written_);
  }
  switch (created) {
    case platform::CreateResult::Created:
      break;
    case platform::CreateResult::WriteFailed:
      Report(FirstMessage_, "unable to write", TopicName_);
      return;
    default:
      Report(FirstMessage_, "unable to create", TopicName_);
      return;
  }
  Pending_.push_back({temp, TopicName_, FirstMessage_, Written_, ReplacesLastYears_});
  PendingNames_.insert(TopicName_);
  if (!Batching_) PublishPending();
}

void TTopicStore::EndBatch() {
  Batching_ = false;
  PublishPending();
}

void TTopicStore::PublishPending() {
  std::vector<std::string> temps;
  for (const auto& topic : Pending_) temps.push_back(topic.Temp);
  const std::vector<bool> flushed = platform::FlushFiles(temps);
  for (std::size_t i = 0; i < Pending_.size(); ++i) {
    const TPendingTopic& topic = Pending_[i];
    if (!flushed[i]) {
      platform::RemoveFile(topic.Temp);
      Report(topic.FirstMessage, "unable to write", topic.Name);
      continue;
    }
    switch (topic.ReplacesLastYears ? ReplaceLastYears(topic) : Publish(topic.Temp, topic.Name)) {
      case Outcome::Published:
        ++TopicCount_;
        break;
      case Outcome::Stands:  // another run was quicker: its file stands
        platform::RemoveFile(topic.Temp);
        break;
      case Outcome::Failed:
        platform::RemoveFile(topic.Temp);
        Report(topic.FirstMessage, "unable to write", topic.Name);
        break;
    }
  }
  Pending_.clear();
  PendingNames_.clear();
}

}  // namespace orvex
