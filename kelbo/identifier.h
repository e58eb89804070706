// Area identifiers: "jam:PATH", "squish:PATH", "msg:DIR" (kind words in any case), "!PATH"
// for JAM, "$PATH" for Squish, or a bare PATH whose kind the files present tell.
#ifndef KELBO_IDENTIFIER_H
#define KELBO_IDENTIFIER_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "kelbo/kelbo.h"

namespace kelbo {

struct Identifier {
  unsigned char kind = KELBO_KIND_NONE;
  std::string path;
};

// KELBO_KIND_NONE for an empty, too long or unknown identifier.
Identifier SplitIdentifier(std::string_view id);

// The file-system path of an identifier's UTF-8 path: the same bytes on POSIX, the wide
// name on Win32.
std::filesystem::path Utf8Path(std::string_view path);

}  // namespace kelbo

#endif  // KELBO_IDENTIFIER_H
