/*
 * Reads a file through the platform layer under the size limit, folding its four results into
 * three.
 */
#include "common/file_read.h"

#include "common/platform_file.h"

namespace orvex {

ReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
  switch (platform::ReadPlainFile(path, kWholeFileLimit, bytes)) {
    case platform::WholeFileResult::Read:
      return ReadResult::Read;
    case platform::WholeFileResult::Unopenable:
      return ReadResult::CannotOpen;
    case platform::WholeFileResult::TooLarge:
    // Both leave the switch and end as ReadFailed.
    case platform::WholeFileResult::ReadFailed:
      break;
  }
  return ReadResult::ReadFailed;
}

}  // namespace orvex
