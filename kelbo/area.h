// What the C interface needs of a reader of one area kind.
#ifndef KELBO_AREA_H
#define KELBO_AREA_H

#include <cstdint>
#include <memory>
#include <string>

#include "kelbo/dates.h"
#include "kelbo/kelbo.h"

namespace kelbo {

struct Message {
  std::string from;
  std::string to;
  std::string subject;
  kelboDateTime written{};
  kelboDateTime arrived{};
  // JAM counts its dates in seconds; they become dates only when asked for (Written,
  // Arrived), as a walk asks for the dates of few of its messages.
  bool inSeconds = false;
  uint32_t writtenSeconds = 0;
  uint32_t arrivedSeconds = 0;
  kelboDateTime Written() const { return inSeconds ? FromUnixSeconds(writtenSeconds) : written; }
  kelboDateTime Arrived() const { return inSeconds ? FromUnixSeconds(arrivedSeconds) : arrived; }
  // Where the text lies, as the header gave it and checked against the file's size.
  uint64_t textOffset = 0;
  uint64_t textLength = 0;
  std::string text;  // filled by Read only

  // Empty again; the texts keep their room, so that reading message after message into
  // one record allocates nothing.
  void Clear() {
    from.clear();
    to.clear();
    subject.clear();
    written = arrived = kelboDateTime{};
    inSeconds = false;
    writtenSeconds = arrivedSeconds = 0;
    textOffset = textLength = 0;
    text.clear();
  }
};

// Message numbers are those of the area; 0 means "none". Numbers stay within int32_t.
class Area {
 public:
  virtual ~Area() = default;
  // The first existing message numbered `number` or above, or 0.
  virtual int32_t FindFrom(int32_t number) = 0;
  // The last existing message numbered below `number`, or 0.
  virtual int32_t FindBefore(int32_t number) = 0;
  // Header of an existing message and the place of its text, every length and offset
  // checked; the text itself is not read. KELBO_OK or the status of what is wrong.
  virtual int32_t ReadHeader(int32_t number, Message& message) = 0;
  // The text of a message whose header ReadHeader has just given. Fails with the status of
  // damage when its bytes are no longer all there (the file cut shorter meanwhile).
  // `text` is replaced whole: it comes with an earlier text, for its room.
  virtual int32_t ReadText(int32_t number, const Message& message, std::string& text) = 0;
  // The text of a message whose header ReadHeader has just given will be read soon: its
  // bytes may be fetched meanwhile. From the first call on, only the texts so announced are
  // fetched ahead.
  virtual void WillReadText(const Message&) {}
  // Header and text at once.
  int32_t Read(int32_t number, Message& message);
};

// Number of existing messages, counted by walking.
int32_t CountMessages(Area& area);

}  // namespace kelbo

#endif  // KELBO_AREA_H
