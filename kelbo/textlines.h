// A message text read as lines: a line ends at CR, CR LF or a lone LF; 8D hex is an
// ordinary byte (Н in code page 866), not a soft return.
#ifndef KELBO_TEXTLINES_H
#define KELBO_TEXTLINES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kelbo {

class TextLines {
 public:
  // The text ends at its first zero byte.
  void Reset(std::string text);
  // The text, given back so that its room holds the next one; the lines are then empty.
  std::string Release() {
    std::string text;
    text.swap(text_);
    position_ = lfFrom_ = nextLf_ = 0;
    return text;
  }
  void SetPosition(size_t position) {
    position_ = position < text_.size() ? position : text_.size();
  }
  size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= text_.size(); }
  // The text from the position to its end; valid until the next Reset.
  std::string_view Rest() const { return std::string_view(text_).substr(position_); }
  // The next line without its end, or the next piece of `limit` bytes of a longer one;
  // valid until the next Reset.
  std::string_view Next(size_t limit);

 private:
  void FindLf(size_t from);

  std::string text_;
  size_t position_ = 0;
  // The first LF at or after lfFrom_, or the size: echomail texts end their lines with
  // CR, so most texts have none to look for line after line.
  size_t lfFrom_ = 0;
  size_t nextLf_ = 0;
};

}  // namespace kelbo

#endif  // KELBO_TEXTLINES_H
