/*
 * Builds area-wide reading and counting on an area's virtual steps: text only after a good header,
 * and no search past INT32_MAX.
 */
#include "kelbo/area.h"

namespace kelbo {

int32_t Area::Read(int32_t number, Message& message) {
  const int32_t status = ReadHeader(number, message);
  return status != KELBO_OK ? status : ReadText(number, message, message.text);
}

int32_t CountMessages(Area& area) {
  int32_t count = 0;
  for (int32_t number = area.FindFrom(1); number != 0;
       number = number == INT32_MAX ? 0 : area.FindFrom(number + 1))
    ++count;
  return count;
}

}  // namespace kelbo
