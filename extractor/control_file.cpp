#include "extractor/control_file.h"

#include <algorithm>
#include <unordered_set>

#include "common/code_pages.h"
#include "common/file_read.h"
#include "common/path.h"
#include "common/platform.h"
#include "common/text.h"
#include "extractor/console.h"

namespace orvex {

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr char kQuote = '"';

// The reader of one file: the line being read and where errors are reported.
// Lines and values hold 255 characters: bytes of 866, whole characters of UTF-8.
std::string CutText(std::string_view text, bool utf8) {
  return utf8 ? std::string(Utf8Head(text, kShortText)) : Cut(std::string(text));
}

class ControlReader {
 public:
  // `utf8`: the file is written in UTF-8 (its texts are turned into 866, its paths into
  // the system's file names as they are).
  ControlReader(std::string path, TConfig& config, bool utf8)
      : path_(std::move(path)), config_(config), utf8_(utf8) {
    for (const auto& known : config_.Channels) upperIds_.insert(UpperCase(known.Id));
  }

  void ReadLine(const std::string& raw, int number) {
    lineNumber_ = number;
    std::string line = TrimCopy(raw);
    if (line.empty() || line[0] == ';') return;
    // In 866 before the case is folded: folded as 866, UTF-8 bytes would become other
    // letters in the echo of an unknown keyword.
    const std::string word = ExtractWord(1, line, " ");
    const std::string keyword =
        UpperCase(utf8_ ? Utf8ToCodePageLossy(word, CodePage::Cp866, '?') : word);
    argText_ = TrimCopy(WordsAfter(line, 1));
    if (keyword == "BASE") {
      // The message-base library takes identifiers in UTF-8 on every system.
      const std::string id = ReadToken();
      config_.BaseId = utf8_ ? id : CodePageToUtf8(id, CodePage::Cp866);
    } else if (keyword == "TARGET") {
      config_.TargetDir = ReadPath();
    } else if (keyword == "CHANNEL") {
      ParseChannelLine();
    } else if (keyword == "MULTIPLE") {
      ParseMaskLine(config_.MultipleMasks);
    } else if (keyword == "VALID") {
      ParseMaskLine(config_.ValidMasks);
    } else if (keyword == "DIVIDER") {
      // the viewer's business
    } else {
      ReportLineError("unrecognized keyword " + std::string(1, kQuote) + MaskControlBytes(keyword) +
                      kQuote);
    }
  }

 private:
  void ReportLineError(const std::string& message) {
    WriteOut(ConsoleName(path_) + "(" + IntToStr(lineNumber_) + "): " + message +
             std::string(kCrLf));
  }

  std::string ReadToken() {
    enum class State { Inside, AfterQuote };
    Trim(argText_);
    if (argText_.empty()) ReportLineError("string token expected");
    if (argText_.empty() || argText_[0] != kQuote) ReportLineError("\" expected");
    if (!argText_.empty()) argText_.erase(0, 1);

    std::string value;
    State state = State::Inside;
    std::size_t stop = std::string::npos;
    for (std::size_t i = 0; i < argText_.size() && stop == std::string::npos; ++i) {
      const char c = argText_[i];
      if (c == kQuote) {
        if (state == State::AfterQuote) value += kQuote;
        state = state == State::Inside ? State::AfterQuote : State::Inside;
      } else if (state == State::Inside) {
        value += c;
      } else if (c == ' ') {
        stop = i;
      } else {
        ReportLineError("space or second \" expected");
      }
    }
    if (state != State::AfterQuote) ReportLineError("unclosed string value (\" expected)");
    argText_ = stop == std::string::npos ? std::string() : TrimCopy(argText_.substr(stop + 1));
    return CutText(value, utf8_);
  }

  // A folder as the file system names it: both programs find it under the same words,
  // whichever code page each keeps.
  std::string ReadPath() {
    const std::string value = ReadToken();
    return utf8_ ? platform::FileNameFromUtf8(value) : platform::FileName(value, CodePage::Cp866);
  }

  // A text of a UTF-8 file in 866; a character that 866 lacks is the line's error.
  std::string ReadText() {
    std::string value = ReadToken();
    if (!utf8_) return value;
    if (std::optional<std::string> converted = Utf8ToCodePage(value, CodePage::Cp866)) {
      return Cut(*converted);
    }
    ReportLineError("character not in code page 866");
    return {};
  }

  void ParseChannelLine() {
    const bool signed_ = !argText_.empty() && (argText_[0] == '+' || argText_[0] == '-');
    if (!signed_) ReportLineError("+/- expected");
    TChannelDef channel;
    channel.Enabled = !argText_.empty() && argText_[0] == '+';
    if (!argText_.empty()) argText_.erase(0, 1);
    Trim(argText_);
    channel.Id = ReadText();
    std::string title = ReadText();
    if (channel.Id.empty() || title.empty()) ReportLineError("syntax error");
    if (!upperIds_.insert(UpperCase(channel.Id)).second) ReportLineError("duplicate id");
    channel.Name = TrimCopy(title);
    config_.Channels.push_back(std::move(channel));
  }

  void ParseMaskLine(std::vector<std::string>& masks) {
    std::string mask = ReadText();
    if (!mask.empty()) masks.push_back(std::move(mask));
  }

  std::string path_;
  TConfig& config_;
  bool utf8_;
  int lineNumber_ = 0;
  std::string argText_;
  std::unordered_set<std::string> upperIds_;  // of the channels read so far
};

}  // namespace

std::string ControlFilePath() {
  return AddBackslash(ExtractPath(platform::ExecutablePath())) + "orvex.ctl";
}

std::vector<std::string> SplitControlLines(const std::string& bytes, bool utf8) {
  std::vector<std::string> lines;
  const std::size_t end = std::min(bytes.find(kCtrlZ), bytes.size());
  std::size_t pos = 0;
  while (pos < end) {
    std::size_t lineEnd = bytes.find_first_of("\r\n", pos);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    lines.push_back(CutText(std::string_view(bytes).substr(pos, lineEnd - pos), utf8));
    pos = lineEnd + 1;
    if (lineEnd < end && bytes[lineEnd] == '\r' && pos < end && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

bool LoadControlFile(const std::string& path, TConfig& config) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::Read) {
    WriteOut("unable to open " + ConsoleName(path) + std::string(kCrLf));
    return false;
  }
  // Cut at Ctrl-Z, as the lines are.
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find(kCtrlZ));
  const bool utf8 = IsUtf8ControlText(text);
  ControlReader reader(path, config, utf8);
  int number = 0;
  for (const auto& line : SplitControlLines(bytes, utf8)) reader.ReadLine(line, ++number);
  return true;
}

}  // namespace orvex
