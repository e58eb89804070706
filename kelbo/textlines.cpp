#include "kelbo/textlines.h"

#include <cstring>

namespace kelbo {

void TextLines::Reset(std::string text) {
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  text_ = std::move(text);
  position_ = 0;
  FindLf(0);
}

void TextLines::FindLf(size_t from) {
  lfFrom_ = from;
  const void* lf = std::memchr(text_.data() + from, '\n', text_.size() - from);
  nextLf_ = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - text_.data())
                          : text_.size();
}

std::string_view TextLines::Next(size_t limit) {
  const char* const text = text_.data();
  const size_t size = text_.size();
  const size_t start = position_;
  const size_t stop = size - start < limit ? size : start + limit;
  // The first CR, bounded by the limit, in a vectorised search in place of a test per
  // byte; then the first LF, known ahead, when it comes before.
  size_t at = stop;
  if (const void* cr = std::memchr(text + start, '\r', stop - start))
    at = static_cast<size_t>(static_cast<const char*>(cr) - text);
  if (start < lfFrom_ || nextLf_ < start) FindLf(start);
  if (nextLf_ < at) at = nextLf_;
  const std::string_view line(text + start, at - start);
  // A piece that fills the limit exactly still owns the line end behind it, so a line of
  // exactly `limit` bytes gives no empty piece after it.
  if (at < size && text[at] == '\r') {
    ++at;
    if (at < size && text[at] == '\n') ++at;
  } else if (at < size && text[at] == '\n') {
    ++at;
  }
  position_ = at;
  return line;
}

}  // namespace kelbo
