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

std::int64_t RunClock() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

TTopicStore::TTopicStore(const std::string& targetDir, std::int64_t now)
    : TargetDir_(targetDir.empty() ? std::string() : platform::FullPath(targetDir)), Now_(now) {}

std::string TTopicStore::LockPath() const {
  return AddBackslash(TargetDir_) + kLockName;
}

TTopicStore::OpenResult TTopicStore::Open(std::int64_t waitMilliseconds) {
  if (!TargetDir_.empty()) ForceDirectories(TargetDir_);
  switch (Lock_.Take(LockPath(), waitMilliseconds)) {
    case platform::FileLock::Result::Locked:
      break;
    case platform::FileLock::Result::Busy:
      return OpenResult::Busy;
    case platform::FileLock::Result::Failed:
      return OpenResult::Failed;
  }
  SweepStaleTemporaries();
  return OpenResult::Ready;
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
  Written_ = CredibleWritten(written);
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
           MaskControlBytes(platform::FileNameText(name, CodePage::Cp866)) + "\"\r\n");
}

// Once per run, under the lock, in every month directory: a month that is never written
// again would keep a killed run's temporaries for ever. The change time is the file's
// own, not the posting's date that a temporary carries as its modification time.
void TTopicStore::SweepStaleTemporaries() const {
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::string dir = AddBackslash(TargetDir_) + LeadingZero(month);
    for (const auto& name : platform::ListFiles(dir)) {
      if (!IsTemporaryName(name)) continue;
      const std::string path = AddBackslash(dir) + name;
      const auto changed = platform::ChangeTime(path);
      if (changed && *changed < Now_ - kStaleTempSeconds) platform::RemoveFile(path);
    }
  }
}

// The name is this process's own; one left by an earlier process of the same number is
// found by the caller and passed over.
std::string TTopicStore::NewTemporaryName(const std::string& dir) {
  return AddBackslash(dir) + kTempPrefix + IntToStr(platform::ProcessId()) + "-" +
         IntToStr(++TempSerial_) + kTempSuffix;
}

std::optional<std::int64_t> TTopicStore::CredibleWritten(const TDateTime& written) const {
  const auto seconds = SecondsOfLocalDateTime(written);
  if (seconds && *seconds > Now_ + kFutureSeconds) return std::nullopt;
  return seconds;
}

// A file stamped in the future got a date nobody should believe: it stands for nothing
// and is replaced.
bool TTopicStore::IsLastYears(std::optional<std::int64_t> written,
                              std::optional<std::int64_t> modified) const {
  if (modified && *modified > Now_ + kFutureSeconds) return true;
  return written && modified && *modified < *written - kLastYearSeconds;
}

// Under the lock nobody else writes the store: last year's file is replaced by one
// rename, so that a reader finds the old file or the new one. A new name is published
// without replacing, so that a writer the lock cannot see keeps its file.
TTopicStore::Outcome TTopicStore::Publish(const TPendingTopic& topic) {
  if (topic.ReplacesLastYears)
    return platform::RenameOver(topic.Temp, topic.Name) ? Outcome::Published : Outcome::Failed;
  switch (platform::PublishFile(topic.Temp, topic.Name)) {
    case platform::PublishResult::Published:
      return Outcome::Published;
    case platform::PublishResult::Exists:
      return Outcome::Stands;
    default:
      return Outcome::Failed;
  }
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
    created = platform::CreateNewFileUnflushed(temp, text, Written_.value_or(Now_));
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
  Pending_.push_back({temp, TopicName_, FirstMessage_, ReplacesLastYears_});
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
  std::unordered_set<std::string> published;  // month directories with a new name
  for (std::size_t i = 0; i < Pending_.size(); ++i) {
    const TPendingTopic& topic = Pending_[i];
    if (!flushed[i]) {
      platform::RemoveFile(topic.Temp);
      Report(topic.FirstMessage, "unable to write", topic.Name);
      continue;
    }
    switch (Publish(topic)) {
      case Outcome::Published:
        ++TopicCount_;
        published.insert(ExtractPath(topic.Name));
        break;
      case Outcome::Stands:  // a writer the lock does not see was quicker: its file stands
        platform::RemoveFile(topic.Temp);
        break;
      case Outcome::Failed:
        platform::RemoveFile(topic.Temp);
        Report(topic.FirstMessage, "unable to write", topic.Name);
        break;
    }
  }
  // A crash after the run must not take back the names it published.
  for (const auto& dir : published) platform::SyncDirectory(dir);
  Pending_.clear();
  PendingNames_.clear();
}

}  // namespace orvex
