#include "kelbo/textlines.h"

#include <cstring>

namespace kelbo {

void TextLines::Reset(std::string text) {
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  text_ = std::move(text);
  position_ = 0;
}

std::string_view TextLines::Next(size_t limit) {
  const char* const text = text_.data();
  const size_t size = text_.size();
  const size_t start = position_;
  const size_t stop = size - start < limit ? size : start + limit;
  // The first CR, then the first LF before it: two vectorised searches, each bounded by
  // the limit, in place of a test per byte.
  size_t at = stop;
  if (const void* cr = std::memchr(text + start, '\r', stop - start))
    at = static_cast<size_t>(static_cast<const char*>(cr) - text);
  if (const void* lf = std::memchr(text + start, '\n', at - start))
    at = static_cast<size_t>(static_cast<const char*>(lf) - text);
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
