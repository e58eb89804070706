// Path routines. They take a path style so that the drive-and-backslash rules hold (and
// are tested) on every system; the native style comes from the platform layer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex {

struct PathStyle {
  char Separator;
  bool Drives;  // "C:" prefixes and the C:\ root
};

inline constexpr PathStyle kPosixStyle{'/', false};
inline constexpr PathStyle kDosStyle{'\\', true};

const PathStyle& NativePathStyle();

// Appends the separator unless the path is empty or already ends with one.
std::string AddBackslash(std::string_view path, const PathStyle& style = NativePathStyle());

// The directory part of a path: "C:\TV\x" -> "C:\TV", "C:\x" -> "C:\", "C:x" -> "C:",
// "\x" -> "\", "x" -> "".
std::string ExtractPath(std::string_view path, const PathStyle& style = NativePathStyle());

// A relative path ("store", "..\\tv") is read from the folder of `file` ("C:\\TV\\orvex.ctl"
// gives "C:\\TV\\store"); a path from a root or with a drive, and the empty path, stay as
// they are. For the control file's TARGET where the control file is named on purpose.
std::string BesideFile(std::string_view path, std::string_view file,
                       const PathStyle& style = NativePathStyle());

// A path of the platform layer (UTF-8 on every system) for the standard library's file
// functions, which read a plain std::string in the ANSI code page on Win32.
std::filesystem::path Utf8Path(std::string_view path);

// True when a file or directory of that name exists.
bool FileExists(const std::string& name);

// Creates a directory and every missing one above it. Failures are ignored: they show
// when the caller then cannot create its file. Always true.
bool ForceDirectories(std::string_view path, const PathStyle& style = NativePathStyle());

}  // namespace orvex
