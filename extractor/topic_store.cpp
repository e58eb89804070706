#include "topic_store.h"

#include "console.h"
#include "path.h"
#include "platform.h"
#include "text.h"

namespace orvex {

namespace {

std::string CleanPiece(const std::string& line) {
  return TrimCopy(ReplaceText(line, "  ", " ", kShortText));
}

bool IsTemporaryName(const std::string& name) {
  const std::string prefix = kTempPrefix, suffix = kTempSuffix;
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string TTopicStore::TopicName(const TChannelDef& channel, std::int32_t month,
                                   std::int32_t day) const {
  const char separator = NativePathStyle().Separator;
  return Cut(AddBackslash(TargetDir_) + LeadingZero(month) + separator + LeadingZero(day) + "." +
             channel.Id);
}

bool TTopicStore::OpenTopic(const TChannelDef& channel, std::int32_t month, std::int32_t day,
                            const std::string& header, std::int32_t firstMessage) {
  TopicName_ = TopicName(channel, month, day);
  if (!channel.Enabled || IsPending(TopicName_) || FileExists(TopicName_)) return false;
  FirstMessage_ = firstMessage;
  Text_ = header + "\r\n" + PadRight("", header.size(), '-') + "\r\n";
  return true;
}

void TTopicStore::WriteEntry(const std::string& line) { Text_ += "\r\n" + CleanPiece(line); }

void TTopicStore::WriteContinuation(const std::string& line) { Text_ += " " + CleanPiece(line); }

void TTopicStore::Report(std::int32_t firstMessage, const char* what, const std::string& name) {
  WriteOut("\r" + IntToStr(firstMessage) + ": " + what + " \"" + name + "\"\r\n");
}

bool TTopicStore::IsPending(const std::string& name) const {
  for (const auto& topic : Pending_) {
    if (topic.Name == name) return true;
  }
  return false;
}

void TTopicStore::RemoveStaleTemporaries(const std::string& dir) {
  if (!CheckedDirs_.insert(dir).second) return;
  for (const auto& entry : platform::ListFiles(dir)) {
    if (IsTemporaryName(entry.Name) && entry.AgeSeconds > kStaleTempSeconds) {
      platform::RemoveFile(AddBackslash(dir) + entry.Name);
    }
  }
}

void TTopicStore::CloseTopic() {
  const std::string dir = ExtractPath(TopicName_);
  ForceDirectories(dir);
  RemoveStaleTemporaries(dir);
  const std::string text = std::move(Text_);
  Text_.clear();

  // The temporary name is this process's own; one left by an earlier process of the same
  // number is passed over.
  platform::CreateResult created = platform::CreateResult::Exists;
  std::string temp;
  for (int attempt = 0; attempt < 100 && created == platform::CreateResult::Exists; ++attempt) {
    temp = AddBackslash(dir) + kTempPrefix + IntToStr(platform::ProcessId()) + "-" +
           IntToStr(++TempSerial_) + kTempSuffix;
    created = platform::CreateNewFileUnflushed(temp, text);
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
  Pending_.push_back({temp, TopicName_, FirstMessage_});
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
    switch (platform::PublishFile(topic.Temp, topic.Name)) {
      case platform::PublishResult::Published:
        ++TopicCount_;
        break;
      case platform::PublishResult::Exists:  // another run was quicker: its file stands
        platform::RemoveFile(topic.Temp);
        break;
      case platform::PublishResult::Failed:
        platform::RemoveFile(topic.Temp);
        Report(topic.FirstMessage, "unable to write", topic.Name);
        break;
    }
  }
  Pending_.clear();
}

}  // namespace orvex
