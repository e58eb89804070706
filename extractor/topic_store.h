// The programme store: one topic file per channel and day, TargetDir/MM/DD.Id.
//
// A topic's text is gathered while its day block is read and written when the block
// ends: first under a temporary name in the month directory, then, once on disk,
// published under its final name by an operation that never replaces a file. A file
// under a final name is therefore always complete, and an existing one is never touched.
// Within a batch (a posting) the topics wait as temporary files and are flushed to disk
// together when the batch ends, then published, so that a posting of many topics waits
// for one flush of the disk, not for one after another.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "control_file.h"

namespace orvex {

class TTopicStore {
 public:
  explicit TTopicStore(std::string targetDir) : TargetDir_(std::move(targetDir)) {}
  TTopicStore(const TTopicStore&) = delete;
  TTopicStore& operator=(const TTopicStore&) = delete;
  ~TTopicStore() { EndBatch(); }

  // Topic files published during this run.
  std::int32_t TopicCount() const { return TopicCount_; }

  // The path of a channel's topic for a month and day.
  std::string TopicName(const TChannelDef& channel, std::int32_t month, std::int32_t day) const;

  // Starts the topic of a day block. False when the block gets no file: the channel is
  // not in use, or its file exists already. `firstMessage` numbers the messages.
  bool OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                 const std::string& header, std::int32_t firstMessage);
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
  struct TPendingTopic {
    std::string Temp, Name;
    std::int32_t FirstMessage;
  };

  void RemoveStaleTemporaries(const std::string& dir);
  bool IsPending(const std::string& name) const;
  void PublishPending();
  static void Report(std::int32_t firstMessage, const char* what, const std::string& name);

  std::string TargetDir_;
  std::int32_t TopicCount_ = 0;
  std::string TopicName_;
  std::string Text_;
  std::int32_t FirstMessage_ = 0;
  std::uint32_t TempSerial_ = 0;
  std::set<std::string> CheckedDirs_;
  bool Batching_ = false;
  std::vector<TPendingTopic> Pending_;
};

// Temporary files of the store are named with this prefix and suffix.
inline constexpr const char* kTempPrefix = ".orvex-";
inline constexpr const char* kTempSuffix = ".tmp";
// Older temporary files are what a killed run left behind.
inline constexpr std::int64_t kStaleTempSeconds = 24 * 60 * 60;

}  // namespace orvex
