// The informer's way past the toolkit's painting, where the window system offers one.
#pragma once

#include <memory>

#include "viewer/ui/informer_panel.h"

namespace orvex::viewer {

// A copier for the running window system; null where there is none (the panel paints).
std::unique_ptr<TScreenCopier> MakeScreenCopier();

}  // namespace orvex::viewer
