// Everything that differs between the systems we run on. One implementation file per
// system (platform_posix.cpp, platform_win32.cpp); callers never see an #ifdef.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "path.h"

namespace orvex::platform {

// One unbuffered write of the bytes, unchanged, to standard output.
void WriteStdout(std::string_view bytes);

// Full path of the running executable; empty when the system cannot tell.
std::string ExecutablePath();

// The path made absolute against the current directory (and drive).
std::string FullPath(const std::string& path);

// Creates one directory; false when it could not (it exists, no parent, no access).
bool CreateDir(const std::string& path);

// True when a file or directory of that name exists.
bool Exists(const std::string& path);

// Ctrl-C (and Ctrl-Break where there is one) neither end the process nor print anything.
void IgnoreConsoleBreaks();

// Creates `path` only when nothing of that name exists, writes `content`, makes it
// durable and closes it. Failed: it could not be created; WriteFailed: writing, flushing
// or closing failed. On any failure nothing of that name is left behind (unless it was
// there before).
enum class CreateResult { Created, Exists, Failed, WriteFailed };
CreateResult CreateNewFile(const std::string& path, std::string_view content);

// Gives the finished file `from` the name `to`, never replacing an existing `to`.
// `from` is gone afterwards when the result is Published; otherwise it stays.
enum class PublishResult { Published, Exists, Failed };
PublishResult PublishFile(const std::string& from, const std::string& to);

bool RemoveFile(const std::string& path);

struct DirEntry {
  std::string Name;
  std::int64_t AgeSeconds;  // since the last modification
};
// Plain files of a directory (no subdirectories); empty when it cannot be read.
std::vector<DirEntry> ListFiles(const std::string& dir);

// Process id, for names that must not clash between runs.
std::uint32_t ProcessId();

// --- for the viewer and orvexq

// The local calendar time of `seconds`; false when the system cannot tell.
bool LocalTime(std::time_t seconds, std::tm& local);

// Standard output and error of the C library take the bytes unchanged (no line-end
// translation), and a write to a pipe whose reader has gone fails instead of ending the
// process.
void PrepareStandardStreams();

}  // namespace orvex::platform
