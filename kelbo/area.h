// What the C interface needs of a reader of one area kind.
#ifndef KELBO_AREA_H
#define KELBO_AREA_H

#include <cstdint>
#include <memory>
#include <string>

#include "kelbo.h"

namespace kelbo {

struct Message {
  std::string from;
  std::string to;
  std::string subject;
  kelboDateTime written{};
  kelboDateTime arrived{};
  std::string text;
};

// Message numbers are those of the area; 0 means "none". Numbers stay within int32_t.
class Area {
 public:
  virtual ~Area() = default;
  // The first existing message numbered `number` or above, or 0.
  virtual int32_t FindFrom(int32_t number) = 0;
  // The last existing message numbered below `number`, or 0.
  virtual int32_t FindBefore(int32_t number) = 0;
  // Header and text of an existing message; KELBO_OK or the status of what is wrong.
  virtual int32_t Read(int32_t number, Message& message) = 0;
};

// Number of existing messages, counted by walking.
int32_t CountMessages(Area& area);

}  // namespace kelbo

#endif  // KELBO_AREA_H
