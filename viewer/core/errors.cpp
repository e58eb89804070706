/*
 * Supplies the one fixed caption, turned into 1251 by W.
 */
#include "viewer/core/errors.h"

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

std::string ErrorCaption() {
  return W("Ошибка");
}

}  // namespace orvex::viewer::core
