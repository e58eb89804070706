// What tests need of the system beyond the platform layer: running a built program,
// a file that opens but cannot be read, file times that folders take too. One
// implementation file per system, as for the platform layer.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::platform::test_support {

struct TRun {
  std::string Program;
  std::vector<std::string> Args;
  std::string Dir;      // the working directory
  std::string OutPath;  // standard output goes here; empty: a pipe whose reader has gone
  std::string ErrPath;  // standard error goes here
};

// Runs the program with no standard input and waits for it. The exit code; -1 when it
// could not be started or did not end by itself.
int RunProgram(const TRun& run);

// A device every write to which fails for want of space, where the system has one.
std::optional<std::string> FullDevice();

// Creates `path` as a file that opens but whose first read fails; it stays so while the
// result lives. Its modification time is the moment of the call. Null when the system
// cannot make one (Wine does not enforce byte-range locks on reads).
std::shared_ptr<void> MakeUnreadable(const std::string& path);

// Sets the modification time of a file or a folder.
bool SetModifiedTime(const std::string& path, std::time_t seconds);

}  // namespace orvex::platform::test_support
