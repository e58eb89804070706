// The programme store: one topic file per channel and day, TargetDir/MM/DD.Id.
//
// A topic's text is gathered while its day block is read and written when the block
// ends: first under a temporary name in the month directory, then, once on disk,
// published under its final name by an operation that never replaces a file. A file
// under a final name is therefore always complete. Within a batch (a posting) the topics
// wait as temporary files and are flushed to disk together when the batch ends, then
// published, so that a posting of many topics waits for one flush of the disk, not for
// one after another.
//
// The paths hold no year. Each published file takes the written date-time of its posting
// as its modification time, so a file that is much older than the posting now read is
// last year's: it alone is replaced. Every other existing file is never touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/text.h"
#include "extractor/control_file.h"

namespace orvex {

class TTopicStore {
 public:
  // The target directory is made a full path once (lexically, as the system expands
  // paths), so that directories and files are found under the same name. An empty one
  // stays empty: its paths are relative to the current directory. Opening the store
  // removes the temporaries that killed runs left in its month directories.
  explicit TTopicStore(const std::string& targetDir);
  TTopicStore(const TTopicStore&) = delete;
  TTopicStore& operator=(const TTopicStore&) = delete;
  ~TTopicStore() { EndBatch(); }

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
    std::optional<std::int64_t> Written;
    bool ReplacesLastYears;
  };

  void SweepStaleTemporaries() const;
  std::string NewTemporaryName(const std::string& dir);
  static bool IsLastYears(std::optional<std::int64_t> written,
                          std::optional<std::int64_t> modified);
  static Outcome Publish(const std::string& temp, const std::string& name);
  Outcome ReplaceLastYears(const TPendingTopic& topic);
  void PublishPending();
  static void Report(std::int32_t firstMessage, const char* what, const std::string& name);

  std::string TargetDir_;
  std::int32_t TopicCount_ = 0;
  std::string TopicName_;
  std::string Text_;
  std::int32_t FirstMessage_ = 0;
  std::optional<std::int64_t> Written_;
  bool ReplacesLastYears_ = false;
  std::uint32_t TempSerial_ = 0;
  bool Batching_ = false;
  std::vector<TPendingTopic> Pending_;
  std::unordered_set<std::string> PendingNames_;
  std::unordered_set<std::string> MadeDirs_;
};

// Temporary files of the store are named with this prefix and suffix.
inline constexpr const char* kTempPrefix = ".orvex-";
inline constexpr const char* kTempSuffix = ".tmp";
// Older temporary files are what a killed run left behind.
inline constexpr std::int64_t kStaleTempSeconds = 24 * 60 * 60;
// A file modified this much longer before the written date of a posting for its day
// is from an earlier year.
inline constexpr std::int64_t kLastYearSeconds = 200 * 24 * 60 * 60;

// A written date-time of the message base as seconds since 1970 (UTC), read as local
// time; none when it is no date (a damaged header gives zeros).
std::optional<std::int64_t> SecondsOfLocalDateTime(const TDateTime& when);

}  // namespace orvex
