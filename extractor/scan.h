// The walk over the message area: picks the robot's messages, keeps their schedule text
// and, after the walk, has each posting turned into topic files.
#pragma once

#include <cstdint>

#include "extractor/control_file.h"

namespace orvex {

// NoStore: the store's lock could not be made or had (another run kept it for the whole
// wait); nothing was written.
enum class ScanResult { Done, NoStore };

ScanResult ScanBase(const TConfig& config, std::int64_t storeWaitMilliseconds);

}  // namespace orvex
