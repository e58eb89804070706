// The extractor's console: every message goes out through WriteOut, composed whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace orvex {

// Writes the bytes unchanged, no line end added. They are collected and written in large
// blocks, and to a terminal also whenever the last write is 50 ms old, so that a person
// sees the counter move.
void WriteOut(std::string_view text);
// The progress text: CR, the number, ": ".
void WriteProgress(std::int32_t number);
// A text that reports no problem (the banner, the end of the scan): left out when quiet.
void WriteNotice(std::string_view text);
// Quiet output, for logs: only the finished lines (problems, the summary) are written,
// without the counter that CR overwrites and without the notices.
void SetQuiet(bool quiet);
// Writes out what is collected. The run calls it on its way out; should the process end
// otherwise, it is called at exit too.
void FlushOut();

// Tests capture the console; nullptr restores standard output.
void SetConsoleSink(std::function<void(std::string_view)> sink);

inline constexpr std::string_view kCrLf = "\r\n";

// A path or file name as the console shows it: the platform layer keeps names in UTF-8,
// the console is code page 866 like every other text of the run; control bytes masked.
std::string ConsoleName(std::string_view name);

// The lines a terminal would end up showing: a CR alone starts the line anew (the counter
// and the problem that repeats its number overwrite one another), a CR LF finishes it and
// the line goes to `write` with its CR LF. A text never finished is dropped.
class TQuietLines {
 public:
  using TWriter = std::function<void(std::string_view)>;
  explicit TQuietLines(TWriter write) : Write_(std::move(write)) {}
  void Write(std::string_view bytes);

 private:
  TWriter Write_;
  std::string Line_;
  bool AfterCr_ = false;
};

// The buffer behind WriteOut: bytes in, blocks out to `write`.
class TConsoleBuffer {
 public:
  using TWriter = std::function<void(std::string_view)>;
  using TClock = std::function<std::int64_t()>;  // milliseconds, only differences count

  TConsoleBuffer(TWriter write, bool terminal, TClock clock);
  TConsoleBuffer(const TConsoleBuffer&) = delete;
  TConsoleBuffer& operator=(const TConsoleBuffer&) = delete;
  ~TConsoleBuffer() { Flush(); }

  void Write(std::string_view bytes);
  // The progress text of WriteProgress.
  void WriteProgress(std::int32_t number);
  void Flush();

  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::int64_t kTerminalMilliseconds = 50;

 private:
  TWriter Write_;
  bool Terminal_;
  TClock Clock_;
  std::int64_t LastFlush_ = 0;
  std::string Bytes_;
};

}  // namespace orvex
