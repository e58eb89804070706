#include "area.h"

namespace kelbo {

int32_t CountMessages(Area& area) {
  int32_t count = 0;
  for (int32_t number = area.FindFrom(1); number != 0;
       number = number == INT32_MAX ? 0 : area.FindFrom(number + 1))
    ++count;
  return count;
}

}  // namespace kelbo
