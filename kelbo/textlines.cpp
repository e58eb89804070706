#include "kelbo/textlines.h"

namespace kelbo {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

void TextLines::Reset(std::string text) {
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  text_ = std::move(text);
  position_ = 0;
}

std::string_view TextLines::Next(size_t limit) {
  const size_t start = position_;
  while (position_ < text_.size() && position_ - start < limit && !IsLineEnd(text_[position_]))
    ++position_;
  const std::string_view line = std::string_view(text_).substr(start, position_ - start);
  // A piece that fills the limit exactly still owns the line end behind it, so a line of
  // exactly `limit` bytes gives no empty piece after it.
  if (position_ < text_.size() && text_[position_] == '\r') {
    ++position_;
    if (position_ < text_.size() && text_[position_] == '\n') ++position_;
  } else if (position_ < text_.size() && text_[position_] == '\n') {
    ++position_;
  }
  return line;
}

}  // namespace kelbo
