// The walk over the message area: picks the robot's messages, keeps their schedule text
// and, after the walk, has each posting turned into topic files.
#pragma once

#include "extractor/control_file.h"

namespace orvex {

void ScanBase(const TConfig& config);

}  // namespace orvex
