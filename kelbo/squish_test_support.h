// Squish areas built from the format's records (squish_layout.h): base header, a chain of
// frames (frame header, message header, control lines, text), an index. The tests break
// single fields of such an area; the fuzzers' seeds are made from them.
#ifndef KELBO_SQUISH_TEST_SUPPORT_H
#define KELBO_SQUISH_TEST_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kelbo/squish_layout.h"

namespace kelbo::testing {

struct SquishMessage {
  std::string from, subject, text;
  uint16_t date, time;  // DOS packed
  bool freed = false;   // a deleted message: its frame is on the free list
};

struct SquishFiles {
  std::string sqd, sqi;
  std::vector<uint32_t> frames;  // offset of each message's frame
};

inline SquishFiles BuildSquish(const std::vector<SquishMessage>& messages) {
  using namespace kelbo::squish;
  constexpr uint32_t kSlack = 6;  // after each message, as writers leave it
  const std::string control = "\x01MSGID: 2:5020/2 1\x01PID: test";
  SquishFiles files;
  files.sqd.assign(BaseHeader::kSize, '\0');
  for (size_t i = 0; i < messages.size(); ++i) {
    const SquishMessage& m = messages[i];
    const uint32_t offset = static_cast<uint32_t>(files.sqd.size());
    MessageHeader header;
    header.from = m.from;
    header.to = "All";
    header.subject = m.subject;
    header.writtenDate = m.date;
    header.writtenTime = m.time;
    FrameHeader frame;
    frame.prev = files.frames.empty() ? kNoFrame : files.frames.back();
    frame.messageLength =
        static_cast<uint32_t>(MessageHeader::kSize + control.size() + m.text.size());
    frame.frameLength = frame.messageLength + kSlack;
    frame.controlLength = static_cast<uint32_t>(control.size());
    frame.type = m.freed ? FreeFrame : NormalFrame;
    if (!files.frames.empty())
      EditAt<FrameHeader>(files.sqd, files.frames.back(), [&](auto& f) { f.next = offset; });
    files.frames.push_back(offset);
    files.sqd += Encode(frame) + Encode(header) + control + m.text + std::string(kSlack, '\0');
    files.sqi += Encode(IndexEntry{offset, static_cast<uint32_t>(i + 1), 0});
  }
  BaseHeader base;
  base.messages = static_cast<uint32_t>(messages.size());
  base.firstFrame = files.frames.empty() ? kNoFrame : files.frames.front();
  base.lastFrame = files.frames.empty() ? kNoFrame : files.frames.back();
  base.endFrame = static_cast<uint32_t>(files.sqd.size());
  EncodeAt(base, files.sqd, 0);
  return files;
}

}  // namespace kelbo::testing

#endif  // KELBO_SQUISH_TEST_SUPPORT_H
