/*
 * Implements the tv_grab_orvex command, which turns a programme store into an XMLTV document or
 * asks for the configuration that selects its channels. RunGrabber parses the arguments and lets
 * TGrabber run the one mode they name. Grab and ListChannels both read the configuration, then the
 * control file it points to, and hand their document to Deliver. Errors travel as TFailure up to
 * RunGrabber, which prints them and gives the failure code; only Configure catches one itself, for
 * an old configuration it cannot read. Questions and warnings go to the error stream, so that
 * standard output carries nothing but the result.
 */
#include "viewer/cli/grabber.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "common/file_read.h"
#include "common/path.h"
#include "common/platform.h"
#include "viewer/cli/guide_commands.h"
#include "viewer/cli/output_file.h"
#include "viewer/core/codepage.h"
#include "viewer/core/control_file.h"
#include "viewer/core/programmes.h"
#include "viewer/core/settings_file.h"
#include "viewer/core/xmltv.h"

namespace orvex::viewer::cli {

namespace {

using namespace core;

constexpr const char* kName = "tv_grab_orvex";

constexpr const char* kUsage =
    "Usage: tv_grab_orvex [--config-file FILE] [--days N] [--offset N] [--output FILE] [--quiet]\n"
    "       tv_grab_orvex --configure [--config-file FILE]\n"
    "       tv_grab_orvex --list-channels [--config-file FILE] [--output FILE] [--quiet]\n"
    "       tv_grab_orvex --description | --version | --capabilities | --help\n"
    "\n"
    "The Orvex programme store as XMLTV: the channels chosen with --configure, from\n"
    "today + N days (--offset, default 0) for N days (--days, default 7).\n"
    "\n"
    "  --configure       asks for the control file and the channels (answers from\n"
    "                    standard input; at its end the defaults) and writes FILE\n"
    "  --config-file FILE  default ~/.xmltv/tv_grab_orvex.conf\n"
    "  --output FILE     the document to FILE (replaced whole), not standard output\n"
    "  --quiet           nothing on standard error unless the run fails\n"
    "  --list-channels   every channel of the control file, as XMLTV\n";

constexpr const char* kDescription = "Orvex programme store (TV guide from echomail)";

enum class TMode { Grab, Configure, ListChannels, Description, Version, Capabilities, Help };

struct TGrabberArguments {
  // Grab also stands for "no mode option seen yet" while the arguments are parsed.
  TMode Mode = TMode::Grab;
  std::optional<std::string> ConfigFile;
  TGuideOptions Guide;
  bool Quiet = false;
};

// Thrown by value from anywhere below RunGrabber. `Usage` marks a wrong command line, for which
// the hint at --help is printed too.
struct TFailure {
  std::string Message;
  bool Usage = false;
};

// "--name value" and "--name=value" alike.
TGrabberArguments ParseGrabberArguments(const std::vector<std::string>& args) {
  TGrabberArguments parsed;
  auto mode = [&](TMode m) {
    // The same mode given twice is accepted; two different ones are an error.
    if (parsed.Mode != TMode::Grab && parsed.Mode != m) {
      throw TFailure{
          "only one of --configure, --list-channels, --description, --version, "
          "--capabilities and --help",
          true};
    }
    parsed.Mode = m;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Only the first "=" separates: "--output=a=b" is the option "--output" with the value "a=b".
    // Arguments without the leading "--" stay whole.
    if (const std::size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue = arg.substr(equals + 1);
      arg.resize(equals);
    }
    auto value = [&]() -> std::string {
      // Taking the inline value also clears it, so that the check at the end of the loop can tell
      // that it was used. Without one, the next argument is the value whatever it looks like, even
      // if it begins with a dash.
      if (inlineValue) return *std::exchange(inlineValue, std::nullopt);
      if (i + 1 >= args.size()) throw TFailure{"option " + arg + " needs a value", true};
      return args[++i];
    };
    if (arg == "--config-file") {
      parsed.ConfigFile = value();
    } else if (arg == "--days") {
      const std::string text = value();
      if (!ParseDays(text, parsed.Guide.Days))
        throw TFailure{"bad --days \"" + text + "\" (1 to 366)", true};
    } else if (arg == "--offset") {
      const std::string text = value();
      if (!ParseOffset(text, parsed.Guide.Offset)) {
        throw TFailure{"bad --offset \"" + text + "\" (-366 to 366)", true};
      }
    } else if (arg == "--output") {
      parsed.Guide.Output = value();
    } else if (arg == "--quiet") {
      parsed.Quiet = true;
    } else if (arg == "--configure") {
      mode(TMode::Configure);
    } else if (arg == "--list-channels") {
      mode(TMode::ListChannels);
    } else if (arg == "--description") {
      mode(TMode::Description);
    } else if (arg == "--version") {
      mode(TMode::Version);
    } else if (arg == "--capabilities") {
      mode(TMode::Capabilities);
    } else if (arg == "--help" || arg == "-h") {
      mode(TMode::Help);
    } else if (!arg.empty() && arg[0] == '-') {
      // Quotes args[i], not `arg`, which has lost its "=value" by now.
      throw TFailure{"unknown option \"" + args[i] + "\"", true};
    } else {
      throw TFailure{"unexpected argument \"" + arg + "\"", true};
    }
    // A value still here was not asked for by its option, as in "--quiet=1".
    if (inlineValue) throw TFailure{"option " + arg + " takes no value", true};
  }
  return parsed;
}

// The configuration file: the control file to read, the schedules' time zone ("tz=", the
// machine's when missing), and the XMLTV ids of the channels chosen ("channel=") and not
// chosen ("channel!"), as XMLTV's own grabbers write them. Ids written by versions
// before 2.04 name their channels still.
struct TGrabberConfig {
  std::string ControlFile;
  std::optional<std::string> Zone;
  std::set<std::string> Chosen;
  std::set<std::string> NotChosen;

  static bool Holds(const std::set<std::string>& ids, const TChannel& channel) {
    return ids.count(XmltvChannelId(channel.Id)) != 0 ||
           ids.count(FormerXmltvChannelId(channel.Id)) != 0;
  }
};

std::string TrimLine(const std::string& line) {
  // CR counts as blank, so files with CR LF line ends read the same. An all-blank line returns
  // early, before npos could be used as a position.
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

TGrabberConfig ReadConfig(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::Read) {
    throw TFailure{"cannot read the configuration \"" + path + "\"; run " + kName + " --configure"};
  }
  TGrabberConfig config;
  bool control = false;
  std::size_t number = 0;
  std::size_t from = 0;
  while (from < bytes.size()) {
    // A last line without a line end runs to the end of the bytes; `from` then lies past the size
    // and the loop stops.
    const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    const std::string line = TrimLine(bytes.substr(from, end - from));
    from = end + 1;
    // Counted before blank lines and comments are skipped, so an error message names the line as
    // an editor shows it.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("control-file=", 0) == 0) {
      // The offsets here and below are the lengths of the prefixes. Of several control-file or tz
      // lines the last one holds, while channel lines add up.
      config.ControlFile = line.substr(13);
      control = true;
    } else if (line.rfind("tz=", 0) == 0) {
      config.Zone = line.substr(3);
    } else if (line.rfind("channel=", 0) == 0) {
      config.Chosen.insert(line.substr(8));
    } else if (line.rfind("channel!", 0) == 0) {
      config.NotChosen.insert(line.substr(8));
    } else {
      // An unknown line stops the run, so a misspelt channel line cannot quietly drop a channel
      // from the guide.
      throw TFailure{path + ":" + std::to_string(number) + ": unknown line \"" + line + "\""};
    }
  }
  if (!control)
    throw TFailure{path + ": no control-file line; run " + std::string(kName) + " --configure"};
  return config;
}

// The control file as the viewer reads it; its error in the viewer's words.
std::optional<std::string> LoadControl(const std::string& path, TControl& control) {
  // Watch flags play no part here: an empty settings file.
  TSettingsFile noSettings("/dev/null");
  if (auto error = ReadControlFile(path, noSettings, control, TWatchWriteBack::Leave)) {
    // The message comes in code page 1251, while the grabber prints UTF-8.
    return Cp1251ToUtf8(error->Text());
  }
  return std::nullopt;
}

// Channels in control-file order, one for each XMLTV id.
std::vector<const TChannel*> DistinctChannels(const TControl& control) {
  std::vector<const TChannel*> channels;
  std::set<std::string> ids;
  for (const TChannel& channel : control.ChannelList) {
    // The first channel with an id wins, so a document does not list one id twice. The pointers
    // lead into control.ChannelList: `control` must outlive the result and its list must stay as
    // it is.
    if (ids.insert(XmltvChannelId(channel.Id)).second) channels.push_back(&channel);
  }
  return channels;
}

class TGrabber {
 public:
  TGrabber(const TGrabberArguments& arguments, TGrabberContext& context)
      : Arguments_(arguments), Context_(context) {}

  int Run() {
    switch (Arguments_.Mode) {
      case TMode::Description:
        Context_.Out << kDescription << "\n";
        return Finish();
      case TMode::Version:
        // ORVEX_VERSION is a string literal, joined to its neighbours at compile time.
        Context_.Out << kName << " " ORVEX_VERSION "\n";
        return Finish();
      case TMode::Capabilities:
        // XMLTV's own capability names, one a line, for programs that drive grabbers;
        // "manualconfig" announces --configure.
        Context_.Out << "baseline\nmanualconfig\n";
        return Finish();
      case TMode::Help:
        Context_.Out << kUsage;
        return Finish();
      case TMode::Configure:
        return Configure();
      case TMode::ListChannels:
        return ListChannels();
      case TMode::Grab:
        break;
    }
    return Grab();
  }

 private:
  std::string ConfigPath() const {
    if (Arguments_.ConfigFile) return *Arguments_.ConfigFile;
    // HOME matters only when no --config-file is given, so a service without one can still run the
    // grabber.
    if (Context_.Home.empty()) throw TFailure{"no --config-file given and HOME is not set"};
    return Context_.Home + "/.xmltv/" + kName + ".conf";
  }

  void LoadConfigured(TControl& control, TGrabberConfig& config) const {
    config = ReadConfig(ConfigPath());
    if (auto error = LoadControl(config.ControlFile, control)) throw TFailure{*error};
  }

  int Grab() {
    TControl control;
    TGrabberConfig config;
    LoadConfigured(control, config);
    // Tvheadend starts grabbers in a folder of its own: the store lies beside the control
    // file, and one that is not there is no empty guide.
    control.TargetDir = BesideFile(control.TargetDir, config.ControlFile);
    if (!platform::IsDirectory(control.TargetDir)) {
      throw TFailure{"no programme store \"" + control.TargetDir + "\" (TARGET of " +
                     config.ControlFile + ")"};
    }
    if (config.Zone) {
      // The zone is set before the store is opened and the document built, so that it holds for
      // the whole of both.
      if (auto error = platform::UseTimeZone(*config.Zone)) throw TFailure{*error};
    }
    std::vector<const TChannel*> channels;
    for (const TChannel* channel : DistinctChannels(control)) {
      // A channel in neither list, such as one added to the control file since the last
      // --configure, stays out of the guide until it is chosen.
      if (TGrabberConfig::Holds(config.Chosen, *channel)) channels.push_back(channel);
    }
    const TStore store(
        control.TargetDir, [this](const std::string& caption, const std::string& text) {
          // --quiet drops the store's reports only; a failure of the run is thrown and still
          // printed.
          if (!Arguments_.Quiet)
            Context_.Err << Cp1251ToUtf8(caption) << ": " << Cp1251ToUtf8(text) << "\n";
        });
    // An offset of -1 with 3 days covers yesterday, today and tomorrow.
    const TDateRange range{AddDays(Context_.Clock.Date, Arguments_.Guide.Offset),
                           Arguments_.Guide.Days};
    return Deliver(XmltvDocument(store, channels, range, GeneratorName(kName)));
  }

  int ListChannels() {
    TControl control;
    TGrabberConfig config;
    LoadConfigured(control, config);
    // Neither the choice of channels nor the store plays a part, so the list comes out even when
    // the store folder is missing.
    return Deliver(XmltvChannelList(DistinctChannels(control), GeneratorName(kName)));
  }

  int Deliver(const std::string& document) {
    if (!Arguments_.Guide.Output) {
      Context_.Out << document;
      return Finish();
    }
    if (auto error = WriteOutputFile(*Arguments_.Guide.Output, document)) throw TFailure{*error};
    return kGrabberOk;
  }

  int Finish() {
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; the state is
    // tested after it, or a cut document would count as a success.
    Context_.Out.flush();
    if (!Context_.Out) throw TFailure{"cannot write to standard output"};
    return kGrabberOk;
  }

  // One answer; nullopt at the end of the input.
  std::optional<std::string> Ask(const std::string& question) {
    // Once the input has ended, later questions are not even printed and their callers fall back
    // to the defaults.
    if (InputEnded_) return std::nullopt;
    // Flushed because the question has no line end and must be visible before the program waits.
    Context_.Err << question << std::flush;
    std::string line;
    if (!std::getline(Context_.In, line)) {
      InputEnded_ = true;
      // Ends the line that the unanswered question left open.
      Context_.Err << "\n";
      return std::nullopt;
    }
    return TrimLine(line);
  }

  std::string AskControlFile(const std::string& suggested) {
    for (;;) {
      const std::optional<std::string> answer =
          Ask("Control file of the programme store [" + suggested + "]: ");
      // An empty answer and the end of input both take the suggestion. A typed path is made full,
      // because later runs may start in another folder than this one.
      const std::string path = !answer || answer->empty() ? suggested : platform::FullPath(*answer);
      TControl control;
      const std::optional<std::string> error = LoadControl(path, control);
      if (!error) return path;
      Context_.Err << *error << "\n";
      // With the input at its end, the same suggestion would be tried and fail without end.
      if (!answer) throw TFailure{"no usable control file"};
    }
  }

  bool AskChannel(const TChannel& channel, const std::string& id, bool suggested) {
    for (;;) {
      const std::optional<std::string> answer =
          Ask("Include " + Cp1251ToUtf8(channel.Title) + " (" + id + ")? [" +
              (suggested ? "yes" : "no") + "]: ");
      if (!answer || answer->empty()) return suggested;
      // Lower-casing works on code page 1251, hence the way there and back; the words compared are
      // UTF-8, so "YES" and "ДА" are both understood.
      const std::string word = Cp1251ToUtf8(LowerCase1251(Utf8ToCp1251(*answer)));
      if (word == "y" || word == "yes" || word == "д" || word == "да") return true;
      if (word == "n" || word == "no" || word == "н" || word == "нет") return false;
      Context_.Err << "Please answer yes or no.\n";
    }
  }

  int Configure() {
    const std::string path = ConfigPath();
    std::optional<TGrabberConfig> previous;
    // With no file there yet, `previous` stays empty and the suggestions are those of a first run.
    if (std::filesystem::is_regular_file(Utf8Path(path))) {
      try {
        previous = ReadConfig(path);
      } catch (const TFailure&) {
        // A damaged configuration is written anew from the defaults.
      }
    }
    const std::string controlFile =
        AskControlFile(previous ? previous->ControlFile : platform::FullPath("orvex.ctl"));
    TControl control;
    // AskControlFile has just loaded this path without an error, but into a variable of its own;
    // this fills the one used below.
    LoadControl(controlFile, control);
    std::string text = std::string("# ") + kName + " configuration, written by " + kName +
                       " --configure\ncontrol-file=" + controlFile + "\n";
    // The zone is not asked for, only carried over, so that configuring again does not lose a line
    // added by hand.
    if (previous && previous->Zone) text += "tz=" + *previous->Zone + "\n";
    for (const TChannel* channel : DistinctChannels(control)) {
      const std::string id = XmltvChannelId(channel->Id);
      // Only a channel refused before is suggested as "no". On a first run, and for channels new
      // to the control file, the suggestion is "yes".
      const bool suggested = !previous || !TGrabberConfig::Holds(previous->NotChosen, *channel);
      // Refused channels are written too, or the next --configure could not tell them from new
      // ones. Ids go out in their present form, which also renews former ones read from an old
      // file.
      text += (AskChannel(*channel, id, suggested) ? "channel=" : "channel!") + id + "\n";
    }
    // A folder that cannot be made is not reported here but left to the write that follows.
    std::error_code ignored;
    const std::filesystem::path parent = Utf8Path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // Comes after the last question, so a run that fails earlier leaves the old configuration as
    // it was.
    if (auto error = WriteOutputFile(path, text)) throw TFailure{*error};
    if (!Arguments_.Quiet) Context_.Err << "Configuration written to " << path << "\n";
    return kGrabberOk;
  }

  // Both references belong to the caller and must outlive the grabber.
  const TGrabberArguments& Arguments_;
  TGrabberContext& Context_;
  bool InputEnded_ = false;
};

}  // namespace

int RunGrabber(const std::vector<std::string>& args, TGrabberContext& context) {
  try {
    const TGrabberArguments arguments = ParseGrabberArguments(args);
    // `arguments` lives until the return, longer than the temporary TGrabber that refers to it.
    return TGrabber(arguments, context).Run();
  } catch (const TFailure& failure) {
    // Printed under --quiet as well. Exceptions of other types are not caught here and pass on to
    // the caller.
    context.Err << kName << ": " << failure.Message << "\n";
    if (failure.Usage) context.Err << "Try \"" << kName << " --help\".\n";
    return kGrabberFailed;
  }
}

}  // namespace orvex::viewer::cli
