/*
 * Converts between UTF-16 and single-byte code pages with paired Win32 calls: the first gets no
 * buffer and returns the length, the second fills a string of that size.
 */
#include "viewer/win32/wide_text.h"

#include <windows.h>

namespace orvex::viewer::win32 {

namespace {

constexpr UINT kCp1251 = 1251;

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  // The API treats a zero size as an error, so empty input returns before the call.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // Passing the size instead of -1 keeps a terminator out of the count.
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
  return text;
}

}  // namespace

std::wstring Wide(std::string_view cp1251) {
  return ToWide(kCp1251, cp1251);
}

bool ToCp1251(std::wstring_view text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  BOOL lost = FALSE;
  const int length =
      ::WideCharToMultiByte(kCp1251, 0, text.data(), size, nullptr, 0, nullptr, &lost);
  out.assign(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(kCp1251, 0, text.data(), size, out.data(), length, nullptr, &lost);
  return lost == FALSE;
}

std::wstring WideFromAnsi(std::string_view ansi) {
  return ToWide(CP_ACP, ansi);
}

}  // namespace orvex::viewer::win32
