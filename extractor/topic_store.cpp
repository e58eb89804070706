#include "extractor/topic_store.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "common/parallel.h"
#include "common/path.h"
#include "common/platform.h"
#include "extractor/console.h"

namespace orvex {

namespace {

// What TrimCopy(ReplaceText(line, "  ", " ")) gives, appended: each pair of spaces
// becomes one, scanning on after the space put in, so a run of n spaces keeps (n + 1) / 2.
void AppendCleanPiece(std::string& out, std::string_view line) {
  line = line.substr(0, kShortText);
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != ' ') {
      out += line[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < line.size() && line[i] == ' ') ++run, ++i;
    out.append((run + 1) / 2, ' ');
  }
  while (out.size() > start && out.back() == ' ') out.pop_back();
  std::size_t lead = start;
  while (lead < out.size() && out[lead] == ' ') ++lead;
  out.erase(start, lead - start);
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
  return platform::SecondsOfLocalTime(local);
}

std::int64_t RunClock() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

TTopicStore::TTopicStore(const std::string& targetDir, std::int64_t now)
    : TargetDir_(targetDir.empty() ? std::string() : platform::FullPath(targetDir)),
      Now_(now),
      ProcessId_(platform::ProcessId()) {}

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

TTopicStore::~TTopicStore() {
  // What was not published stays unpublished: a temporary left would wait for the sweep.
  for (const auto& name : Names_) {
    if (name.State == Stage::Written) platform::RemoveFile(name.Temp);
  }
}

void TTopicStore::BeginPosting(std::size_t key, std::int32_t firstMessage,
                               const TDateTime& written) {
  if (GivingAgain_) {
    const auto found = PostingOfKey_.find(key);
    CurrentPosting_ = found == PostingOfKey_.end() ? kNoPosting : found->second;
    if (CurrentPosting_ != kNoPosting) Postings_[CurrentPosting_].Blocks = 0;
    return;
  }
  PostingOfKey_[key] = CurrentPosting_ = Postings_.size();
  TPostingDate date;
  date.Key = key;
  date.FirstMessage = firstMessage;
  date.Written = written;
  Postings_.push_back(date);
}

bool TTopicStore::OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                            const std::string& header, std::int32_t firstMessage,
                            const TDateTime& written) {
  if (!channel.Enabled) return false;
  // A posting names the same few hundred files again and again: each is made once a run.
  NameKey_.assign(reinterpret_cast<const char*>(&month), sizeof month);
  NameKey_.append(reinterpret_cast<const char*>(&day), sizeof day);
  NameKey_ += channel.Id;
  auto [known, first] = NameOfKey_.try_emplace(NameKey_, kNoName);
  if (first) {
    const std::string topicName = TopicName(channel, month, day);
    // Checked here, not left to the file system: a separator in the id would make a
    // directory, and some systems refuse a bad name only when the file is published.
    if (platform::IsValidFileName(LeadingZero(day) + "." + channel.Id)) {
      auto [found, added] = NameIndex_.try_emplace(topicName, Names_.size());
      if (added) {
        // The one look at the name in this run: nobody else writes the store while we hold
        // its lock.
        TName name;
        name.Name = topicName;
        name.Disk = platform::StatusOf(topicName);
        Names_.push_back(std::move(name));
      }
      known->second = found->second;
    }
  }
  if (known->second == kNoName) {
    if (!GivingAgain_) Report(firstMessage, "unable to create", TopicName(channel, month, day));
    return false;
  }
  if (!GivingAgain_ &&
      (CurrentPosting_ == kNoPosting || Postings_[CurrentPosting_].FirstMessage != firstMessage ||
       Postings_[CurrentPosting_].Written != written)) {
    BeginPosting(kNoPosting - 1 - Postings_.size(), firstMessage, written);
  }
  if (CurrentPosting_ == kNoPosting) return false;
  const std::size_t posting = CurrentPosting_;
  const std::uint32_t block = ++Postings_[posting].Blocks;

  if (GivingAgain_) {
    const auto wanted = Wanted_.find({Postings_[posting].Key, block});
    if (wanted == Wanted_.end()) return false;
    Current_ = wanted->second;
  } else {
    TName& name = Names_[known->second];
    name.Candidates.push_back({posting, block, false});
    if (!Takes(name, name.Winner, name.Candidates.back())) return false;
    if (name.Winner >= 0) {
      const std::size_t before = name.Candidates[static_cast<std::size_t>(name.Winner)].Posting;
      if (--Postings_[before].Winners == 0 && before != posting)
        Winnerless_.push_back(Postings_[before].Key);
    }
    ++Postings_[posting].Winners;
    name.Winner = static_cast<int>(name.Candidates.size()) - 1;
    Current_ = known->second;
    if (TextsAtTheEnd_) return false;
  }
  // The block is gathered in one buffer that keeps its room from block to block.
  Text_.assign(header);
  Text_ += "\r\n";
  Text_.append(header.size(), '-');
  Text_ += "\r\n";
  return true;
}

bool TTopicStore::HoldsWinners(std::size_t key) const {
  const auto found = PostingOfKey_.find(key);
  return found != PostingOfKey_.end() && Postings_[found->second].Winners != 0;
}

std::vector<std::size_t> TTopicStore::TakeWinnerless() {
  return std::exchange(Winnerless_, {});
}

void TTopicStore::WriteEntry(std::string_view line) {
  Text_ += "\r\n";
  AppendCleanPiece(Text_, line);
}

void TTopicStore::WriteContinuation(std::string_view line) {
  Text_ += ' ';
  AppendCleanPiece(Text_, line);
}

void TTopicStore::CloseTopic() {
  TName& name = Names_[Current_];
  // At its size: thousands of texts wait here for the end of the run.
  name.Text.assign(Text_);
  Text_.clear();
  name.TextOf = name.Winner;
  if (GivingAgain_) name.State = Stage::Wanted;
}

void TTopicStore::Report(std::int32_t firstMessage, const char* what, const std::string& name) {
  WriteOut("\r" + IntToStr(firstMessage) + ": " + what + " \"" + ConsoleName(name) + "\"\r\n");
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
  const std::uint32_t serial = TempSerial_.fetch_add(1, std::memory_order_relaxed) + 1;
  return AddBackslash(dir) + kTempPrefix + IntToStr(ProcessId_) + "-" + IntToStr(serial) +
         kTempSuffix;
}

// Read as local time once per posting, and only when a file is compared or written.
std::optional<std::int64_t> TTopicStore::CredibleWritten(TPostingDate& posting) {
  if (!posting.Known) {
    posting.Known = true;
    posting.Seconds = SecondsOfLocalDateTime(posting.Written);
    if (posting.Seconds && *posting.Seconds > Now_ + kFutureSeconds) posting.Seconds.reset();
  }
  return posting.Seconds;
}

// The modification time that a candidate's file gets.
std::int64_t TTopicStore::FileTimeOf(const TCandidate& candidate) {
  return CredibleWritten(Postings_[candidate.Posting]).value_or(Now_);
}

// Whether the candidate takes the name from what it holds by then: the file of the
// candidate `winner`, or with none the file found on disk.
bool TTopicStore::Takes(const TName& name, int winner, const TCandidate& candidate) {
  std::optional<std::int64_t> modified;
  if (winner >= 0) {
    modified = FileTimeOf(name.Candidates[static_cast<std::size_t>(winner)]);
  } else if (name.Disk.Exists) {
    modified = name.Disk.Modified;
  } else {
    return true;
  }
  return IsLastYears(CredibleWritten(Postings_[candidate.Posting]), modified);
}

// The decision of the name again, without the candidates that failed.
void TTopicStore::ChooseAgain(TName& name) {
  name.Winner = -1;
  for (std::size_t i = 0; i < name.Candidates.size(); ++i) {
    if (!name.Candidates[i].Failed && Takes(name, name.Winner, name.Candidates[i]))
      name.Winner = static_cast<int>(i);
  }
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
TTopicStore::Outcome TTopicStore::Publish(const TName& name) const {
  if (name.Disk.Exists)
    return platform::RenameOver(name.Temp, name.Name) ? Outcome::Published : Outcome::Failed;
  switch (platform::PublishFile(name.Temp, name.Name)) {
    case platform::PublishResult::Published:
      return Outcome::Published;
    case platform::PublishResult::Exists:
      return Outcome::Stands;
    default:
      return Outcome::Failed;
  }
}

// The winner's block could not be written: reported with its posting's number, it makes
// way for the next candidate, whose text is then wanted again.
void TTopicStore::Fail(TName& name, const char* what) {
  TCandidate& failed = name.Candidates[static_cast<std::size_t>(name.Winner)];
  Report(Postings_[failed.Posting].FirstMessage, what, name.Name);
  failed.Failed = true;
  name.Text.clear();
  name.TextOf = -1;
  ChooseAgain(name);
  name.State = name.Winner < 0 ? Stage::Done : Stage::Deciding;
  if (name.Winner >= 0) {
    const TCandidate& next = name.Candidates[static_cast<std::size_t>(name.Winner)];
    Wanted_[{Postings_[next.Posting].Key, next.Block}] =
        static_cast<std::size_t>(&name - Names_.data());
  }
}

// Month directories are made once a run, before the writers start: a store takes at most
// twelve, a run thousands of topics.
void TTopicStore::MakeDirectory(const std::string& dir) {
  if (MadeDirs_.count(dir) != 0) return;
  ForceDirectories(dir);
  if (platform::IsDirectory(dir)) MadeDirs_.insert(dir);
}

// Creates the winner's temporary file, unflushed. Called on several threads at once: it
// touches only its own name and the serial of the temporaries.
platform::CreateResult TTopicStore::WriteWinner(TName& name, std::int64_t modified) {
  const std::string dir = ExtractPath(name.Name);
  platform::CreateResult created = platform::CreateResult::Exists;
  for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
    name.Temp = NewTemporaryName(dir);
    created = platform::CreateNewFileUnflushed(name.Temp, name.Text, modified);
  }
  if (created == platform::CreateResult::Created) {
    name.Text.clear();
    name.Text.shrink_to_fit();
  }
  return created;
}

void TTopicStore::Finish(const TGiveAgain& giveAgain) {
  for (std::size_t i = 0; i < Names_.size(); ++i) {
    TName& name = Names_[i];
    if (name.State != Stage::Deciding || name.Winner < 0) continue;
    if (name.TextOf == name.Winner) {
      name.State = Stage::Wanted;
    } else if (TextsAtTheEnd_) {
      const TCandidate& winner = name.Candidates[static_cast<std::size_t>(name.Winner)];
      Wanted_[{Postings_[winner.Posting].Key, winner.Block}] = i;
    }
  }
  std::vector<std::string> published;  // month directories with a new name
  for (;;) {
    // Write what is wanted; the next candidates of those that fail want their texts. The
    // files are written by several threads, the failures reported afterwards in the order
    // of the names.
    std::vector<std::size_t> wanted;
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < Names_.size(); ++i) {
      TName& name = Names_[i];
      if (name.State != Stage::Wanted) continue;
      MakeDirectory(ExtractPath(name.Name));
      wanted.push_back(i);
      times.push_back(FileTimeOf(name.Candidates[static_cast<std::size_t>(name.Winner)]));
    }
    std::vector<platform::CreateResult> created(wanted.size());
    InParallel(wanted.size(), kWriters, kFilesPerWriter,
               [&](std::size_t k) { created[k] = WriteWinner(Names_[wanted[k]], times[k]); });
    std::vector<std::size_t> written;
    std::vector<std::string> temps;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      TName& name = Names_[wanted[k]];
      switch (created[k]) {
        case platform::CreateResult::Created:
          name.State = Stage::Written;
          written.push_back(wanted[k]);
          temps.push_back(name.Temp);
          break;
        case platform::CreateResult::WriteFailed:
          Fail(name, "unable to write");
          break;
        default:
          Fail(name, "unable to create");
          break;
      }
    }
    const std::vector<bool> flushed = platform::FlushFiles(temps);
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (flushed[k]) continue;
      TName& name = Names_[written[k]];
      platform::RemoveFile(name.Temp);
      Fail(name, "unable to write");
    }
    if (!Wanted_.empty()) {
      if (giveAgain) {
        std::vector<std::size_t> keys;
        for (const auto& [candidate, name] : Wanted_) {
          if (keys.empty() || keys.back() != candidate.first) keys.push_back(candidate.first);
        }
        GivingAgain_ = true;
        for (const std::size_t key : keys) giveAgain(key);
        GivingAgain_ = false;
      }
      // A text not given again leaves its name as it was.
      for (const auto& [candidate, index] : Wanted_) {
        if (Names_[index].State == Stage::Deciding) Names_[index].State = Stage::Done;
      }
      Wanted_.clear();
      continue;
    }
    // Everything is on disk: publish it, on several threads, then count and report in the
    // order of the names.
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < Names_.size(); ++i) {
      if (Names_[i].State == Stage::Written) ready.push_back(i);
    }
    std::vector<Outcome> outcomes(ready.size());
    InParallel(ready.size(), kWriters, kFilesPerWriter,
               [&](std::size_t k) { outcomes[k] = Publish(Names_[ready[k]]); });
    bool failed = false;
    for (std::size_t k = 0; k < ready.size(); ++k) {
      TName& name = Names_[ready[k]];
      name.State = Stage::Done;
      switch (outcomes[k]) {
        case Outcome::Published: {
          ++TopicCount_;
          std::string dir = ExtractPath(name.Name);
          if (std::find(published.begin(), published.end(), dir) == published.end())
            published.push_back(std::move(dir));
          break;
        }
        case Outcome::Stands:  // a writer the lock does not see was quicker: its file stands
          platform::RemoveFile(name.Temp);
          break;
        case Outcome::Failed:
          platform::RemoveFile(name.Temp);
          Fail(name, "unable to write");
          failed = true;
          break;
      }
    }
    if (!failed) break;
  }
  // A crash after the run must not take back the names it published.
  // The month directories are flushed together: one journal commit serves them all.
  InParallel(published.size(), kWriters, 1,
             [&](std::size_t k) { platform::SyncDirectory(published[k]); });
}

}  // namespace orvex
