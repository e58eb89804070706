// The walk over the message area: picks the robot's messages, keeps their schedule text
// and, after the walk, has each posting turned into topic files.
#pragma once

#include <cstdint>

#include "extractor/control_file.h"

namespace orvex {

// NoStore: the store's lock could not be made or had (another run kept it for the whole
// wait); nothing was written.
enum class ScanResult { Done, NoStore };

// How the walk spreads over threads: readers, each on a handle of its own, read chunks of
// consecutive message numbers while this thread takes the chunks in order and decides.
// Threads 0 fits the machine and the area; 1 reads on this thread alone.
struct TWalkShape {
  int Threads = 0;
  std::int32_t ChunkNumbers = 1024;
};

ScanResult ScanBase(const TConfig& config, std::int64_t storeWaitMilliseconds,
                    const TWalkShape& shape = {});

class TMessageBase;
struct TPosting;
// The sections' lines of a posting read again from their messages, for the texts wanted at
// the end. A message gone, damaged, or whose kept lines are no longer those the walk kept
// (the area packed or renumbered since) gives its section no lines: its blocks are then not
// found again, and their names stay as they are.
void ReadAgain(TMessageBase& base, TPosting& posting);

}  // namespace orvex
