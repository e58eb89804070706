// What the tests of every module share: scratch folders, whole files, file times, and
// message areas tossed by crashmail. Plain C++ with no test framework in it, so that the
// GoogleTest and the Qt Test binaries take it alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/path.h"

namespace orvex::testutil {

// A new folder below the system's temporary folder, named after `name`, the process and
// a count, so that tests run in parallel never share one. It goes with everything in it
// when the object goes, read-only parts included.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view name = "scratch");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return Path_; }
  std::string Str() const { return Path_.string(); }
  // A path below the folder; "/" in `name` stands for the system's separator.
  std::string operator/(std::string_view name) const;

 private:
  std::filesystem::path Path_;
};

// The path with every "/" turned into the system's own separator.
std::string NativePath(std::string path);

// A path given to the helpers below: a std::filesystem::path as it is, a text as UTF-8
// like every path of the platform layer (the standard library would read it in the ANSI
// code page on Win32).
struct TestPath {
  TestPath(const std::filesystem::path& path) : Value(path) {}
  TestPath(const std::string& utf8) : Value(Utf8Path(utf8)) {}
  TestPath(const char* utf8) : Value(Utf8Path(utf8)) {}
  std::filesystem::path Value;
};

// Writes the bytes as the whole file, creating the folders above it; false when the
// system refused.
bool WriteFile(const TestPath& path, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const TestPath& path);
// The plain files below a folder, relative to it with "/" between names, sorted.
std::vector<std::string> FilesBelow(const TestPath& root);

// Modification times in seconds since 1970-01-01 00:00 UTC, through the standard library
// rather than the platform layer that some tests check.
std::int64_t ModifiedSeconds(const TestPath& path);
void SetModifiedSeconds(const TestPath& path, std::int64_t seconds);

// A file of the fixtures' folder of the source tree (tools/fixtures).
std::string FixturePath(std::string_view name);

// Text quoted for a POSIX shell.
std::string ShellQuoted(std::string_view text);

struct ShellResult {
  int Exit = -1;  // -1: killed by a signal
  std::string Out;
  std::string Err;
};

// A POSIX shell command line run in the folder, standard input from `input`; its
// standard output and error caught in files of the folder.
ShellResult RunShell(const ScratchDir& dir, const std::string& command,
                     std::string_view input = "");

struct ToolResult {
  bool Ok = false;
  std::string Output;  // standard output and error together
};

// A real JAM ("jam") or *.MSG ("msg") area at `out` (the JAM base name or the *.MSG
// folder), tossed by crashmail through tools/fixtures/make_area.sh from a file of
// messages in that tool's text form. Needs bash, crashmail and faketime.
ToolResult MakeArea(std::string_view kind, const std::string& out, const std::string& messages);

}  // namespace orvex::testutil
