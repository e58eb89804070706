// The program's object layer over the message-base library: one object per open area,
// one class per area kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/text.h"
#include "kelbo/kelbo.h"

namespace orvex {

class TMessageBase {
 public:
  explicit TMessageBase(kelboHandle handle) : Handle_(handle) {}
  // An area that was neither closed nor destroyed is released here, so that no exit path
  // leaves the library's handle behind.
  virtual ~TMessageBase() { Destroy(); }
  TMessageBase(const TMessageBase&) = delete;
  TMessageBase& operator=(const TMessageBase&) = delete;

  // Frees the library's handle; a second call does nothing.
  void Destroy();

  kelboHandle Handle() const { return Handle_; }
  // Whether each handle on the area holds a list of all its messages, so that opening it
  // again costs memory that grows with the area.
  virtual bool ListsEveryMessage() const { return false; }
  // Whether texts announced while headers are read come sooner than texts read in turn:
  // where texts lie apart from the headers, in a file of their own.
  virtual bool FetchesAnnouncedTexts() const { return false; }

  bool Close() { return kelboapiClose(Handle_) != 0; }
  std::int32_t GetStatus() { return kelboapiGetStatus(Handle_); }
  std::int32_t GetCount() { return kelboapiGetCount(Handle_); }
  std::int32_t GetLowest() { return kelboapiGetLowest(Handle_); }
  std::int32_t GetHighest() { return kelboapiGetHighest(Handle_); }
  void Seek(std::int32_t number) { kelboapiSeek(Handle_, number); }
  void SeekNext() { kelboapiSeekNext(Handle_); }
  void SeekPrev() { kelboapiSeekPrev(Handle_); }
  bool SeekFound() { return kelboapiSeekFound(Handle_) != 0; }
  std::int32_t Current() { return kelboapiCurrent(Handle_); }
  bool OpenMessage() { return kelboapiOpenMessage(Handle_) != 0; }
  bool CloseMessage() { return kelboapiCloseMessage(Handle_) != 0; }
  // The open message's text is read later: its bytes may be fetched meanwhile.
  void WillReadText() { kelboapiWillReadText(Handle_); }
  // Texts come back in buffers of the object, one per kind of text, so that asking costs
  // no allocation; each holds until the same question is asked again.
  const std::string& GetFrom() { return Text(kelboapiGetFrom, From_); }
  const std::string& GetTo() { return Text(kelboapiGetTo, To_); }
  // Whether the sender is `name`, asked without keeping the sender's name: a walk asks it
  // of every message.
  bool FromIs(std::string_view name);
  const std::string& GetSubject() { return Text(kelboapiGetSubject, Subject_); }
  TDateTime GetWrittenDateTime() { return DateTime(kelboapiGetWrittenDateTime); }
  TDateTime GetArrivedDateTime() { return DateTime(kelboapiGetArrivedDateTime); }
  void SetTextPos(std::int32_t position) { kelboapiSetTextPos(Handle_, position); }
  std::int32_t GetTextPos() { return kelboapiGetTextPos(Handle_); }
  bool EndOfMessage() { return kelboapiEndOfMessage(Handle_) != 0; }
  const std::string& GetString() { return Text(kelboapiGetString, Line_); }
  // The next line without a copy: valid until the message is closed.
  std::string_view GetStringView() {
    const char* text = nullptr;
    const std::int32_t length = kelboapiGetStringView(Handle_, &text);
    return length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                      : std::string_view();
  }

  // The rest of the text in one piece, without a copy: valid until the message is closed.
  std::string_view GetTextView() {
    const char* text = nullptr;
    const std::int32_t length = kelboapiGetTextView(Handle_, &text);
    return length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                      : std::string_view();
  }

 private:
  const std::string& Text(std::int32_t (*get)(kelboHandle, char*), std::string& into);
  TDateTime DateTime(void (*get)(kelboHandle, kelboDateTime*));

  kelboHandle Handle_;
  bool Destroyed_ = false;
  std::string From_, To_, Subject_, Line_;
};

// The lines of a text as the library gives them one by one (kelboapiGetString), cut here
// from the whole text: a line ends at CR, CR LF or a lone LF, and one longer than `limit`
// bytes comes in pieces of `limit`, a piece that fills them owning the line end behind it.
// Echomail ends its lines with CR, so LF is looked for only where the text has one.
class TTextLines {
 public:
  explicit TTextLines(std::string_view text, std::size_t limit = KELBO_TEXT_MAX)
      : Text_(text), Limit_(limit) {
    FindLf(0);
  }
  bool AtEnd() const { return At_ >= Text_.size(); }
  std::string_view Next();

 private:
  void FindLf(std::size_t from);

  std::string_view Text_;
  std::size_t Limit_;
  std::size_t At_ = 0;
  std::size_t NextLf_ = 0;  // the first LF at or after At_ (or the size)
};

// The library has no functions of its own for a kind that this program calls; the
// classes keep the kinds apart for those that will.
class TJamMessageBase : public TMessageBase {
 public:
  using TMessageBase::TMessageBase;
  bool FetchesAnnouncedTexts() const override { return true; }
};
class TFidoMessageBase : public TMessageBase {
 public:
  using TMessageBase::TMessageBase;
  bool ListsEveryMessage() const override { return true; }  // the folder's names
};
class TSquishMessageBase : public TMessageBase {
 public:
  using TMessageBase::TMessageBase;
};

// Status of the last OpenBase.
std::int32_t LastOpenStatus();

enum class OpenMode { Plain, OrCreate };

// Opens the area named by `id`; null when it cannot be opened (the reason in
// LastOpenStatus).
std::unique_ptr<TMessageBase> OpenBase(const std::string& id, OpenMode mode = OpenMode::Plain);

// Closes and destroys the area, if there is one; tells whether there was.
bool CloseBase(std::unique_ptr<TMessageBase>& base);

}  // namespace orvex
