// Everything that differs between the systems we run on. One implementation file per
// system (platform_posix.cpp, platform_win32.cpp); callers never see an #ifdef.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_pages.h"
#include "common/path.h"

namespace orvex::platform {

// One unbuffered write of the bytes, unchanged, to standard output.
void WriteStdout(std::string_view bytes);
// True when standard output is a terminal (a console window), not a file or a pipe.
bool StdoutIsTerminal();

// Full path of the running executable; empty when the system cannot tell.
std::string ExecutablePath();

// The program's arguments after its name, in UTF-8 like every path of this layer (on
// Win32 taken from the wide command line, whatever the ANSI code page).
std::vector<std::string> Arguments(int argc, char** argv);

// The path made absolute against the current directory (and drive).
std::string FullPath(const std::string& path);

// Creates one directory; false when it could not (it exists, no parent, no access).
bool CreateDir(const std::string& path);

// True when a file or directory of that name exists.
bool Exists(const std::string& path);

// True when a directory of that name exists.
bool IsDirectory(const std::string& path);

// Ctrl-C (and Ctrl-Break where there is one) neither end the process nor print anything.
void IgnoreConsoleBreaks();

// A write into a pipe whose reader has gone, or past the file-size limit, fails like any
// other write instead of ending the process (where the system ends it by a signal).
void IgnoreWriteSignals();

// True when `name` can be the name of one file in a directory: no separator and none of
// the characters that the file system refuses in a name.
bool IsValidFileName(std::string_view name);

// The name the file system knows for a name written in the program's code page (866 in
// orvex, 1251 in the viewer), so that both programs reach one file by the same words:
// UTF-8 on every system whatever the locale (cron and systemd run in the C locale); Win32
// takes it by its Unicode name, whatever the ANSI code page. ASCII stays as it is.
std::string FileName(std::string_view text, CodePage page);
// The same for a name written in UTF-8 (a control file written in UTF-8).
std::string FileNameFromUtf8(std::string_view utf8);
// A file name back in the program's code page, for its messages; a character the code
// page lacks is "?".
std::string FileNameText(std::string_view name, CodePage page);

// Times of files are seconds since 1970-01-01 00:00 UTC.
//
// The modification time of a plain file; none for a directory or a missing file.
std::optional<std::int64_t> ModificationTime(const std::string& path);

// What one look at a name tells: whether anything of that name exists and, when it is a
// plain file, its modification time.
struct FileStatus {
  bool Exists = false;
  std::optional<std::int64_t> Modified;
};
FileStatus StatusOf(const std::string& path);

// Creates `path` only when nothing of that name exists, writes `content`, gives it the
// modification time `modified` when there is one, makes it durable and closes it.
// Failed: it could not be created; WriteFailed: writing, setting the time, flushing or
// closing failed. On any failure nothing of that name is left behind (unless it was
// there before).
enum class CreateResult { Created, Exists, Failed, WriteFailed };
CreateResult CreateNewFile(const std::string& path, std::string_view content,
                           std::optional<std::int64_t> modified = std::nullopt);
// The same, except that the data is only handed to the system, not yet made durable:
// FlushFiles does that for many files at once.
CreateResult CreateNewFileUnflushed(const std::string& path, std::string_view content,
                                    std::optional<std::int64_t> modified = std::nullopt);
// Makes the data of finished files durable, as one batch where one flush of the disk can
// serve many files. Gives for each path whether its data is on disk.
std::vector<bool> FlushFiles(const std::vector<std::string>& paths);

// Gives the finished file `from` the name `to`, never replacing an existing `to`.
// `from` is gone afterwards when the result is Published; otherwise it stays.
enum class PublishResult { Published, Exists, Failed };
PublishResult PublishFile(const std::string& from, const std::string& to);

// Gives the finished file `from` the name `to` in one step, replacing a file of that name:
// a reader finds the old file or the new one, never none.
bool RenameOver(const std::string& from, const std::string& to);

// Makes the names published in a directory durable. Where the system has no such flush
// (Win32), it does nothing and succeeds.
bool SyncDirectory(const std::string& dir);

bool RemoveFile(const std::string& path);

// Names of the plain files of a directory (no subdirectories); empty when it cannot be
// read.
std::vector<std::string> ListFiles(const std::string& dir);

// When the file's entry last changed (its status change time, ctime; on Win32 its change
// time), seconds since 1970. Unlike the modification time no program can set it, so it
// tells how long ago a writer last touched the file. None when there is no such file.
std::optional<std::int64_t> ChangeTime(const std::string& path);

// An exclusive lock on a file, held while the object lives. The system releases it when
// the process ends in any way, so a killed holder leaves no lock behind.
class FileLock {
 public:
  enum class Result { Locked, Busy, Failed };

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Opens `path`, creating it when missing, and takes the lock, trying again until
  // `waitMilliseconds` have passed. Busy: another holder kept it all that time; Failed:
  // the file cannot be made or opened, or the system refuses to lock it.
  Result Take(const std::string& path, std::int64_t waitMilliseconds);
  void Release();

 private:
  std::intptr_t Handle_ = -1;
};

// Process id, for names that must not clash between runs.
std::uint32_t ProcessId();

// The instant of a local calendar time (tm_isdst -1: the system tells whether summer time
// holds), seconds since 1970, as mktime gives it; none when the system cannot tell. Many
// calls in a row cost no look at the zone's file each.
std::optional<std::int64_t> SecondsOfLocalTime(std::tm local);

// --- for the viewer and orvexq

// The local calendar time of `seconds`; false when the system cannot tell.
bool LocalTime(std::time_t seconds, std::tm& local);

// Local times from here on are those of the IANA zone `name` ("Europe/Moscow") instead of
// the machine's. The error's text when the zone is unknown or the system cannot choose one
// (Win32 keeps the machine's zone).
std::optional<std::string> UseTimeZone(const std::string& name);

// Standard output and error of the C library take the bytes unchanged (no line-end
// translation), and a write to a pipe whose reader has gone fails instead of ending the
// process.
void PrepareStandardStreams();

}  // namespace orvex::platform
