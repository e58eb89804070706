// A fuzz input carries the files of one area: every file but the last is preceded by its
// length (32 bits, little-endian), the last takes what remains. make_seeds.sh packs real
// areas this way.
#ifndef TOOLS_FUZZ_FUZZ_INPUT_H
#define TOOLS_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelbo/area.h"
#include "kelbo/area_opener.h"
#include "kelbo/kelbo.h"

namespace kelbo::fuzz {

inline std::vector<std::string> SplitFiles(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> files;
  size_t at = 0;
  for (size_t i = 0; i + 1 < count; ++i) {
    uint32_t length = 0;
    for (size_t k = 0; k < 4; ++k)
      length |= static_cast<uint32_t>(at + k < size ? data[at + k] : 0) << (8 * k);
    at = at + 4 < size ? at + 4 : size;
    const size_t take = length < size - at ? length : size - at;
    files.emplace_back(reinterpret_cast<const char*>(data) + at, take);
    at += take;
  }
  files.emplace_back(reinterpret_cast<const char*>(data) + at, size - at);
  return files;
}

[[noreturn]] inline void Fail(const char* what, int32_t number) {
  fprintf(stderr, "PROPERTY FAILED: %s (message %d)\n", what, static_cast<int>(number));
  std::abort();
}

// A message as a walk sees it: the statuses of its header and of its text, the header's
// texts as the C interface gives them (at most 255 bytes) and the text's lines.
struct Walked {
  int32_t number = 0;
  int32_t headerStatus = KELBO_OK;
  int32_t textStatus = KELBO_OK;
  std::string from, to, subject;
  kelboDateTime written{}, arrived{};
  std::vector<std::string> lines;

  bool operator==(const Walked& other) const {
    const auto same = [](const kelboDateTime& a, const kelboDateTime& b) {
      return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second &&
             a.Hundredths == b.Hundredths && a.Day == b.Day && a.Month == b.Month &&
             a.Year == b.Year;
    };
    return number == other.number && headerStatus == other.headerStatus &&
           textStatus == other.textStatus && from == other.from && to == other.to &&
           subject == other.subject && same(written, other.written) &&
           same(arrived, other.arrived) && lines == other.lines;
  }
};

// The lines of a text as the interface must give them, split here on their own: the text
// ends at its first zero byte, a line at CR, CR LF or LF, and a longer line comes in pieces
// of 255 bytes, the line end going with the last.
inline std::vector<std::string> Lines(std::string text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && end - at < KELBO_TEXT_MAX && text[end] != '\r' && text[end] != '\n')
      ++end;
    lines.push_back(text.substr(at, end - at));
    if (end < text.size() && text[end] == '\r') {
      ++end;
      if (end < text.size() && text[end] == '\n') ++end;
    } else if (end < text.size() && text[end] == '\n') {
      ++end;
    }
    at = end;
  }
  return lines;
}

// Every message of the area, read straight from the reader.
inline std::vector<Walked> Walk(Area& area) {
  std::vector<Walked> walked;
  for (int32_t number = area.FindFrom(1); number != 0;
       number = number == INT32_MAX ? 0 : area.FindFrom(number + 1)) {
    Walked w;
    w.number = number;
    Message message;
    w.headerStatus = area.ReadHeader(number, message);
    if (w.headerStatus == KELBO_OK) {
      w.from = message.from.substr(0, KELBO_TEXT_MAX);
      w.to = message.to.substr(0, KELBO_TEXT_MAX);
      w.subject = message.subject.substr(0, KELBO_TEXT_MAX);
      w.written = message.Written();
      w.arrived = message.Arrived();
      std::string text;
      w.textStatus = area.ReadText(number, message, text);
      if (w.textStatus == KELBO_OK) w.lines = Lines(std::move(text));
    }
    walked.push_back(std::move(w));
  }
  for (int32_t number = area.FindBefore(INT32_MAX); number != 0; number = area.FindBefore(number)) {
  }
  CountMessages(area);
  return walked;
}

inline std::string HeaderText(int32_t (*get)(kelboHandle, char*), kelboHandle handle) {
  char text[KELBO_TEXT_SIZE];
  const int32_t length = get(handle, text);
  return std::string(text, static_cast<size_t>(length));
}

// Every message of the area through the library's C interface.
inline std::vector<Walked> WalkThroughInterface(const char* id) {
  std::vector<Walked> walked;
  kelboHandle handle = 0;
  if (!kelboapiOpenMessageBase(&handle, id))
    Fail("the area does not open through the interface", 0);
  for (kelboapiSeek(handle, 1); kelboapiSeekFound(handle); kelboapiSeekNext(handle)) {
    Walked w;
    w.number = kelboapiCurrent(handle);
    if (!kelboapiOpenMessage(handle)) {
      w.headerStatus = kelboapiGetStatus(handle);
      walked.push_back(std::move(w));
      continue;
    }
    w.from = HeaderText(kelboapiGetFrom, handle);
    w.to = HeaderText(kelboapiGetTo, handle);
    w.subject = HeaderText(kelboapiGetSubject, handle);
    kelboapiGetWrittenDateTime(handle, &w.written);
    kelboapiGetArrivedDateTime(handle, &w.arrived);
    kelboapiSetTextPos(handle, 0);
    while (!kelboapiEndOfMessage(handle)) w.lines.push_back(HeaderText(kelboapiGetString, handle));
    w.textStatus = kelboapiGetStatus(handle);
    if (w.textStatus != KELBO_OK) w.lines.clear();
    kelboapiCloseMessage(handle);
    walked.push_back(std::move(w));
  }
  kelboapiClose(handle);
  kelboapiDestroyMessageBase(handle);
  return walked;
}

// Properties that hold for any bytes: a second walk gives the same messages and
// statuses, and the C interface, over an area opened afresh from the same bytes, gives
// each message as the walk did. `open` gives the area; `id` is an identifier of its kind.
inline void CheckArea(const std::function<std::unique_ptr<Area>()>& open, const char* id) {
  std::unique_ptr<Area> area = open();
  if (!area) return;
  const std::vector<Walked> first = Walk(*area);
  const std::vector<Walked> second = Walk(*area);
  if (first.size() != second.size()) Fail("a second walk found other messages", 0);
  for (size_t i = 0; i < first.size(); ++i)
    if (!(first[i] == second[i])) Fail("a second walk read a message otherwise", first[i].number);
  SetAreaOpener([&](const Identifier&, bool, int32_t& status) {
    status = KELBO_OK;
    return open();
  });
  const std::vector<Walked> through = WalkThroughInterface(id);
  SetAreaOpener(nullptr);
  if (through.size() != first.size()) Fail("the interface walks other messages", 0);
  for (size_t i = 0; i < first.size(); ++i)
    if (!(through[i] == first[i])) Fail("the interface gives a message otherwise", first[i].number);
}

}  // namespace kelbo::fuzz

#endif  // TOOLS_FUZZ_FUZZ_INPUT_H
