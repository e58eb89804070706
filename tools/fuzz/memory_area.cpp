// The C interface over the memory area. Positions, the open message and the text lines
// behave as the library's own (kelbo/kelbo.cpp); lines are split by its TextLines.
#include "tools/fuzz/memory_area.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kelbo/textlines.h"

namespace orvex::fuzz {
namespace {

constexpr kelboHandle kHandle = 1;

struct State {
  std::vector<MemoryMessage> messages;
  bool open = false;
  int32_t status = KELBO_OK;
  int32_t current = 0;
  const MemoryMessage* message = nullptr;  // the open message
  kelbo::TextLines text;
};

State& Area() {
  static State state;
  return state;
}

State* Open(kelboHandle handle) {
  State& area = Area();
  return handle == kHandle && area.open ? &area : nullptr;
}

int32_t FindFrom(const State& area, int32_t number) {
  const auto found = std::find_if(area.messages.begin(), area.messages.end(),
                                  [&](const MemoryMessage& m) { return m.number >= number; });
  return found == area.messages.end() ? 0 : found->number;
}

int32_t FindBefore(const State& area, int32_t number) {
  int32_t before = 0;
  for (const auto& m : area.messages)
    if (m.number < number) before = m.number;
  return before;
}

void MoveTo(State& area, int32_t number) {
  area.current = number;
  area.message = nullptr;
  area.status = KELBO_OK;
}

int32_t CopyText(std::string_view text, char* out) {
  const size_t length = std::min<size_t>(text.size(), KELBO_TEXT_MAX);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return static_cast<int32_t>(length);
}

int32_t HeaderText(kelboHandle handle, std::string MemoryMessage::*field, char* out) {
  const State* area = Open(handle);
  return CopyText(area != nullptr && area->message != nullptr ? area->message->*field : "", out);
}

}  // namespace

void SetMemoryArea(std::vector<MemoryMessage> messages) {
  State& area = Area();
  area = State{};
  area.messages = std::move(messages);
}

}  // namespace orvex::fuzz

using orvex::fuzz::Area;
using orvex::fuzz::MemoryMessage;
using orvex::fuzz::Open;

extern "C" {

int32_t kelboapiInit(void) {
  return 1;
}

int32_t kelboapiOpenMessageBaseEx(kelboHandle* handle, const char*, int32_t, int32_t) {
  Area().open = true;
  Area().current = 0;
  *handle = orvex::fuzz::kHandle;
  return 1;
}

int32_t kelboapiOpenMessageBase(kelboHandle* handle, const char* id) {
  return kelboapiOpenMessageBaseEx(handle, id, 0, 0);
}

int32_t kelboapiOpenOrCreateMessageBase(kelboHandle* handle, const char* id) {
  return kelboapiOpenMessageBaseEx(handle, id, 1, 0);
}

int32_t kelboapiGetOpenStatus(void) {
  return KELBO_OK;
}

int32_t kelboapiSplitID(const char*, unsigned char* kind, char path[KELBO_TEXT_SIZE]) {
  *kind = KELBO_KIND_JAM;
  path[0] = '\0';
  return 1;
}

void kelboapiDestroyMessageBase(kelboHandle handle) {
  if (handle == orvex::fuzz::kHandle) Area().open = false;
}

int32_t kelboapiClose(kelboHandle handle) {
  auto* area = Open(handle);
  if (area == nullptr) return 0;
  area->open = false;
  return 1;
}

int32_t kelboapiGetStatus(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr ? area->status : KELBO_MSG_ALREADY_CLOSED;
}

void kelboapiSeek(kelboHandle handle, int32_t number) {
  if (auto* area = Open(handle)) MoveTo(*area, FindFrom(*area, number < 1 ? 1 : number));
}

void kelboapiSeekNext(kelboHandle handle) {
  auto* area = Open(handle);
  if (area == nullptr || area->current == 0) return;
  MoveTo(*area, area->current == INT32_MAX ? 0 : FindFrom(*area, area->current + 1));
}

void kelboapiSeekPrev(kelboHandle handle) {
  auto* area = Open(handle);
  if (area != nullptr && area->current != 0) MoveTo(*area, FindBefore(*area, area->current));
}

int32_t kelboapiSeekFound(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr && area->current != 0 ? 1 : 0;
}

int32_t kelboapiCurrent(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr ? area->current : 0;
}

int32_t kelboapiOpenMessage(kelboHandle handle) {
  auto* area = Open(handle);
  if (area == nullptr) return 0;
  area->message = nullptr;
  const auto found =
      std::find_if(area->messages.begin(), area->messages.end(),
                   [&](const MemoryMessage& m) { return m.number == area->current; });
  if (found == area->messages.end()) {
    area->status = KELBO_MSG_NOT_FOUND;
    return 0;
  }
  if (!found->readable) {
    area->status = KELBO_JAM_WRONG_HEADER;
    return 0;
  }
  area->status = KELBO_OK;
  area->message = &*found;
  area->text.Reset(found->text);
  return 1;
}

int32_t kelboapiCloseMessage(kelboHandle handle) {
  auto* area = Open(handle);
  if (area == nullptr || area->message == nullptr) return 0;
  area->message = nullptr;
  return 1;
}

int32_t kelboapiGetFrom(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return orvex::fuzz::HeaderText(handle, &MemoryMessage::from, text);
}

int32_t kelboapiGetTo(kelboHandle, char text[KELBO_TEXT_SIZE]) {
  return orvex::fuzz::CopyText("All", text);
}

int32_t kelboapiGetSubject(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return orvex::fuzz::HeaderText(handle, &MemoryMessage::subject, text);
}

void kelboapiGetWrittenDateTime(kelboHandle handle, kelboDateTime* when) {
  const auto* area = Open(handle);
  *when = area != nullptr && area->message != nullptr ? area->message->written : kelboDateTime{};
}

void kelboapiGetArrivedDateTime(kelboHandle handle, kelboDateTime* when) {
  kelboapiGetWrittenDateTime(handle, when);
}

void kelboapiSetTextPos(kelboHandle handle, int32_t position) {
  auto* area = Open(handle);
  if (area != nullptr && area->message != nullptr)
    area->text.SetPosition(position < 0 ? 0 : static_cast<size_t>(position));
}

int32_t kelboapiGetTextPos(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr && area->message != nullptr ? static_cast<int32_t>(area->text.Position())
                                                     : 0;
}

int32_t kelboapiEndOfMessage(kelboHandle handle) {
  const auto* area = Open(handle);
  return area == nullptr || area->message == nullptr || area->text.AtEnd() ? 1 : 0;
}

int32_t kelboapiGetString(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  auto* area = Open(handle);
  if (area == nullptr || area->message == nullptr || area->text.AtEnd())
    return orvex::fuzz::CopyText("", text);
  return orvex::fuzz::CopyText(area->text.Next(KELBO_TEXT_MAX), text);
}

int32_t kelboapiGetStringView(kelboHandle handle, const char** text) {
  auto* area = Open(handle);
  std::string_view line;
  if (area != nullptr && area->message != nullptr && !area->text.AtEnd())
    line = area->text.Next(KELBO_TEXT_MAX);
  if (text != nullptr) *text = line.empty() ? "" : line.data();
  return text != nullptr ? static_cast<int32_t>(line.size()) : 0;
}

int32_t kelboapiGetCount(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr ? static_cast<int32_t>(area->messages.size()) : 0;
}

int32_t kelboapiGetLowest(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr ? FindFrom(*area, 1) : 0;
}

int32_t kelboapiGetHighest(kelboHandle handle) {
  const auto* area = Open(handle);
  return area != nullptr && !area->messages.empty() ? area->messages.back().number : 0;
}

}  // extern "C"
