// The programme store: one topic file per channel and day, TargetDir/MM/DD.Id.
//
// A store has one writer at a time: a run locks the store's root (Open) before its first
// decision and keeps the lock to its end. Under the lock every temporary file in the month
// directories is a dead run's, and the sweep removes it.
//
// A topic's text is gathered while its day block is read and written when the block
// ends: first under a temporary name in the month directory, then, once on disk,
// published under its final name. A file under a final name is therefore always
// complete. Within a batch (a posting) the topics wait as temporary files and are flushed
// to disk together when the batch ends, then published, and each month directory that
// got a name is flushed once, so that a posting of many topics waits for a few flushes of
// the disk, not for one per file.
//
// The paths hold no year. Each published file takes the written date-time of its posting
// as its modification time, so a file that is much older than the posting now read is
// last year's: it alone is replaced, by one rename over it. Every other existing file is
// never touched. Echomail is not authenticated: a date more than a day after the run's
// clock is no date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  ~TTopicStore() { EndBatch(); }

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

  // Starts the topic of a day block. False when the block gets no file: the channel is
  // not in use, its id cannot name a file (reported), or its file exists already and is
  // not last year's. `firstMessage` numbers the messages; `written` is the posting's.
  bool OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                 const std::string& header, std::int32_t firstMessage, const TDateTime& written);
  // A new entry from a time line.
  void WriteEntry(const std::string& line);
  // More text for the current entry.
  void WriteContinuation(const std::string& line);
  // Ends the block: writes its file and, outside a batch, publishes it, reporting what
  // failed.
  void CloseTopic();

  // Topics closed from here on wait, to be flushed and published together by EndBatch.
  void BeginBatch() { Batching_ = true; }
  void EndBatch();

 private:
  enum class Outcome { Published, Stands, Failed };
  struct TPendingTopic {
    std::string Temp, Name;
    std::int32_t FirstMessage;
    bool ReplacesLastYears;
  };

  bool Lock(std::int64_t waitMilliseconds);
  void SweepStaleTemporaries() const;
  std::string NewTemporaryName(const std::string& dir);
  std::optional<std::int64_t> CredibleWritten(const TDateTime& written) const;
  bool IsLastYears(std::optional<std::int64_t> written, std::optional<std::int64_t> modified) const;
  static Outcome Publish(const TPendingTopic& topic);
  void PublishPending();
  static void Report(std::int32_t firstMessage, const char* what, const std::string& name);

  std::string TargetDir_;
  std::int64_t Now_;
  platform::FileLock Lock_;
  std::int32_t TopicCount_ = 0;
  std::string TopicName_;
  std::string Text_;
  std::int32_t FirstMessage_ = 0;
  std::optional<std::int64_t> Written_;  // none: no credible date
  bool ReplacesLastYears_ = false;
  std::uint32_t TempSerial_ = 0;
  bool Batching_ = false;
  std::vector<TPendingTopic> Pending_;
  std::unordered_set<std::string> PendingNames_;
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

// A written date-time of the message base as seconds since 1970 (UTC), read as local
// time; none when it is no date (a damaged header gives zeros).
std::optional<std::int64_t> SecondsOfLocalDateTime(const TDateTime& when);

}  // namespace orvex
