// The names of the programme store's files, the same Unicode on every system: UTF-8 is
// both what Linux takes and what the Win32 layer turns into the wide calls' names.
#include "common/code_pages.h"
#include "common/platform.h"

namespace orvex::platform {

std::string FileName(std::string_view text, CodePage page) {
  return CodePageToUtf8(text, page);
}

std::string FileNameFromUtf8(std::string_view utf8) {
  return std::string(utf8);
}

std::string FileNameText(std::string_view name, CodePage page) {
  // A name that is no UTF-8 was written by someone else: its bytes as they are.
  return Utf8ToCodePage(name, page, '?').value_or(std::string(name));
}

}  // namespace orvex::platform
