// The readers of the three area kinds. Each opens from byte sources, so that tests and the
// fuzzers drive it on bytes in memory, and from the files of an area on disk.
#ifndef KELBO_READERS_H
#define KELBO_READERS_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "kelbo/area.h"
#include "kelbo/source.h"

namespace kelbo {

// On failure these give no area and set `status`.
std::unique_ptr<Area> OpenJam(std::unique_ptr<Source> jhr, std::unique_ptr<Source> jdx,
                              std::unique_ptr<Source> jdt, int32_t& status);
std::unique_ptr<Area> OpenJamFiles(const std::filesystem::path& base, bool create, int32_t& status);

std::unique_ptr<Area> OpenSquish(std::unique_ptr<Source> sqd, std::unique_ptr<Source> sqi,
                                 int32_t& status);
std::unique_ptr<Area> OpenSquishFiles(const std::filesystem::path& base, bool create,
                                      int32_t& status);

// A stored message as its number and the way to its bytes.
struct StoredMessage {
  int32_t number = 0;
  std::filesystem::path path;  // empty when `bytes` holds the message
  std::string bytes;
};
// Of several messages for one number, the first in `messages` stands.
std::unique_ptr<Area> OpenFidoMessages(std::vector<StoredMessage> messages);
std::unique_ptr<Area> OpenFidoDirectory(const std::filesystem::path& directory, bool create,
                                        int32_t& status);

}  // namespace kelbo

#endif  // KELBO_READERS_H
