// The programme store: one topic file per channel and day, TargetDir/MM/DD.Id.
//
// A store has one writer at a time: a run locks the store's root (Open) before its first
// decision and keeps the lock to its end. Under the lock every temporary file in the month
// directories is a dead run's, and the sweep removes it.
//
// A run decides in memory before it writes: every day block offered for a name is a
// candidate, judged against what the name would hold by then (the file found on disk,
// looked at once, or the candidate that took it before). Only the text of the candidate
// that holds the name is kept. At the end each winner is written once under a temporary
// name in its month directory (by a few threads), all of them are flushed to disk as one
// batch, then published under their final names, and each month directory that got a name
// is flushed once. A file under a final name is therefore always complete, and a run
// killed before its end leaves the store as it was. A winner that cannot be written makes
// way for the next candidate of its name, whose text the caller gives again; what failed
// is reported in the order of the names, whichever thread met it.
//
// The paths hold no year. Each published file takes the written date-time of its posting
// as its modification time, so a file that is much older than the posting now read is
// last year's: it alone is replaced, by one rename over it. Every other existing file is
// never touched. Echomail is not authenticated: a date more than a day after the run's
// clock is no date.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/platform.h"
#include "common/text.h"
#include "extractor/control_file.h"

namespace orvex {

// The system clock, seconds since 1970: the run's clock unless a test gives its own.
std::int64_t RunClock();

class TTopicStore {
 public:
  // The target directory is made a full path once (lexically, as the system expands
  // paths), so that directories and files are found under the same name. An empty one
  // stays empty: its paths are relative to the current directory. `now` is the run's
  // clock, seconds since 1970.
  explicit TTopicStore(const std::string& targetDir, std::int64_t now = RunClock());
  TTopicStore(const TTopicStore&) = delete;
  TTopicStore& operator=(const TTopicStore&) = delete;
  ~TTopicStore();

  // Makes the target directory and its lock file, takes the lock (waiting up to
  // `waitMilliseconds` for another run to end) and sweeps what dead runs left. Nothing is
  // decided before it: Busy and Failed end the run.
  enum class OpenResult { Ready, Busy, Failed };
  OpenResult Open(std::int64_t waitMilliseconds);
  // The lock file, `kLockName` in the target directory.
  std::string LockPath() const;

  // Topic files published during this run.
  std::int32_t TopicCount() const { return TopicCount_; }

  // The path of a channel's topic for a month and day.
  std::string TopicName(const TChannelDef& channel, std::int32_t month, std::int32_t day) const;

  // The blocks offered from here on are a posting's, which `key` names to the caller when
  // Finish asks for its text again. Without it, each change of `firstMessage` or
  // `written` in OpenTopic starts a posting.
  void BeginPosting(std::size_t key, std::int32_t firstMessage, const TDateTime& written);
  // Offers a day block for its name. True when the block holds the name for now: its text
  // is wanted. False when it gets no file: the channel is not in use, its id cannot name
  // a file (reported), or what the name holds by then is not last year's.
  // `firstMessage` numbers the messages; `written` is the posting's.
  bool OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                 const std::string& header, std::int32_t firstMessage, const TDateTime& written);
  // A new entry from a time line.
  void WriteEntry(std::string_view line);
  // More text for the current entry.
  void WriteContinuation(std::string_view line);
  // Ends the block: its text is kept for its name.
  void CloseTopic();

  // From here on the blocks' texts are not gathered while the store decides: OpenTopic
  // wants no text, and Finish asks for the texts of all winners through `giveAgain`. The
  // caller then keeps only the postings that hold winners (HoldsWinners, TakeWinnerless).
  void TextsAtTheEnd() { TextsAtTheEnd_ = true; }
  // Whether a block of the posting of `key` holds a name now.
  bool HoldsWinners(std::size_t key) const;
  // The keys of the postings, other than the current one, that have lost their last name
  // to a later posting since the last call.
  std::vector<std::size_t> TakeWinnerless();

  // True while Finish has the texts of candidates given again: the caller then offers
  // the posting's blocks as before and reports nothing of them twice.
  bool GivingAgain() const { return GivingAgain_; }
  // Writes, flushes and publishes the winners, reporting what failed. `giveAgain` offers
  // the blocks of the posting of a key again (BeginPosting with that key, then the same
  // OpenTopic calls); without it a failed winner leaves its name as it was.
  using TGiveAgain = std::function<void(std::size_t key)>;
  void Finish(const TGiveAgain& giveAgain = nullptr);

 private:
  enum class Outcome { Published, Stands, Failed };
  // Thousands of names and tens of thousands of candidates wait here for the end of the
  // run: they are held small, in blocks that never move (std::deque), and refer to each
  // other by 32-bit indexes.
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // A posting's written date, read as local time only when first needed.
  struct TPostingDate {
    std::size_t Key;
    TDateTime Written;
    std::int32_t FirstMessage;
    std::uint32_t Blocks = 0;   // candidates offered
    std::uint32_t Winners = 0;  // names its blocks hold
    bool Known = false;         // Seconds is read
    bool Credible = false;      // and is a date
    std::int64_t Seconds = 0;
  };
  struct TCandidate {
    std::uint32_t Posting;     // into Postings_
    std::uint32_t Block : 31;  // the posting's how-many-th candidate, from 1
    std::uint32_t Failed : 1;
    std::uint32_t Next = kNone;  // the name's next candidate
  };
  enum class Stage : std::uint8_t { Deciding, Wanted, Written, Done };
  struct TName {
    std::string Name;  // behind the target directory, see PathOf
    std::int64_t Modified = 0;
    std::uint32_t First = kNone, Last = kNone;  // its candidates, into Candidates_
    std::uint32_t Winner = kNone;               // none: the name stays as found
    std::uint32_t TextOf = kNone;               // whose text Texts_ holds for the name
    std::uint32_t TempSerial = 0;               // of its temporary, once written
    bool Exists = false;                        // on disk
    bool HasModified = false;
    Stage State = Stage::Deciding;
  };
  // The names, found by their own text.
  struct TNameHash {
    using is_transparent = void;
    const TTopicStore* Store;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
    std::size_t operator()(std::uint32_t i) const { return (*this)(Store->Names_[i].Name); }
  };
  struct TNameEqual {
    using is_transparent = void;
    const TTopicStore* Store;
    std::string_view Of(std::string_view name) const { return name; }
    std::string_view Of(std::uint32_t i) const { return Store->Names_[i].Name; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Of(a) == Of(b);
    }
  };

  bool Lock(std::int64_t waitMilliseconds);
  void SweepStaleTemporaries() const;
  std::string PathOf(const TName& name) const;
  std::string TempOf(const TName& name) const;
  std::optional<std::int64_t> CredibleWritten(TPostingDate& posting);
  std::int64_t FileTimeOf(const TCandidate& candidate);
  bool IsLastYears(std::optional<std::int64_t> written, std::optional<std::int64_t> modified) const;
  bool Takes(const TName& name, std::uint32_t winner, const TCandidate& candidate);
  void ChooseAgain(TName& name);
  void Fail(std::size_t index, const char* what);
  void Want(std::size_t index);
  std::size_t PostingOfKey(std::size_t key) const;
  void MakeDirectory(const std::string& dir);
  platform::CreateResult WriteWinner(TName& name, const std::string& text, std::int64_t modified);
  Outcome Publish(const TName& name) const;
  static void Report(std::int32_t firstMessage, const char* what, const std::string& name);

  std::string TargetDir_;
  std::string Prefix_;  // of every path: the target directory and its separator
  std::int64_t Now_;
  std::uint32_t ProcessId_;  // in the temporaries' names
  platform::FileLock Lock_;
  std::int32_t TopicCount_ = 0;
  std::deque<TPostingDate> Postings_;
  std::deque<TName> Names_;
  std::deque<TCandidate> Candidates_;
  std::unordered_set<std::uint32_t, TNameHash, TNameEqual> NameIndex_;
  // Channel ids by a number of their own, and month, day and that number: the name's
  // index, kNone when the id names no file.
  std::unordered_map<std::string, std::uint32_t> ChannelNumbers_;
  struct TNameKey {
    std::uint32_t Channel;
    std::int32_t Month, Day;
    bool operator==(const TNameKey&) const = default;
  };
  struct TNameKeyHash {
    std::size_t operator()(const TNameKey& key) const {
      return (static_cast<std::size_t>(key.Channel) * 1000003u ^
              static_cast<std::uint32_t>(key.Month)) *
                 1000003u ^
             static_cast<std::uint32_t>(key.Day);
    }
  };
  std::unordered_map<TNameKey, std::uint32_t, TNameKeyHash> NameOfKey_;
  static constexpr std::size_t kNoPosting = SIZE_MAX;
  std::size_t CurrentPosting_ = kNoPosting;  // into Postings_
  std::size_t Current_ = 0;                  // into Names_: the name of the block being gathered
  std::string Text_;
  // Texts kept for their names: only those of winners, and only until they are written.
  std::unordered_map<std::uint32_t, std::string> Texts_;
  bool GivingAgain_ = false;
  bool TextsAtTheEnd_ = false;
  std::vector<std::size_t> Winnerless_;
  // Postings by key: while keys come in ascending order, as callers give them, Postings_
  // is searched; otherwise this map holds them all.
  bool KeysAscend_ = true;
  std::unordered_map<std::size_t, std::size_t> PostingOfKey_;
  std::map<std::pair<std::size_t, std::uint32_t>, std::size_t> Wanted_;  // candidate: name
  std::atomic<std::uint32_t> TempSerial_{0};
  std::unordered_set<std::string> MadeDirs_;
};

// The lock file in the target directory.
inline constexpr const char* kLockName = ".orvex.lock";
// Temporary files of the store are named with this prefix and suffix.
inline constexpr const char* kTempPrefix = ".orvex-";
inline constexpr const char* kTempSuffix = ".tmp";
// Under the lock, a temporary file untouched this long is a dead run's. The hour spares
// a writer that the lock cannot see (another host on a shared folder).
inline constexpr std::int64_t kStaleTempSeconds = 60 * 60;
// A written date more than this after the run's clock is not believed.
inline constexpr std::int64_t kFutureSeconds = 24 * 60 * 60;
// A file modified this much longer before the written date of a posting for its day
// is from an earlier year.
inline constexpr std::int64_t kLastYearSeconds = 200 * 24 * 60 * 60;
// Threads that write the files at the end of a run (and flush the month directories),
// and the least number of files worth a thread of its own.
inline constexpr std::size_t kWriters = 4;
inline constexpr std::size_t kFilesPerWriter = 16;

// A written date-time of the message base as seconds since 1970 (UTC), read as local
// time; none when it is no date (a damaged header gives zeros).
std::optional<std::int64_t> SecondsOfLocalDateTime(const TDateTime& when);

}  // namespace orvex
