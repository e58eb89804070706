/*
 * Gives tests disposable folders, whole-file reads and writes, file times and shell runs. RunShell
 * and MakeArea build on the rest: they keep their files in a ScratchDir, quote what goes on the
 * command line, run it through std::system and read the caught output back with ReadFile. Refusals
 * by the file system are partly dropped into an unused error code; creating a scratch folder and
 * getting or setting a file time throw instead.
 */
#include "common/testing/testutil.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/path.h"
#include "common/platform.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace orvex::testutil {

namespace fs = std::filesystem;

namespace {

// Gives the owner every right on the file or folder, so that it can go: a read-only
// folder keeps its entries, a read-only file refuses deletion on some systems.
void AllowOwner(const fs::path& path) {
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
}

}  // namespace

ScratchDir::ScratchDir(std::string_view name) {
  static unsigned count = 0;
  const fs::path temp = fs::temp_directory_path();
  const std::string stem = std::string(name) + "." + std::to_string(platform::ProcessId()) + ".";
  // A name left over from an earlier process of the same id is passed over, not reused.
  do {
    // The count is shared by all ScratchDir objects of the process: "x" in process 7 gives
    // "x.7.0", the next one "x.7.1". create_directory returns false for a folder that exists,
    // which moves on to the next number, and throws on other errors, so an unwritable temporary
    // folder ends the loop.
    Path_ = temp / (stem + std::to_string(count++));
  } while (!fs::create_directory(Path_));
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  AllowOwner(Path_);
  // Links are left as they are: a right set through one would land on its target.
  for (fs::recursive_directory_iterator entry(Path_, ignored), end; entry != end;
       entry.increment(ignored)) {
    // The rights are given before increment() descends into the entry, so a folder closed to its
    // owner can still be opened.
    if (!entry->is_symlink(ignored)) AllowOwner(entry->path());
  }
  // The error code overload keeps a failed removal from throwing out of the destructor; the folder
  // then stays behind.
  fs::remove_all(Path_, ignored);
}

std::string ScratchDir::operator/(std::string_view name) const {
  return AddBackslash(Str()) + NativePath(std::string(name));
}

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', NativePathStyle().Separator);
  return path;
}

bool WriteFile(const TestPath& givenPath, std::string_view bytes) {
  const fs::path& path = givenPath.Value;
  std::error_code ignored;
  // A bare file name has no parent to create. An error here is not reported by itself: it shows
  // when the file cannot be opened.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, because buffered bytes may be written, and refused, only at the
  // close.
  out.close();
  return !out.fail();
}

std::string ReadFile(const TestPath& givenPath) {
  const fs::path& path = givenPath.Value;
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open equals the end iterator at once, so a missing file and an empty one
  // look alike to the caller.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesBelow(const TestPath& givenRoot) {
  const fs::path& root = givenRoot.Value;
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    if (entry.is_regular_file())
      names.push_back(entry.path().lexically_relative(root).generic_string());
  }
  // Directory order is unspecified; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::int64_t ModifiedSeconds(const TestPath& givenPath) {
  const fs::path& path = givenPath.Value;
  using namespace std::chrono;
  // The epoch of file_clock is up to the library, so the time goes through the system clock first.
  return time_point_cast<seconds>(file_clock::to_sys(fs::last_write_time(path)))
      .time_since_epoch()
      .count();
}

void SetModifiedSeconds(const TestPath& givenPath, std::int64_t when) {
  const fs::path& path = givenPath.Value;
  using namespace std::chrono;
  fs::last_write_time(path, file_clock::from_sys(sys_seconds(seconds(when))));
}

std::string FixturePath(std::string_view name) {
  return std::string(ORVEX_FIXTURES) + "/" + std::string(name);
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped quote
  // and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ShellResult RunShell(const ScratchDir& dir, const std::string& command, std::string_view input) {
  WriteFile(dir / "stdin", input);
  // The redirections are opened after the cd, so the bare names land in the folder.
  const std::string line =
      "cd " + ShellQuoted(dir.Str()) + " && " + command + " <stdin >stdout 2>stderr";
  const int status = std::system(line.c_str());
  ShellResult result;
#ifdef _WIN32
  result.Exit = status;
#else
  // On POSIX std::system returns a wait status, not the exit code itself.
  result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  result.Out = ReadFile(dir / "stdout");
  result.Err = ReadFile(dir / "stderr");
  return result;
}

ToolResult MakeArea(std::string_view kind, const std::string& out, const std::string& messages) {
  const ScratchDir logs("make_area");
  const std::string log = logs / "log";
  // 2>&1 has to follow the redirection to the log; before it, errors would go to the old standard
  // output.
  const std::string command = "bash " + ShellQuoted(FixturePath("make_area.sh")) + " " +
                              ShellQuoted(kind) + " " + ShellQuoted(out) + " " +
                              ShellQuoted(messages) + " >" + ShellQuoted(log) + " 2>&1";
  ToolResult result;
  result.Ok = std::system(command.c_str()) == 0;
  result.Output = ReadFile(log);
  return result;
}

}  // namespace orvex::testutil
