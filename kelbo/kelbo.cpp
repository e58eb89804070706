// The C interface: a table of open areas under handles, the position of a walk and the
// open message of each. Threads may each use handles of their own at once (several on one
// area, too): the table is shared under a lock, all else belongs to one handle or thread.
#include "kelbo/kelbo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "kelbo/area_opener.h"
#include "kelbo/identifier.h"
#include "kelbo/readers.h"
#include "kelbo/textlines.h"

namespace {

struct Base {
  std::unique_ptr<kelbo::Area> area;  // none once closed
  int32_t status = KELBO_OK;
  int32_t current = 0;  // 0: no message at the position
  bool messageOpen = false;
  bool textRead = false;  // the open message's text is read at the first question about it
  kelbo::Message message;
  kelbo::TextLines text;
};

std::mutex tableLock;  // over the table and lastHandle
std::map<kelboHandle, std::unique_ptr<Base>> table;
kelboHandle lastHandle = 0;
// Like errno: each thread asks about its own last open.
thread_local int32_t openStatus = KELBO_OK;
// Counts the handles that have left the table.
std::atomic<uint64_t> tableGeneration{0};

// A walk asks about one handle call after call: the last answer a thread got stands for as
// long as no handle has left the table since it was given.
struct Found {
  kelboHandle handle = 0;
  uint64_t generation = 0;
  Base* base = nullptr;
};
thread_local Found lastFound;

Base* Find(kelboHandle handle) {
  const uint64_t generation = tableGeneration.load(std::memory_order_acquire);
  if (lastFound.base != nullptr && lastFound.handle == handle && lastFound.generation == generation)
    return lastFound.base;
  const std::lock_guard<std::mutex> hold(tableLock);
  const auto found = table.find(handle);
  if (found == table.end()) return nullptr;
  lastFound = {handle, generation, found->second.get()};
  return lastFound.base;
}

// The area of an open base, or none with the status set.
kelbo::Area* AreaOf(Base* base) {
  if (base == nullptr) return nullptr;
  if (!base->area) base->status = KELBO_MSG_ALREADY_CLOSED;
  return base->area.get();
}

kelboHandle Register(std::unique_ptr<kelbo::Area> area) {
  auto base = std::make_unique<Base>();
  base->area = std::move(area);
  const std::lock_guard<std::mutex> hold(tableLock);
  do {
    ++lastHandle;
  } while (lastHandle == 0 || table.count(lastHandle) != 0);
  table.emplace(lastHandle, std::move(base));
  return lastHandle;
}

kelbo::AreaOpener& Opener() {
  static kelbo::AreaOpener opener;
  return opener;
}

std::unique_ptr<kelbo::Area> OpenArea(const kelbo::Identifier& id, bool create, int32_t& status) {
  if (id.kind == KELBO_KIND_NONE) {
    status = KELBO_OPEN_BADID;
    return nullptr;
  }
  if (Opener()) return Opener()(id, create, status);
  switch (id.kind) {
    case KELBO_KIND_JAM:
      return kelbo::OpenJamFiles(kelbo::Utf8Path(id.path), create, status);
    case KELBO_KIND_SQUISH:
      return kelbo::OpenSquishFiles(kelbo::Utf8Path(id.path), create, status);
    case KELBO_KIND_MSG:
      return kelbo::OpenFidoDirectory(kelbo::Utf8Path(id.path), create, status);
    default:
      status = KELBO_OPEN_BADID;
      return nullptr;
  }
}

int32_t CopyText(std::string_view text, char* out) {
  if (out == nullptr) return 0;
  const size_t length = std::min<size_t>(text.size(), KELBO_TEXT_MAX);
  if (length != 0) std::memcpy(out, text.data(), length);  // an empty view may hold no pointer
  out[length] = '\0';
  return static_cast<int32_t>(length);
}

void MoveTo(Base& base, int32_t number) {
  base.current = number;
  base.messageOpen = false;
  base.status = KELBO_OK;
}

const kelbo::Message* OpenMessageOf(kelboHandle handle) {
  Base* base = Find(handle);
  return base != nullptr && base->messageOpen ? &base->message : nullptr;
}

int32_t HeaderText(kelboHandle handle, std::string kelbo::Message::*field, char* out) {
  const kelbo::Message* message = OpenMessageOf(handle);
  return CopyText(message != nullptr ? std::string_view(message->*field) : std::string_view(), out);
}

// No exception may cross the C interface: running out of memory or a file name the system
// cannot convert ends the call with `failed`.
template <typename Result, typename Body>
Result Guarded(Result failed, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return failed;
  }
}

// The text of the open message, read when it is first asked about, so that a message whose
// header is all the caller wants costs no text read. Text that has gone from the file
// since the header was read is damage: the text ends, and the status says what is wrong.
kelbo::TextLines* TextOf(Base* base) {
  if (base == nullptr || !base->messageOpen) return nullptr;
  if (!base->textRead) {
    base->textRead = true;
    // Read into the room of the last text: a walk reads text after text.
    std::string text = base->text.Release();
    const int32_t status = Guarded(KELBO_MSG_BUFFER_OVERFLOW, [&] {
      return base->area ? base->area->ReadText(base->current, base->message, text)
                        : KELBO_MSG_ALREADY_CLOSED;
    });
    if (status != KELBO_OK) {
      text.clear();
      base->status = status;
    }
    base->text.Reset(std::move(text));
  }
  return &base->text;
}

// The next line of the open message's text, a view into the text that lasts as long as
// the message stays open; empty when there is none.
std::string_view NextLine(kelboHandle handle) {
  kelbo::TextLines* lines = TextOf(Find(handle));
  if (lines == nullptr || lines->AtEnd()) return {};
  return lines->Next(KELBO_TEXT_MAX);
}

}  // namespace

namespace kelbo {

void SetAreaOpener(AreaOpener opener) {
  Opener() = std::move(opener);
}

}  // namespace kelbo

extern "C" {

int32_t kelboapiInit(void) {
  return 1;
}

int32_t kelboapiOpenMessageBase(kelboHandle* handle, const char* id) {
  return kelboapiOpenMessageBaseEx(handle, id, 0, 0);
}

int32_t kelboapiOpenOrCreateMessageBase(kelboHandle* handle, const char* id) {
  return kelboapiOpenMessageBaseEx(handle, id, 1, 0);
}

// The standard streams open files shared on every system we build for, and they cannot
// tell a sharing violation from other failures, so `attempts` has nothing to wait for.
int32_t kelboapiOpenMessageBaseEx(kelboHandle* handle, const char* id, int32_t create,
                                  int32_t attempts) {
  (void)attempts;
  if (handle != nullptr) *handle = 0;
  openStatus = KELBO_OPEN_BADID;
  return Guarded(0, [&] {
    int32_t status = KELBO_OPEN_BADID;
    std::unique_ptr<kelbo::Area> area;
    if (handle != nullptr)
      area = OpenArea(kelbo::SplitIdentifier(id != nullptr ? id : ""), create != 0, status);
    openStatus = status;
    if (!area) return 0;
    *handle = Register(std::move(area));
    return 1;
  });
}

int32_t kelboapiGetOpenStatus(void) {
  return openStatus;
}

int32_t kelboapiSplitID(const char* id, unsigned char* kind, char path[KELBO_TEXT_SIZE]) {
  if (kind != nullptr) *kind = KELBO_KIND_NONE;
  CopyText(std::string(), path);
  return Guarded(0, [&] {
    const kelbo::Identifier split = kelbo::SplitIdentifier(id != nullptr ? id : "");
    if (kind != nullptr) *kind = split.kind;
    CopyText(split.path, path);
    return split.kind != KELBO_KIND_NONE ? 1 : 0;
  });
}

void kelboapiDestroyMessageBase(kelboHandle handle) {
  std::unique_ptr<Base> base;  // freed outside the lock
  const std::lock_guard<std::mutex> hold(tableLock);
  const auto found = table.find(handle);
  if (found == table.end()) return;
  base = std::move(found->second);
  table.erase(found);
  tableGeneration.fetch_add(1, std::memory_order_release);
}

int32_t kelboapiClose(kelboHandle handle) {
  Base* base = Find(handle);
  if (AreaOf(base) == nullptr) return 0;
  base->area.reset();
  MoveTo(*base, 0);
  return 1;
}

int32_t kelboapiGetStatus(kelboHandle handle) {
  const Base* base = Find(handle);
  return base != nullptr ? base->status : KELBO_MSG_ALREADY_CLOSED;
}

int32_t kelboapiGetCount(kelboHandle handle) {
  kelbo::Area* area = AreaOf(Find(handle));
  return area != nullptr ? Guarded(0, [&] { return kelbo::CountMessages(*area); }) : 0;
}

int32_t kelboapiGetLowest(kelboHandle handle) {
  kelbo::Area* area = AreaOf(Find(handle));
  return area != nullptr ? Guarded(0, [&] { return area->FindFrom(1); }) : 0;
}

int32_t kelboapiGetHighest(kelboHandle handle) {
  kelbo::Area* area = AreaOf(Find(handle));
  if (area == nullptr) return 0;
  return Guarded(0, [&] {
    const int32_t top = area->FindFrom(INT32_MAX);
    return top != 0 ? top : area->FindBefore(INT32_MAX);
  });
}

void kelboapiSeek(kelboHandle handle, int32_t number) {
  Base* base = Find(handle);
  if (kelbo::Area* area = AreaOf(base))
    MoveTo(*base, Guarded(0, [&] { return area->FindFrom(number < 1 ? 1 : number); }));
}

void kelboapiSeekNext(kelboHandle handle) {
  Base* base = Find(handle);
  kelbo::Area* area = AreaOf(base);
  if (area == nullptr || base->current == 0) return;
  MoveTo(*base, base->current == INT32_MAX ? 0 : Guarded(0, [&] {
    return area->FindFrom(base->current + 1);
  }));
}

void kelboapiSeekPrev(kelboHandle handle) {
  Base* base = Find(handle);
  kelbo::Area* area = AreaOf(base);
  if (area == nullptr || base->current == 0) return;
  MoveTo(*base, Guarded(0, [&] { return area->FindBefore(base->current); }));
}

int32_t kelboapiSeekFound(kelboHandle handle) {
  const Base* base = Find(handle);
  return base != nullptr && base->current != 0 ? 1 : 0;
}

int32_t kelboapiCurrent(kelboHandle handle) {
  const Base* base = Find(handle);
  return base != nullptr ? base->current : 0;
}

int32_t kelboapiOpenMessage(kelboHandle handle) {
  Base* base = Find(handle);
  kelbo::Area* area = AreaOf(base);
  if (area == nullptr) return 0;
  base->messageOpen = false;
  if (base->current == 0) {
    base->status = KELBO_MSG_NOT_FOUND;
    return 0;
  }
  return Guarded(0, [&] {
    base->status = KELBO_MSG_BUFFER_OVERFLOW;  // what an exception leaves
    base->status = area->ReadHeader(base->current, base->message);
    if (base->status != KELBO_OK) return 0;
    base->messageOpen = true;
    base->textRead = false;
    return 1;
  });
}

int32_t kelboapiCloseMessage(kelboHandle handle) {
  Base* base = Find(handle);
  if (base == nullptr || !base->messageOpen) return 0;
  base->messageOpen = false;
  return 1;
}

int32_t kelboapiGetFrom(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return HeaderText(handle, &kelbo::Message::from, text);
}

int32_t kelboapiGetTo(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return HeaderText(handle, &kelbo::Message::to, text);
}

int32_t kelboapiGetSubject(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return HeaderText(handle, &kelbo::Message::subject, text);
}

void kelboapiGetWrittenDateTime(kelboHandle handle, kelboDateTime* when) {
  const kelbo::Message* message = OpenMessageOf(handle);
  if (when != nullptr) *when = message != nullptr ? message->Written() : kelboDateTime{};
}

void kelboapiGetArrivedDateTime(kelboHandle handle, kelboDateTime* when) {
  const kelbo::Message* message = OpenMessageOf(handle);
  if (when != nullptr) *when = message != nullptr ? message->Arrived() : kelboDateTime{};
}

void kelboapiSetTextPos(kelboHandle handle, int32_t position) {
  if (kelbo::TextLines* text = TextOf(Find(handle)))
    text->SetPosition(position < 0 ? 0 : static_cast<size_t>(position));
}

int32_t kelboapiGetTextPos(kelboHandle handle) {
  const kelbo::TextLines* text = TextOf(Find(handle));
  return text != nullptr ? static_cast<int32_t>(text->Position()) : 0;
}

int32_t kelboapiEndOfMessage(kelboHandle handle) {
  const kelbo::TextLines* text = TextOf(Find(handle));
  return text == nullptr || text->AtEnd() ? 1 : 0;
}

int32_t kelboapiGetString(kelboHandle handle, char text[KELBO_TEXT_SIZE]) {
  return CopyText(NextLine(handle), text);
}

void kelboapiWillReadText(kelboHandle handle) {
  Base* base = Find(handle);
  if (base == nullptr || !base->messageOpen || !base->area) return;
  Guarded(0, [&] {
    base->area->WillReadText(base->message);
    return 0;
  });
}

int32_t kelboapiGetTextView(kelboHandle handle, const char** text) {
  const kelbo::TextLines* lines = TextOf(Find(handle));
  const std::string_view rest = lines != nullptr ? lines->Rest() : std::string_view();
  if (text != nullptr) *text = rest.empty() ? "" : rest.data();
  return text != nullptr ? static_cast<int32_t>(rest.size()) : 0;
}

int32_t kelboapiGetStringView(kelboHandle handle, const char** text) {
  const std::string_view line = NextLine(handle);
  if (text != nullptr) *text = line.empty() ? "" : line.data();
  return text != nullptr ? static_cast<int32_t>(line.size()) : 0;
}

}  // extern "C"
