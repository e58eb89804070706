#include "viewer/core/control_file.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "common/code_pages.h"
#include "common/file_read.h"
#include "common/path.h"
#include "common/platform.h"
#include "common/text.h"
#include "viewer/core/codepage.h"
#include "viewer/core/file_lines.h"
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::core {

namespace {

// The extractor reads at most this much of a line; the viewer keeps to the same text.
constexpr std::size_t kLineLimit = 255;

// The first error of a load: it ends the load with this message.
struct TStop {
  std::string Message;
};

[[noreturn]] void ControlError(std::string_view utf8) {
  throw TStop{W(utf8)};
}

// A quoted string off the front of `rest`; `rest` keeps what follows, trimmed.
std::string TakeString(std::string& rest) {
  Trim(rest);
  if (rest.empty()) ControlError("ожидался строковой токен");
  if (rest.front() != '"') ControlError("ожидали \"");
  enum class TState { Inside, AfterQuote };
  TState state = TState::Inside;
  std::string value;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') {
      if (state == TState::AfterQuote) value += '"';
      state = state == TState::Inside ? TState::AfterQuote : TState::Inside;
    } else if (state == TState::Inside) {
      value += c;
    } else if (c == ' ') {
      rest = TrimCopy(std::string_view(rest).substr(i + 1));
      return value;
    } else {
      ControlError("пробел или вторая \" ожидался");
    }
  }
  if (state != TState::AfterQuote) ControlError("незакрытый строковой токен (\" ожидался)");
  rest.clear();
  return value;
}

class TLoader {
 public:
  // `utf8`: the file is written in UTF-8 (IsUtf8ControlText).
  // firstWrite: set to the line of the first watch flag stored.
  TLoader(TSettingsFile& settings, TControl& control, TWatchWriteBack writeBack, bool utf8,
          int& firstWrite)
      : FirstWrite(firstWrite),
        Settings_(settings),
        Control_(control),
        WriteBack_(writeBack),
        Utf8_(utf8) {}

  int LineNumber = 0;  // of the line being read
  int& FirstWrite;

  void Line(std::string line) {
    Trim(line);
    if (line.empty() || line.front() == ';') return;
    const std::string keyword = UpperCase1251(ExtractWord(1, line, " "));
    if (keyword == "TARGET") {
      // The folder as the file system names it, where the extractor finds it too; a UTF-8
      // file's name is kept as it is written.
      std::string rest = TrimCopy(WordsAfter(line, 1));
      const std::string folder = TakeString(rest);
      Control_.TargetDir =
          Utf8_ ? platform::FileNameFromUtf8(folder) : platform::FileName(folder, CodePage::Cp866);
      return;
    }
    if (Utf8_) {
      std::optional<std::string> converted = Utf8ToCodePage(line, CodePage::Cp1251);
      if (!converted) ControlError("символ вне кодовой страницы 1251");
      line = std::move(*converted);
    } else {
      line = Cp866ToCp1251(line);
    }
    std::string rest = TrimCopy(WordsAfter(line, 1));
    if (keyword == "CHANNEL") {
      ParseChannel(rest);
    } else if (keyword == "DIVIDER") {
      ParseDivider(rest);
    }
  }

 private:
  void ParseChannel(std::string& rest) {
    if (rest.empty()) ControlError("неправильный синтакс ключа CHANNEL");
    if (rest.front() != '+' && rest.front() != '-') ControlError("ожидали +/-");
    if (rest.front() == '-') return;
    // The sign and the separator after it, whatever it is.
    rest.erase(0, 2);
    std::string id = TakeString(rest);
    std::string title = TakeString(rest);
    if (!rest.empty()) title = TakeString(rest);
    bool watched = false;
    if (!rest.empty()) {
      if (rest.front() != '+' && rest.front() != '-') ControlError("ожидали +/-");
      watched = rest.front() == '+';
    }
    watched = StoredWatch(Settings_, id, watched);
    if (WriteBack_ == TWatchWriteBack::Store) {
      Settings_.WriteBool(kWatches, id, watched);
      if (FirstWrite == 0) FirstWrite = LineNumber;
    }
    Control_.ChannelList.emplace_back(std::move(id), std::move(title), watched);
  }

  void ParseDivider(std::string& rest) {
    const std::string id = TakeString(rest);
    for (TChannel& channel : Control_.ChannelList) {
      if (channel.Id == id) {
        channel.Divider = true;
        return;
      }
    }
    throw TStop{W("неизвестный канал \"") + id + "\""};
  }

  TSettingsFile& Settings_;
  TControl& Control_;
  TWatchWriteBack WriteBack_;
  bool Utf8_;
};

}  // namespace

std::string TControlError::Text() const {
  return Path + "(" + IntToStr(Line) + "): " + Message;
}

std::string ControlFilePath(const TSettingsFile& settings) {
  return StoredControlFile(settings);
}

namespace {

std::optional<TControlError> LoadLines(const std::string& path, ReadResult read,
                                       const std::string& bytes, TSettingsFile& settings,
                                       TControl& control, TWatchWriteBack writeBack,
                                       int& firstWrite) {
  control = TControl{};
  if (read == ReadResult::CannotOpen) return TControlError{path, 0, W("не смогли открыть")};
  TLines lines = SplitLines(bytes, TLoneLf::Ends);
  // A failed read is reported at the line it broke off in; the lines before it count.
  const bool cutShort = read == ReadResult::ReadFailed;
  if (cutShort && lines.LastLineOpen) lines.Lines.pop_back();

  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\x1A'));
  const bool utf8 = IsUtf8ControlText(text);
  TLoader loader(settings, control, writeBack, utf8, firstWrite);
  int& lineNumber = loader.LineNumber;
  try {
    for (std::string& line : lines.Lines) {
      ++lineNumber;
      // 255 characters: of a UTF-8 file, whole characters rather than bytes.
      loader.Line(utf8 ? std::string(Utf8Head(line, kLineLimit))
                       : Cut(std::move(line), kLineLimit));
    }
    if (cutShort) {
      ++lineNumber;
      ControlError("не смогли отпарсить");
    }
  } catch (const TStop& stop) {
    return TControlError{path, lineNumber, stop.Message};
  } catch (const std::exception&) {
    // A refused write of a watch flag, or anything else the system refuses.
    return TControlError{path, lineNumber, W("не смогли отпарсить")};
  }
  if (control.ChannelList.empty()) {
    return TControlError{path, lineNumber, W("ни одного разрешенного канала не обнаружено")};
  }
  if (control.TargetDir.empty()) return TControlError{path, lineNumber, W("Target не был указан")};
  control.TargetDir = AddBackslash(control.TargetDir);
  return std::nullopt;
}

}  // namespace

std::optional<TControlError> ReadControlFile(const std::string& path, TSettingsFile& settings,
                                             TControl& control, TWatchWriteBack writeBack) {
  // The flags stored so far go in at the end, as one write, even when a later line fails.
  TSettingsAction action(settings);
  int firstWrite = 0;
  std::string bytes;
  const ReadResult read = ReadWholeFile(path, bytes);
  std::optional<TControlError> error =
      LoadLines(path, read, bytes, settings, control, writeBack, firstWrite);
  try {
    action.Commit();
  } catch (const std::exception&) {
    if (!error) error = TControlError{path, firstWrite, W("не смогли отпарсить")};
  }
  return error;
}

std::optional<TControlError> ReadControlFile(TSettingsFile& settings, TControl& control,
                                             TWatchWriteBack writeBack) {
  // The settings hold the path in 1251; the file system names it in its own way.
  const std::string text = ControlFilePath(settings);
  std::optional<TControlError> error =
      ReadControlFile(platform::FileName(text, CodePage::Cp1251), settings, control, writeBack);
  if (error) error->Path = text;
  return error;
}

TControlLoadAhead LoadControlAhead(const std::string& iniPath) {
  TControlLoadAhead load;
  std::error_code failed;
  load.Folder = std::filesystem::current_path(failed).string();
  TSettingsFile settings(iniPath);
  load.IniPath = settings.Path();
  // Read, looked up and written as the start's load does, but no write is checked or made:
  // the start does both when it takes the result.
  TSettingsAction action(settings);
  action.AssumeWritable();
  load.IniRead = action.Read();
  load.IniBytes = action.ReadBytes();
  load.ControlPath = ControlFilePath(settings);
  const std::string& text = load.ControlPath;
  const std::string path = platform::FileName(text, CodePage::Cp1251);
  load.ControlRead = ReadWholeFile(path, load.ControlBytes);
  load.Error = LoadLines(path, load.ControlRead, load.ControlBytes, settings, load.Control,
                         TWatchWriteBack::Store, load.FirstWrite);
  if (load.Error) load.Error->Path = text;
  load.Wrote = action.Written();
  if (load.Wrote) load.IniText = action.Text();
  return load;
}

bool TakeControlLoad(TControlLoadAhead&& load, TSettingsFile& settings, TControl& control,
                     std::optional<TControlError>& error) {
  std::error_code failed;
  if (load.IniPath != settings.Path() ||
      load.Folder != std::filesystem::current_path(failed).string())
    return false;
  TSettingsAction action(settings);
  if (action.Read() != load.IniRead || action.ReadBytes() != load.IniBytes) return false;
  // The same settings name the same control file.
  const std::string& text = load.ControlPath;
  std::string bytes;
  if (ReadWholeFile(platform::FileName(text, CodePage::Cp1251), bytes) != load.ControlRead ||
      bytes != load.ControlBytes)
    return false;
  if (load.Wrote) {
    // Refused: the load now gives the error at the line of its first write.
    try {
      action.CheckWritable();
    } catch (const TSettingsWriteError&) {
      return false;
    }
    action.Replace(std::move(load.IniText));
  }
  control = std::move(load.Control);
  error = std::move(load.Error);
  try {
    action.Commit();
  } catch (const std::exception&) {
    if (!error) error = TControlError{text, load.FirstWrite, W("не смогли отпарсить")};
  }
  return true;
}

void SetWatched(TChannel& channel, bool watched, TSettingsFile& settings) {
  settings.WriteBool(kWatches, channel.Id, watched);
  channel.Watched = watched;
}

}  // namespace orvex::viewer::core
