// Squish areas built byte by byte from the format: base header, a chain of frames (frame
// header, message header, control lines, text), an index. The tests break single fields of
// such an area; the fuzzers' seeds are made from them.
#ifndef KELBO_SQUISH_TEST_SUPPORT_H
#define KELBO_SQUISH_TEST_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelbo::testing {

inline void Put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xff);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

inline void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

struct SquishMessage {
  std::string from, subject, text;
  uint16_t date, time;  // DOS packed
  bool freed = false;   // a deleted message: its frame is on the free list
};

struct SquishFiles {
  std::string sqd, sqi;
  std::vector<uint32_t> frames;  // offset of each message's frame
};

constexpr uint32_t kFrameHeader = 28;
constexpr uint32_t kMessageHeader = 238;

inline SquishFiles BuildSquish(const std::vector<SquishMessage>& messages) {
  SquishFiles files;
  files.sqd.assign(256, '\0');
  Put16(files.sqd, 0, 256);
  Put32(files.sqd, 4, static_cast<uint32_t>(messages.size()));
  Put16(files.sqd, 130, kFrameHeader);
  const std::string control = "\x01MSGID: 2:5020/2 1\x01PID: test";
  for (size_t i = 0; i < messages.size(); ++i) {
    const SquishMessage& m = messages[i];
    const uint32_t offset = static_cast<uint32_t>(files.sqd.size());
    files.frames.push_back(offset);
    std::string header(kMessageHeader, '\0');
    header.replace(4, m.from.size(), m.from);
    header.replace(40, 3, "All");
    header.replace(76, m.subject.size(), m.subject);
    Put16(header, 164, m.date);
    Put16(header, 166, m.time);
    const uint32_t length = static_cast<uint32_t>(kMessageHeader + control.size() + m.text.size());
    std::string frame(kFrameHeader, '\0');
    Put32(frame, 0, 0xafae4453);
    Put32(frame, 4, 0);  // next, set below
    Put32(frame, 8, i == 0 ? 0 : files.frames[i - 1]);
    Put32(frame, 12, length + 6);  // a little slack, as writers leave it
    Put32(frame, 16, length);
    Put32(frame, 20, static_cast<uint32_t>(control.size()));
    Put16(frame, 24, m.freed ? 1 : 0);
    if (i > 0) Put32(files.sqd, files.frames[i - 1] + 4, offset);
    files.sqd += frame + header + control + m.text + std::string(6, '\0');
    std::string entry(12, '\0');
    Put32(entry, 0, offset);
    Put32(entry, 4, static_cast<uint32_t>(i + 1));
    files.sqi += entry;
  }
  Put32(files.sqd, 104, files.frames.empty() ? 0 : files.frames.front());
  Put32(files.sqd, 108, files.frames.empty() ? 0 : files.frames.back());
  Put32(files.sqd, 120, static_cast<uint32_t>(files.sqd.size()));
  return files;
}

}  // namespace kelbo::testing

#endif  // KELBO_SQUISH_TEST_SUPPORT_H
