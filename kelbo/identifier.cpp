/*
 * Splits an area identifier into kind and path. SplitIdentifier tries the prefixes first and looks
 * at the disk, through KindOfFiles, only when none matches, so a prefixed identifier is accepted
 * whether its files exist or not. An unusable one gives a blank Identifier.
 */
#include "kelbo/identifier.h"

#include <array>
#include <cctype>
#include <filesystem>

namespace kelbo {
namespace {

struct KindWord {
  std::string_view prefix;
  unsigned char kind;
};

constexpr std::array<KindWord, 5> kPrefixes = {{
    {"jam:", KELBO_KIND_JAM},
    {"squish:", KELBO_KIND_SQUISH},
    {"msg:", KELBO_KIND_MSG},
    {"!", KELBO_KIND_JAM},
    {"$", KELBO_KIND_SQUISH},
}};

// Only `text` is folded, so the words in kPrefixes must be lower case.
bool StartsWithCaseBlind(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

unsigned char KindOfFiles(const std::string& path) {
  // With an error_code a failed look-up counts as "not there" instead of throwing. The order
  // matters: PATH.jhr wins over PATH.sqd.
  std::error_code error;
  if (std::filesystem::is_regular_file(Utf8Path(path + ".jhr"), error)) return KELBO_KIND_JAM;
  if (std::filesystem::is_regular_file(Utf8Path(path + ".sqd"), error)) return KELBO_KIND_SQUISH;
  if (std::filesystem::is_directory(Utf8Path(path), error)) return KELBO_KIND_MSG;
  return KELBO_KIND_NONE;
}

}  // namespace

// Going through u8string marks the bytes as UTF-8; plain chars would be read in the native narrow
// encoding.
std::filesystem::path Utf8Path(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

Identifier SplitIdentifier(std::string_view id) {
  Identifier result;
  for (const KindWord& word : kPrefixes) {
    if (StartsWithCaseBlind(id, word.prefix)) {
      result.kind = word.kind;
      result.path = id.substr(word.prefix.size());
      break;
    }
  }
  if (result.kind == KELBO_KIND_NONE) {
    result.path = id;
    if (!result.path.empty() && result.path.size() <= KELBO_TEXT_MAX)
      result.kind = KindOfFiles(result.path);
  }
  if (result.kind == KELBO_KIND_NONE || result.path.empty() ||
      result.path.size() > KELBO_TEXT_MAX || result.path.find('\0') != std::string::npos)
    return Identifier{};
  return result;
}

}  // namespace kelbo
