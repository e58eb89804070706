// Where the C interface gets its areas from. The library opens the files that an
// identifier names; tests and fuzzers put an opener of their own in its place, so that the
// interface's real functions run over areas held in memory. Internal: the shared library
// exports nothing of it, and only programs that link the interface statically can reach it.
#ifndef KELBO_AREA_OPENER_H
#define KELBO_AREA_OPENER_H

#include <cstdint>
#include <functional>
#include <memory>

#include "kelbo/area.h"
#include "kelbo/identifier.h"

namespace kelbo {

// Gives the area of an identifier whose kind is known, or none with `status` set.
using AreaOpener =
    std::function<std::unique_ptr<Area>(const Identifier& id, bool create, int32_t& status)>;

// The opener of every open from here on; an empty one brings back the files.
void SetAreaOpener(AreaOpener opener);

}  // namespace kelbo

#endif  // KELBO_AREA_OPENER_H
