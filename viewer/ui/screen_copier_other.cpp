/*
 * Makes no copier on any call; a program links either this MakeScreenCopier or the X11 one, not
 * both.
 */
#include "viewer/ui/screen_copier.h"

namespace orvex::viewer {

std::unique_ptr<TScreenCopier> MakeScreenCopier() {
  return nullptr;
}

}  // namespace orvex::viewer
