/*
 * Opens areas by id and reads their messages through the library's handle. OpenBase asks the
 * library for a handle, wraps it in the class for the area's kind and records a status that
 * LastOpenStatus gives back until the next OpenBase replaces it. CloseBase, or the object's
 * destructor, gives the handle up. TTextLines needs no handle: it cuts a text already in memory
 * into lines.
 */
#include "extractor/message_base.h"

#include <cstring>

namespace orvex {

namespace {

// Passed through to the library, which bounds its waits for a held area by it.
constexpr std::int32_t kOpenAttempts = 200;

std::int32_t& OpenStatus() {
  static std::int32_t status = 0;
  return status;
}

std::unique_ptr<TMessageBase> MakeBase(unsigned char kind, kelboHandle handle) {
  switch (kind) {
    case KELBO_KIND_JAM:
      return std::make_unique<TJamMessageBase>(handle);
    case KELBO_KIND_MSG:
      return std::make_unique<TFidoMessageBase>(handle);
    case KELBO_KIND_SQUISH:
      return std::make_unique<TSquishMessageBase>(handle);
    default:
      return nullptr;
  }
}

}  // namespace

void TMessageBase::Destroy() {
  // CloseBase destroys the area and then deletes the object, whose destructor comes here again;
  // the flag keeps the handle from being freed twice.
  if (Destroyed_) return;
  kelboapiDestroyMessageBase(Handle_);
  Destroyed_ = true;
}

const std::string& TMessageBase::Text(std::int32_t (*get)(kelboHandle, char*), std::string& into) {
  char buffer[KELBO_TEXT_SIZE];  // the library writes the text and its zero
  std::int32_t length = get(Handle_, buffer);
  // A negative length would become a huge size_t in the cast below.
  if (length < 0) length = 0;
  if (length > KELBO_TEXT_MAX) length = KELBO_TEXT_MAX;
  into.assign(buffer, static_cast<std::size_t>(length));
  return into;
}

bool TMessageBase::FromIs(std::string_view name) {
  char buffer[KELBO_TEXT_SIZE];  // the library writes the name and its zero
  std::int32_t length = kelboapiGetFrom(Handle_, buffer);
  if (length < 0) length = 0;
  if (length > KELBO_TEXT_MAX) length = KELBO_TEXT_MAX;
  return std::string_view(buffer, static_cast<std::size_t>(length)) == name;
}

TDateTime TMessageBase::DateTime(void (*get)(kelboHandle, kelboDateTime*)) {
  kelboDateTime when{};
  get(Handle_, &when);
  // The order fixes the indexes used elsewhere: 3 is the hundredths, which the comparison of
  // postings passes over.
  return {when.Hour, when.Minute, when.Second, when.Hundredths, when.Day, when.Month, when.Year};
}

void TTextLines::FindLf(std::size_t from) {
  const std::size_t lf = Text_.find('\n', from);
  NextLf_ = lf == std::string_view::npos ? Text_.size() : lf;
}

std::string_view TTextLines::Next() {
  const char* const data = Text_.data();
  const std::size_t start = At_, size = Text_.size();
  // Compared by subtraction, so that a very large limit cannot overflow the sum.
  const std::size_t stop = size - start < Limit_ ? size : start + Limit_;
  // Searched again only once the cursor has passed the known LF, so a text without one is scanned
  // for it a single time.
  if (NextLf_ < start) FindLf(start);
  // The first CR before the next LF and within the limit ends the line; else the LF does,
  // else the limit.
  std::size_t at = NextLf_ < stop ? NextLf_ : stop;
  if (const void* cr = std::memchr(data + start, '\r', at - start))
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
  const std::string_view line(data + start, at - start);
  // With a limit of 3, "abc\r\ndef" stops at 3, then steps over CR and LF to 5: the next line is
  // "def", with no empty line between.
  if (at < size) {
    if (data[at] == '\r') {
      ++at;
      if (at < size && data[at] == '\n') ++at;
    } else if (data[at] == '\n') {
      ++at;
    }
  }
  At_ = at;
  return line;
}

std::int32_t LastOpenStatus() {
  return OpenStatus();
}

std::unique_ptr<TMessageBase> OpenBase(const std::string& id, OpenMode mode) {
  kelboHandle handle = 0;
  const std::int32_t create = mode == OpenMode::OrCreate ? 1 : 0;
  const bool opened = kelboapiOpenMessageBaseEx(&handle, id.c_str(), create, kOpenAttempts) != 0;
  std::unique_ptr<TMessageBase> base;
  if (opened) {
    unsigned char kind = KELBO_KIND_NONE;
    char path[KELBO_TEXT_SIZE] = {};
    kelboapiSplitID(id.c_str(), &kind, path);
    base = MakeBase(kind, handle);
    // No object owns the handle yet, so it is freed here.
    if (!base) {
      kelboapiDestroyMessageBase(handle);
      OpenStatus() = KELBO_OPEN_BADID;
      return nullptr;
    }
  }
  OpenStatus() = kelboapiGetOpenStatus();
  return base;
}

bool CloseBase(std::unique_ptr<TMessageBase>& base) {
  if (!base) return false;
  base->Close();
  base->Destroy();
  base.reset();
  return true;
}

}  // namespace orvex
