#include "errors.h"

#include "codepage.h"

namespace orvex::viewer::core {

std::string ErrorCaption() {
  return W("Ошибка");
}

}  // namespace orvex::viewer::core
