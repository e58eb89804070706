#include "viewer/cli/orvexq.h"

#include <ctime>

#include "common/platform.h"
#include "common/text.h"

#include <optional>

#include "viewer/cli/guide_commands.h"
#include "viewer/core/codepage.h"
#include "viewer/core/control_file.h"
#include "viewer/core/day_view.h"
#include "viewer/core/programmes.h"
#include "viewer/core/settings_file.h"
#include "viewer/core/tray_menu.h"

namespace orvex::viewer::cli {

namespace {

using namespace core;

constexpr const char* kUsage =
    "Usage: orvexq [OPTIONS] day ID [YYYY-MM-DD]\n"
    "       orvexq [OPTIONS] now [--watched]\n"
    "       orvexq [OPTIONS] xmltv [--days N] [--offset N] [--output FILE]\n"
    "       orvexq [OPTIONS] search TEXT [--days N] [--offset N] [--channel ID]\n"
    "\n"
    "The TV guide of the Orvex programme store, as the viewer shows it.\n"
    "\n"
    "  day ID [DATE]   the day grid of the channel with that id (default: today):\n"
    "                  a header line, then one line per row: \"*\" for the row the\n"
    "                  viewer selects or a space, the time, the programme (TAB between)\n"
    "  now             what is on now on every channel, as the tray menu words it\n"
    "  --watched       only the channels watched in orvexv.ini\n"
    "  xmltv           the store as an XMLTV document (UTF-8)\n"
    "  search TEXT     the programmes whose title holds TEXT, letter case aside:\n"
    "                  date, time, channel, title (TAB between), in time order\n"
    "  --days N        xmltv, search: N days (1 to 366, default 7)\n"
    "  --offset N      xmltv, search: from today + N days (default 0)\n"
    "  --output FILE   xmltv: write FILE (replaced whole) instead of standard output\n"
    "  --channel ID    search: only the channel with that id\n"
    "\n"
    "  --ini PATH      the viewer's settings file (default: orvexv.ini here)\n"
    "  --ctl PATH      the control file (default: the one orvexv.ini names, or orvex.ctl)\n"
    "  --now \"YYYY-MM-DD HH:MM\"   the moment to use instead of the clock\n"
    "  --help          this text\n"
    "  --              ends the options: a channel id may then begin with \"-\"\n"
    "\n"
    "Output is UTF-8, one record a line: a TAB or line end inside a field is written as\n"
    "a space. Exit code 0, or 2 for a bad command line, an unknown channel, any control\n"
    "file error and a failed write to standard output; search gives 1 when nothing\n"
    "matches.\n";

enum class TCommand { None, Day, Now, Xmltv, Search };

struct TArguments {
  TCommand Command = TCommand::None;
  std::vector<std::string> Operands;
  std::optional<std::string> Ini;
  std::optional<std::string> Ctl;
  std::optional<std::string> Now;
  bool Watched = false;
  bool Help = false;
  TGuideOptions Guide;
  bool GuideOptionGiven = false;
  std::optional<std::string> Channel;
};

struct TUsageError {
  std::string Message;
};

// The command, or one of its operands.
void Operand(TArguments& parsed, const std::string& arg) {
  if (parsed.Command != TCommand::None) {
    parsed.Operands.push_back(arg);
  } else if (arg == "day") {
    parsed.Command = TCommand::Day;
  } else if (arg == "now") {
    parsed.Command = TCommand::Now;
  } else if (arg == "xmltv") {
    parsed.Command = TCommand::Xmltv;
  } else if (arg == "search") {
    parsed.Command = TCommand::Search;
  } else {
    throw TUsageError{"unknown command \"" + arg + "\""};
  }
}

TArguments ParseArguments(const std::vector<std::string>& args) {
  TArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw TUsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (optionsEnded) {
      Operand(parsed, arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.Help = true;
    } else if (arg == "--ini") {
      parsed.Ini = value();
    } else if (arg == "--ctl") {
      parsed.Ctl = value();
    } else if (arg == "--now") {
      parsed.Now = value();
    } else if (arg == "--watched") {
      parsed.Watched = true;
    } else if (arg == "--days" || arg == "--offset") {
      const std::string text = value();
      const bool days = arg == "--days";
      if (days ? !ParseDays(text, parsed.Guide.Days) : !ParseOffset(text, parsed.Guide.Offset)) {
        throw TUsageError{"bad " + arg + " \"" + text + "\" (" +
                          (days ? "1 to 366" : "-366 to 366") + ")"};
      }
      parsed.GuideOptionGiven = true;
    } else if (arg == "--output") {
      parsed.Guide.Output = value();
    } else if (arg == "--channel") {
      parsed.Channel = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw TUsageError{"unknown option \"" + arg + "\""};
    } else {
      Operand(parsed, arg);
    }
  }
  if (parsed.Help) return parsed;
  const bool guide = parsed.Command == TCommand::Xmltv || parsed.Command == TCommand::Search;
  if (parsed.GuideOptionGiven && !guide) {
    throw TUsageError{"--days and --offset belong to xmltv and search"};
  }
  if (parsed.Guide.Output && parsed.Command != TCommand::Xmltv) {
    throw TUsageError{"--output belongs to xmltv"};
  }
  if (parsed.Channel && parsed.Command != TCommand::Search) {
    throw TUsageError{"--channel belongs to search"};
  }
  switch (parsed.Command) {
    case TCommand::None:
      throw TUsageError{"no command given"};
    case TCommand::Day:
      if (parsed.Operands.empty()) throw TUsageError{"day needs a channel id"};
      if (parsed.Operands.size() > 2) throw TUsageError{"day takes a channel id and a date"};
      if (parsed.Watched) throw TUsageError{"--watched belongs to now"};
      break;
    case TCommand::Now:
      if (!parsed.Operands.empty()) throw TUsageError{"now takes no operands"};
      break;
    case TCommand::Xmltv:
      if (!parsed.Operands.empty()) throw TUsageError{"xmltv takes no operands"};
      if (parsed.Watched) throw TUsageError{"--watched belongs to now"};
      break;
    case TCommand::Search:
      if (parsed.Operands.size() != 1) throw TUsageError{"search needs one text"};
      if (parsed.Watched) throw TUsageError{"--watched belongs to now"};
      break;
  }
  return parsed;
}

class TRun {
 public:
  TRun(const TArguments& arguments, const TNow& now, TOutput& output)
      : Arguments_(arguments), Now_(now), Output_(output) {}

  int Execute() {
    TSettingsFile settings(Arguments_.Ini.value_or("orvexv.ini"));
    TControl control;
    const std::string path = Arguments_.Ctl.value_or(ControlFilePath(settings));
    if (auto error = ReadControlFile(path, settings, control, TWatchWriteBack::Leave)) {
      Output_.Err += Cp1251ToUtf8(error->Text()) + "\n";
      return kExitUsage;
    }
    const TStore store(control.TargetDir,
                       [this](const std::string& caption, const std::string& text) {
                         Output_.Err += Cp1251ToUtf8(caption) + ": " + Cp1251ToUtf8(text) + "\n";
                       });
    switch (Arguments_.Command) {
      case TCommand::Day:
        return Day(store, control);
      case TCommand::Xmltv:
        return XmltvCommand(store, AllChannels(control), Now_.Date, Arguments_.Guide, Output_);
      case TCommand::Search:
        return SearchCommand(store,
                             Arguments_.Channel
                                 ? std::vector{&FindChannel(control, *Arguments_.Channel)}
                                 : AllChannels(control),
                             Now_.Date, Arguments_.Guide, Arguments_.Operands[0], Output_);
      case TCommand::None:
      case TCommand::Now:
        break;
    }
    return NowOn(store, control);
  }

 private:
  // The channel whose Id is `id` (UTF-8); an unknown one ends the run.
  static const TChannel& FindChannel(const TControl& control, const std::string& id) {
    const std::string wanted = Utf8ToCp1251(id);
    for (const TChannel& candidate : control.ChannelList) {
      if (candidate.Id == wanted) return candidate;
    }
    throw TUsageError{"unknown channel \"" + id + "\""};
  }

  static std::vector<const TChannel*> AllChannels(const TControl& control) {
    std::vector<const TChannel*> channels;
    for (const TChannel& channel : control.ChannelList) channels.push_back(&channel);
    return channels;
  }

  int Day(const TStore& store, const TControl& control) {
    const std::string id = Utf8ToCp1251(Arguments_.Operands[0]);
    const TChannel* channel = nullptr;
    for (const TChannel& candidate : control.ChannelList) {
      if (candidate.Id == id) {
        channel = &candidate;
        break;
      }
    }
    if (channel == nullptr) throw TUsageError{"unknown channel \"" + Arguments_.Operands[0] + "\""};
    TDate date = Now_.Date;
    if (Arguments_.Operands.size() > 1 && !ParseDate(Arguments_.Operands[1], date)) {
      throw TUsageError{"bad date \"" + Arguments_.Operands[1] + "\" (YYYY-MM-DD)"};
    }
    const TDayGrid grid = ShowDay(store, *channel, date, Now_, TRussianLocale());
    Line(OneLine(grid.TimeHeading) + "\t" + OneLine(grid.TitleHeading));
    for (std::size_t i = 0; i < grid.Rows.size(); ++i) {
      const bool selected = static_cast<int>(i) + 1 == grid.SelectRow;
      Line(std::string(selected ? "*" : " ") + "\t" + OneLine(grid.Rows[i].Time) + "\t" +
           OneLine(grid.Rows[i].Title));
    }
    return kExitOk;
  }

  int NowOn(const TStore& store, const TControl& control) {
    bool any = false;
    for (const TChannel& channel : control.ChannelList) {
      if (Arguments_.Watched && !channel.Watched) continue;
      any = true;
      Line(OneLine(TrayLine(store, channel, Now_)));
    }
    if (!any) Line(NoWatchesLine());
    return kExitOk;
  }

  // One output line from 1251 text.
  void Line(const std::string& text) { Output_.Out += Cp1251ToUtf8(text) + "\n"; }

  const TArguments& Arguments_;
  const TNow& Now_;
  TOutput& Output_;
};

}  // namespace

int RunOrvexq(const std::vector<std::string>& args, const TNow& clock, TOutput& output) {
  try {
    const TArguments arguments = ParseArguments(args);
    if (arguments.Help) {
      output.Out += kUsage;
      return kExitOk;
    }
    TNow now = clock;
    if (arguments.Now && !ParseNow(*arguments.Now, now)) {
      throw TUsageError{"bad --now \"" + *arguments.Now + "\" (\"YYYY-MM-DD HH:MM\")"};
    }
    return TRun(arguments, now, output).Execute();
  } catch (const TUsageError& error) {
    output.Err += "orvexq: " + error.Message + "\nTry \"orvexq --help\".\n";
    return kExitUsage;
  }
}

core::TNow SystemNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  if (!platform::LocalTime(seconds, local)) return {};
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return MaskControlBytes(text);
}

}  // namespace orvex::viewer::cli
