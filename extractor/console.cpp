/*
 * Carries console text along one path: WriteOut hands it to the quiet filter if there is one, and
 * WriteThrough passes it on to the sink if one is set, otherwise to the buffer over standard
 * output. Filter, sink and buffer are function-local statics, each made on first use. SetQuiet and
 * SetConsoleSink replace the first two while the program runs.
 */
#include "extractor/console.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/code_pages.h"
#include "common/platform.h"
#include "common/text.h"

namespace orvex {

namespace {

// CR, the number, ": ": the progress text, written into `text`.
constexpr std::size_t kProgressRoom = 16;
// The longest number, -2147483648, has 11 characters; with CR, colon and space that makes 14 of
// the 16 bytes. The result points into `text` and lives no longer than it.
std::string_view ProgressText(char (&text)[kProgressRoom], std::int32_t number) {
  text[0] = '\r';
  // Two bytes are kept back from to_chars for the colon and the space.
  char* const end = std::to_chars(text + 1, text + kProgressRoom - 2, number).ptr;
  end[0] = ':';
  end[1] = ' ';
  return {text, static_cast<std::size_t>(end + 2 - text)};
}

std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Made at the first write and destroyed at exit, which flushes it on any way out of the
// process that runs the exit handlers.
TConsoleBuffer& Console() {
  static TConsoleBuffer console(platform::WriteStdout, platform::StdoutIsTerminal(),
                                SteadyMilliseconds);
  return console;
}

// The quiet filter ends here too, so a finished line goes to the sink or buffer in force when it
// is written, not when quiet was set.
void WriteThrough(std::string_view text) {
  if (Sink()) {
    Sink()(text);
  } else {
    Console().Write(text);
  }
}

std::unique_ptr<TQuietLines>& Quiet() {
  static std::unique_ptr<TQuietLines> quiet;
  return quiet;
}

}  // namespace

std::string ConsoleName(std::string_view name) {
  return MaskControlBytes(platform::FileNameText(name, CodePage::Cp866));
}

TConsoleBuffer::TConsoleBuffer(TWriter write, bool terminal, TClock clock)
    : Write_(std::move(write)), Terminal_(terminal), Clock_(std::move(clock)) {
  // The first text reaches a terminal at once.
  if (Terminal_) LastFlush_ = Clock_() - kTerminalMilliseconds;
  Bytes_.reserve(kBlockBytes);
}

void TConsoleBuffer::Write(std::string_view bytes) {
  Bytes_ += bytes;
  // Terminal_ is tested before the clock, so output to a file never reads the time. No timer runs:
  // held text waits for the next Write or Flush.
  if (Bytes_.size() >= kBlockBytes || (Terminal_ && Clock_() - LastFlush_ >= kTerminalMilliseconds))
    Flush();
}

void TConsoleBuffer::WriteProgress(std::int32_t number) {
  char text[kProgressRoom];
  Write(ProgressText(text, number));
}

void TConsoleBuffer::Flush() {
  if (!Bytes_.empty()) Write_(Bytes_);
  Bytes_.clear();
  if (Terminal_) LastFlush_ = Clock_();
}

void TQuietLines::Write(std::string_view bytes) {
  for (const char c : bytes) {
    // What a CR means depends on the next byte, which may come in a later call, so AfterCr_
    // carries it over. "\r1: " and then "\r2: dup\r\n" yield only "2: dup\r\n".
    if (AfterCr_) {
      AfterCr_ = false;
      if (c == '\n') {
        Line_ += kCrLf;
        Write_(Line_);
        Line_.clear();
        continue;
      }
      Line_.clear();
    }
    if (c == '\r') {
      AfterCr_ = true;
    } else {
      Line_ += c;
    }
  }
}

void WriteOut(std::string_view text) {
  if (Quiet()) {
    Quiet()->Write(text);
  } else {
    WriteThrough(text);
  }
}

void WriteNotice(std::string_view text) {
  if (!Quiet()) WriteThrough(text);
}

void SetQuiet(bool quiet) {
  // Each call discards the old filter together with its unfinished line.
  Quiet() = quiet ? std::make_unique<TQuietLines>(WriteThrough) : nullptr;
}

void WriteProgress(std::int32_t number) {
  if (!Quiet() && !Sink()) {
    Console().WriteProgress(number);
    return;
  }
  char text[kProgressRoom];
  WriteOut(ProgressText(text, number));
}

void FlushOut() {
  // A sink receives its text at once, so only the buffer has something to flush.
  if (!Sink()) Console().Flush();
}

void SetConsoleSink(std::function<void(std::string_view)> sink) {
  Sink() = std::move(sink);
}

}  // namespace orvex
