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
      Prefix_(AddBackslash(TargetDir_)),
      Now_(now),
      ProcessId_(platform::ProcessId()),
      NameIndex_(0, TNameHash{this}, TNameEqual{this}) {}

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
    if (name.State == Stage::Written) platform::RemoveFile(TempOf(name));
  }
}

// Names are held behind the target directory; the path is cut as TopicName cuts it.
std::string TTopicStore::PathOf(const TName& name) const {
  return Cut(Prefix_ + name.Name);
}

// The name is this process's own; one left by an earlier process of the same number is
// found by the writer and passed over.
std::string TTopicStore::TempOf(const TName& name) const {
  return AddBackslash(ExtractPath(PathOf(name))) + kTempPrefix + IntToStr(ProcessId_) + "-" +
         IntToStr(static_cast<std::int32_t>(name.TempSerial)) + kTempSuffix;
}

// The postings' keys come in ascending order from the callers: a search finds them, with
// no map beside the list.
std::size_t TTopicStore::PostingOfKey(std::size_t key) const {
  if (!KeysAscend_) {
    const auto found = PostingOfKey_.find(key);
    return found == PostingOfKey_.end() ? kNoPosting : found->second;
  }
  const auto found = std::lower_bound(
      Postings_.begin(), Postings_.end(), key,
      [](const TPostingDate& posting, std::size_t wanted) { return posting.Key < wanted; });
  return found == Postings_.end() || found->Key != key
             ? kNoPosting
             : static_cast<std::size_t>(found - Postings_.begin());
}

void TTopicStore::BeginPosting(std::size_t key, std::int32_t firstMessage,
                               const TDateTime& written) {
  if (GivingAgain_) {
    CurrentPosting_ = PostingOfKey(key);
    if (CurrentPosting_ != kNoPosting) Postings_[CurrentPosting_].Blocks = 0;
    return;
  }
  if (KeysAscend_ && !Postings_.empty() && key <= Postings_.back().Key) {
    KeysAscend_ = false;
    for (std::size_t i = 0; i < Postings_.size(); ++i) PostingOfKey_[Postings_[i].Key] = i;
  }
  CurrentPosting_ = Postings_.size();
  if (!KeysAscend_) PostingOfKey_[key] = CurrentPosting_;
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
  const auto channelNumber =
      ChannelNumbers_.try_emplace(channel.Id, static_cast<std::uint32_t>(ChannelNumbers_.size()))
          .first->second;
  auto [known, first] = NameOfKey_.try_emplace({channelNumber, month, day}, kNone);
  if (first) {
    const std::string topicName = TopicName(channel, month, day);
    // Checked here, not left to the file system: a separator in the id would make a
    // directory, and some systems refuse a bad name only when the file is published.
    if (platform::IsValidFileName(LeadingZero(day) + "." + channel.Id)) {
      const std::string_view held =
          std::string_view(topicName).substr(std::min(Prefix_.size(), topicName.size()));
      const auto found = NameIndex_.find(held);
      if (found != NameIndex_.end()) {
        known->second = *found;
      } else {
        // The one look at the name in this run: nobody else writes the store while we hold
        // its lock.
        TName& name = Names_.emplace_back();
        name.Name = held;
        const platform::FileStatus disk = platform::StatusOf(topicName);
        name.Exists = disk.Exists;
        name.HasModified = disk.Modified.has_value();
        name.Modified = disk.Modified.value_or(0);
        known->second = static_cast<std::uint32_t>(Names_.size() - 1);
        NameIndex_.insert(known->second);
      }
    }
  }
  if (known->second == kNone) {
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
    const auto added = static_cast<std::uint32_t>(Candidates_.size());
    TCandidate& candidate = Candidates_.emplace_back();
    candidate.Posting = static_cast<std::uint32_t>(posting);
    candidate.Block = block;
    candidate.Failed = 0;
    (name.Last == kNone ? name.First : Candidates_[name.Last].Next) = added;
    name.Last = added;
    if (!Takes(name, name.Winner, candidate)) return false;
    if (name.Winner != kNone) {
      const std::size_t before = Candidates_[name.Winner].Posting;
      if (--Postings_[before].Winners == 0 && before != posting)
        Winnerless_.push_back(Postings_[before].Key);
    }
    ++Postings_[posting].Winners;
    name.Winner = added;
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
  const std::size_t posting = PostingOfKey(key);
  return posting != kNoPosting && Postings_[posting].Winners != 0;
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
  Texts_[static_cast<std::uint32_t>(Current_)].assign(Text_);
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

// Read as local time once per posting, and only when a file is compared or written.
std::optional<std::int64_t> TTopicStore::CredibleWritten(TPostingDate& posting) {
  if (!posting.Known) {
    posting.Known = true;
    const auto seconds = SecondsOfLocalDateTime(posting.Written);
    posting.Credible = seconds && *seconds <= Now_ + kFutureSeconds;
    posting.Seconds = seconds.value_or(0);
  }
  return posting.Credible ? std::optional<std::int64_t>(posting.Seconds) : std::nullopt;
}

// The modification time that a candidate's file gets.
std::int64_t TTopicStore::FileTimeOf(const TCandidate& candidate) {
  return CredibleWritten(Postings_[candidate.Posting]).value_or(Now_);
}

// Whether the candidate takes the name from what it holds by then: the file of the
// candidate `winner`, or with none the file found on disk.
bool TTopicStore::Takes(const TName& name, std::uint32_t winner, const TCandidate& candidate) {
  std::optional<std::int64_t> modified;
  if (winner != kNone) {
    modified = FileTimeOf(Candidates_[winner]);
  } else if (name.Exists) {
    if (name.HasModified) modified = name.Modified;
  } else {
    return true;
  }
  return IsLastYears(CredibleWritten(Postings_[candidate.Posting]), modified);
}

// The decision of the name again, without the candidates that failed.
void TTopicStore::ChooseAgain(TName& name) {
  name.Winner = kNone;
  for (std::uint32_t i = name.First; i != kNone; i = Candidates_[i].Next) {
    if (!Candidates_[i].Failed && Takes(name, name.Winner, Candidates_[i])) name.Winner = i;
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
  const std::string temp = TempOf(name), path = PathOf(name);
  if (name.Exists) return platform::RenameOver(temp, path) ? Outcome::Published : Outcome::Failed;
  switch (platform::PublishFile(temp, path)) {
    case platform::PublishResult::Published:
      return Outcome::Published;
    case platform::PublishResult::Exists:
      return Outcome::Stands;
    default:
      return Outcome::Failed;
  }
}

// The candidate that holds the name now wants its text given again.
void TTopicStore::Want(std::size_t index) {
  const TCandidate& winner = Candidates_[Names_[index].Winner];
  Wanted_[{Postings_[winner.Posting].Key, winner.Block}] = index;
}

// The winner's block could not be written: reported with its posting's number, it makes
// way for the next candidate, whose text is then wanted again.
void TTopicStore::Fail(std::size_t index, const char* what) {
  TName& name = Names_[index];
  TCandidate& failed = Candidates_[name.Winner];
  Report(Postings_[failed.Posting].FirstMessage, what, PathOf(name));
  failed.Failed = 1;
  Texts_.erase(static_cast<std::uint32_t>(index));
  name.TextOf = kNone;
  ChooseAgain(name);
  name.State = name.Winner == kNone ? Stage::Done : Stage::Deciding;
  if (name.Winner != kNone) Want(index);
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
platform::CreateResult TTopicStore::WriteWinner(TName& name, const std::string& text,
                                                std::int64_t modified) {
  platform::CreateResult created = platform::CreateResult::Exists;
  for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
    name.TempSerial = TempSerial_.fetch_add(1, std::memory_order_relaxed) + 1;
    created = platform::CreateNewFileUnflushed(TempOf(name), text, modified);
  }
  return created;
}

void TTopicStore::Finish(const TGiveAgain& giveAgain) {
  for (std::size_t i = 0; i < Names_.size(); ++i) {
    TName& name = Names_[i];
    if (name.State != Stage::Deciding || name.Winner == kNone) continue;
    if (name.TextOf == name.Winner) {
      name.State = Stage::Wanted;
    } else if (TextsAtTheEnd_) {
      Want(i);
    }
  }
  std::vector<std::string> published;  // month directories with a new name
  for (;;) {
    // Write what is wanted; the next candidates of those that fail want their texts. The
    // files are written by several threads, the failures reported afterwards in the order
    // of the names.
    std::vector<std::size_t> wanted;
    std::vector<std::int64_t> times;
    std::vector<const std::string*> texts;
    for (std::size_t i = 0; i < Names_.size(); ++i) {
      TName& name = Names_[i];
      if (name.State != Stage::Wanted) continue;
      MakeDirectory(ExtractPath(PathOf(name)));
      wanted.push_back(i);
      times.push_back(FileTimeOf(Candidates_[name.Winner]));
      texts.push_back(&Texts_[static_cast<std::uint32_t>(i)]);
    }
    std::vector<platform::CreateResult> created(wanted.size());
    InParallel(wanted.size(), kWriters, kFilesPerWriter, [&](std::size_t k) {
      created[k] = WriteWinner(Names_[wanted[k]], *texts[k], times[k]);
    });
    // Written or not, the texts have served: a next candidate's is given again.
    for (const std::size_t i : wanted) Texts_.erase(static_cast<std::uint32_t>(i));
    std::vector<std::size_t> written;
    std::vector<std::string> temps;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      TName& name = Names_[wanted[k]];
      switch (created[k]) {
        case platform::CreateResult::Created:
          name.State = Stage::Written;
          written.push_back(wanted[k]);
          temps.push_back(TempOf(name));
          break;
        case platform::CreateResult::WriteFailed:
          Fail(wanted[k], "unable to write");
          break;
        default:
          Fail(wanted[k], "unable to create");
          break;
      }
    }
    const std::vector<bool> flushed = platform::FlushFiles(temps);
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (flushed[k]) continue;
      platform::RemoveFile(temps[k]);
      Fail(written[k], "unable to write");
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
    // Everything is on disk: publish it, on this thread alone: renames on several threads,
    // or while flushes are in flight, make the journal commit more often, not less.
    bool failed = false;
    for (std::size_t i = 0; i < Names_.size(); ++i) {
      TName& name = Names_[i];
      if (name.State != Stage::Written) continue;
      name.State = Stage::Done;
      switch (Publish(name)) {
        case Outcome::Published: {
          ++TopicCount_;
          std::string dir = ExtractPath(PathOf(name));
          if (std::find(published.begin(), published.end(), dir) == published.end())
            published.push_back(std::move(dir));
          break;
        }
        case Outcome::Stands:  // a writer the lock does not see was quicker: its file stands
          platform::RemoveFile(TempOf(name));
          break;
        case Outcome::Failed:
          platform::RemoveFile(TempOf(name));
          Fail(i, "unable to write");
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
