// The extractor's control-file reader on arbitrary file bytes. Besides crashes it fails
// when a message is not a whole line of the form PATH(N): MESSAGE with N the number of a
// line of the file that holds a keyword, MESSAGE one of the reader's, or when what it
// read breaks the limits of the configuration (texts of at most 255 bytes, titles without
// outer spaces, no empty mask).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/code_pages.h"
#include "common/text.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "tools/fuzz/temp_folder.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& output) {
  fprintf(stderr, "PROPERTY FAILED: %s\noutput:\n%s\n", what.c_str(), output.c_str());
  std::abort();
}

const std::string& ControlPath() {
  static const orvex::fuzz::TempFolder folder("orvex-fuzz-control");
  static const std::string path = (folder.path() / "orvex.ctl").string();
  return path;
}

// The file's lines: CR LF, a CR or an LF ends one, Ctrl-Z ends the file; 255 characters
// of a line count (bytes, or in a file read as UTF-8 the bytes of 255 characters).
std::vector<std::string> Lines(const std::string& bytes, bool utf8) {
  std::vector<std::string> lines;
  const size_t end = std::min(bytes.find('\x1a'), bytes.size());
  for (size_t pos = 0; pos < end;) {
    const size_t stop = std::min(bytes.find_first_of("\r\n", pos), end);
    size_t length = std::min<size_t>(stop - pos, 255);
    if (utf8) {
      size_t chars = 0;
      for (length = 0; pos + length < stop; ++length) {
        if ((static_cast<unsigned char>(bytes[pos + length]) & 0xC0) != 0x80 && ++chars > 255)
          break;
      }
    }
    lines.push_back(bytes.substr(pos, length));
    pos = stop + 1;
    if (stop < end && bytes[stop] == '\r' && pos < end && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

void CheckMessage(const std::string& message, const std::vector<std::string>& lines, bool utf8,
                  const std::string& output) {
  static const std::set<std::string> known = {
      "string token expected", "\" expected", "space or second \" expected",
      "unclosed string value (\" expected)", "+/- expected", "syntax error", "duplicate id",
      // in a file read as UTF-8
      "character not in code page 866"};
  static const std::set<std::string> keywords = {"BASE",     "TARGET", "CHANNEL",
                                                 "MULTIPLE", "VALID",  "DIVIDER"};
  const std::string prefix = ControlPath() + "(";
  const size_t close = message.find("): ", prefix.size());
  if (message.compare(0, prefix.size(), prefix) != 0 || close == std::string::npos)
    Fail("a message without the file's path and a line number: " + message, output);
  const std::string digits = message.substr(prefix.size(), close - prefix.size());
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
    Fail("a message whose line number is no number: " + message, output);
  const size_t number = std::stoul(digits);
  if (number < 1 || number > lines.size())
    Fail("a message for line " + digits + " of " + std::to_string(lines.size()), output);
  const std::string line = orvex::TrimCopy(lines[number - 1]);
  if (line.empty() || line[0] == ';') Fail("a message for a comment line: " + message, output);

  const std::string text = message.substr(close + 3);
  // A UTF-8 file's keyword is shown in 866, like every text on the console.
  const std::string word = line.substr(0, line.find(' '));
  const std::string keyword =
      orvex::UpperCase(utf8 ? orvex::Utf8ToCodePageLossy(word, orvex::CodePage::Cp866, '?') : word);
  if (keywords.count(keyword)) {
    if (!known.count(text)) Fail("an unknown message: " + message, output);
  } else {
    // Shown to a terminal: control bytes and DEL as "?".
    std::string shown = keyword;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
    if (text != "unrecognized keyword \"" + shown + "\"")
      Fail("not the unrecognized keyword " + shown + ": " + message, output);
  }
}

void CheckConfig(const orvex::TConfig& config, size_t lines, const std::string& output) {
  // Paths are the file system's names: 255 bytes of 866 take up to three bytes each in UTF-8.
  if (config.BaseId.size() > 3 * 255 || config.TargetDir.size() > 3 * 255)
    Fail("a long path", output);
  if (config.Channels.size() + config.ValidMasks.size() + config.MultipleMasks.size() > lines)
    Fail("more entries than lines", output);
  for (const auto& channel : config.Channels) {
    if (channel.Id.size() > 255 || channel.Name.size() > 255) Fail("a long channel text", output);
    if (channel.Name != orvex::TrimCopy(channel.Name)) Fail("a title with outer spaces", output);
  }
  for (const auto* masks : {&config.ValidMasks, &config.MultipleMasks})
    for (const auto& mask : *masks)
      if (mask.empty() || mask.size() > 255) Fail("an empty or long mask", output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(ControlPath(), std::ios::binary | std::ios::trunc) << bytes;

  std::string output;
  orvex::SetConsoleSink([&](std::string_view text) { output += text; });
  orvex::TConfig config;
  const bool read = orvex::LoadControlFile(ControlPath(), config);
  orvex::SetConsoleSink(nullptr);
  if (!read) Fail("the file could not be read", output);

  const bool utf8 = orvex::IsUtf8ControlText(bytes.substr(0, bytes.find('\x1a')));
  const std::vector<std::string> lines = Lines(bytes, utf8);
  size_t last = 0;
  for (size_t at = 0; at < output.size();) {
    const size_t end = output.find("\r\n", at);
    if (end == std::string::npos) Fail("output that does not end with a line end", output);
    const std::string message = output.substr(at, end - at);
    CheckMessage(message, lines, utf8, output);
    const size_t number = std::stoul(message.substr(ControlPath().size() + 1));
    if (number < last) Fail("messages out of line order", output);
    last = number;
    at = end + 2;
  }
  CheckConfig(config, lines.size(), output);
  return 0;
}
