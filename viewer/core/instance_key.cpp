/*
 * Hashes user and folder into a name of fixed length, 23 characters.
 */
#include "viewer/core/instance_key.h"

#include <cstdint>
#include <cstdio>

namespace orvex::viewer::core {

std::string InstanceKey(const std::string& user, const std::string& canonicalFolder) {
  // FNV-1a, 64 bits: short, stable across builds and systems.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto mix = [&hash](const std::string& bytes) {
    for (const unsigned char c : bytes) {
      hash ^= c;
      hash *= 0x100000001b3ULL;
    }
  };
  mix(user);
  // The zero byte marks where the user ends; without it "ab" with "c" would hash like "a" with
  // "bc".
  mix(std::string(1, '\0'));
  mix(canonicalFolder);
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("orvexv-") + digits;
}

}  // namespace orvex::viewer::core
