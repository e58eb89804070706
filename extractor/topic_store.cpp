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
  if (!channel.Enabled || FileExists(TopicName_)) return false;
  FirstMessage_ = firstMessage;
  Text_ = header + "\r\n" + PadRight("", header.size(), '-') + "\r\n";
  return true;
}

void TTopicStore::WriteEntry(const std::string& line) { Text_ += "\r\n" + CleanPiece(line); }

void TTopicStore::WriteContinuation(const std::string& line) { Text_ += " " + CleanPiece(line); }

void TTopicStore::Report(const char* what) const {
  WriteOut("\r" + IntToStr(FirstMessage_) + ": " + what + " \"" + TopicName_ + "\"\r\n");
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
    created = platform::CreateNewFile(temp, text);
  }
  switch (created) {
    case platform::CreateResult::Created:
      break;
    case platform::CreateResult::WriteFailed:
      Report("unable to write");
      return;
    default:
      Report("unable to create");
      return;
  }
  switch (platform::PublishFile(temp, TopicName_)) {
    case platform::PublishResult::Published:
      ++TopicCount_;
      break;
    case platform::PublishResult::Exists:  // another run was quicker: its file stands
      platform::RemoveFile(temp);
      break;
    case platform::PublishResult::Failed:
      platform::RemoveFile(temp);
      Report("unable to write");
      break;
  }
}

}  // namespace orvex
