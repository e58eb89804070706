/*
 * Parses a command line, finds the settings, the control file and the store it names, and runs one
 * command on them. RunOrvexq drives it: ParseArguments checks the words without touching a file,
 * then a TRun opens the files in order, since each names the next, and hands the store to the
 * command. Text gathers in TOutput and is printed by the caller. A bad command line is thrown as
 * TUsageError from any depth and becomes exit code 2 in one place; file errors are written where
 * they occur, without the hint about --help.
 */
#include "viewer/cli/orvexq.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "common/path.h"
#include "common/platform.h"
#include "common/text.h"
#include "viewer/cli/guide_commands.h"
#include "viewer/cli/remind_commands.h"
#include "viewer/core/codepage.h"
#include "viewer/core/control_file.h"
#include "viewer/core/day_view.h"
#include "viewer/core/programmes.h"
#include "viewer/core/reminders.h"
#include "viewer/core/settings_file.h"
#include "viewer/core/tray_menu.h"
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::cli {

namespace {

using namespace core;

// ParseArguments and the day operand's parser hold the same rules in code, so a changed option,
// range or exit code has to be changed here as well.
constexpr const char* kUsage =
    "Usage: orvexq [OPTIONS] day ID [DATE]\n"
    "       orvexq [OPTIONS] now [--watched]\n"
    "       orvexq [OPTIONS] xmltv [--days N] [--offset N] [--output FILE]\n"
    "       orvexq [OPTIONS] search TEXT [--days N] [--offset N] [--channel ID]\n"
    "                               [--ics]\n"
    "       orvexq [OPTIONS] remind add ID YYYY-MM-DD HH:MM\n"
    "       orvexq [OPTIONS] remind series ID TITLE | remind list | remind remove N\n"
    "       orvexq [OPTIONS] ics [--days N] [--offset N] [--output FILE]\n"
    "\n"
    "The TV guide of the Orvex programme store, as the viewer shows it.\n"
    "\n"
    "  day ID [DATE]   the day grid of the channel with that id (DATE: YYYY-MM-DD,\n"
    "                  today, tomorrow, +N or -N days from today; default today):\n"
    "                  a header line, then one line per row: \"*\" for the row the\n"
    "                  viewer selects or a space, the time, the programme (TAB between)\n"
    "  now             what is on now on every channel, as the tray menu words it\n"
    "  --watched       only the channels watched in orvexv.ini\n"
    "  xmltv           the store as an XMLTV document (UTF-8)\n"
    "  search TEXT     the programmes whose title holds TEXT, letter case aside:\n"
    "                  date, time, channel, title (TAB between), in time order\n"
    "  --ics           search: the matches as iCalendar instead of lines\n"
    "  remind add ID DATE TIME   a reminder for the programme at that start\n"
    "  remind series ID TITLE    a reminder for every programme of that title\n"
    "  remind list     the reminders and series: id, kind (reminder, notified,\n"
    "                  missing: not in the store, series), date, time, channel,\n"
    "                  title (TAB between)\n"
    "  remind remove N the reminder or series with id N\n"
    "  ics             the reminded programmes as iCalendar (UTF-8), with an alarm\n"
    "                  at the reminder lead time of orvexv.ini\n"
    "  --days N        xmltv, search, ics: N days (1 to 366, default 7)\n"
    "  --offset N      xmltv, search, ics: from today + N days (default 0)\n"
    "  --output FILE   xmltv, ics: write FILE (replaced whole) instead of standard\n"
    "                  output\n"
    "  --channel ID    search: only the channel with that id\n"
    "\n"
    "  --ini PATH      the viewer's settings file (default: orvexv.ini here); the\n"
    "                  reminders are in reminders.ini beside it\n"
    "  --ctl PATH      the control file (default: the one orvexv.ini names, or orvex.ctl);\n"
    "                  a relative TARGET in it lies beside it\n"
    "  --user-dir      the desktop viewer's folder ($XDG_CONFIG_HOME/orvex, by default\n"
    "                  ~/.config/orvex) holds orvexv.ini and the files it names\n"
    "  --tz ZONE       xmltv: the schedules' time zone (e.g. Europe/Moscow; default the\n"
    "                  machine's)\n"
    "  --now \"YYYY-MM-DD HH:MM\"   the moment to use instead of the clock\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "  --              ends the options: a channel id may then begin with \"-\"\n"
    "\n"
    "Output is UTF-8, one record a line: a TAB or line end inside a field is written as\n"
    "a space. Exit code 0, or 2 for a bad command line, an unknown channel, any control\n"
    "file error, a missing store folder and a failed write to standard output; search\n"
    "gives 1 when nothing matches.\n";

// None holds until the first word that is not an option names the command; ParseArguments lets it
// through only beside --help or --version.
enum class TCommand { None, Day, Now, Xmltv, Search, Remind, Ics };

// The command line after splitting, with no file looked at yet. An empty optional means that the
// option was not given, which is how the checks on misplaced options and the defaults in TRun tell
// it from an option with an empty value.
struct TArguments {
  TCommand Command = TCommand::None;
  std::vector<std::string> Operands;
  std::optional<std::string> Ini;
  std::optional<std::string> Ctl;
  std::optional<std::string> Now;
  std::optional<std::string> Zone;
  bool Watched = false;
  bool Ics = false;
  bool Help = false;
  bool Version = false;
  bool UserDir = false;
  TGuideOptions Guide;
  // Days and Offset start with defaults, so their values cannot show whether the user typed them.
  // This flag lets "now --days 7" be refused although 7 is the default.
  bool GuideOptionGiven = false;
  std::optional<std::string> Channel;
};

// Carries a message without the "orvexq: " prefix, which RunOrvexq adds together with the hint. It
// does not derive from std::exception, and Guarded does not catch it, so it passes from a channel
// lookup inside a guarded command up to RunOrvexq.
struct TUsageError {
  std::string Message;
};

// "-N" or "+N": a date N days from today, an operand and not an option.
bool IsDayCount(const std::string& text) {
  // The size test keeps a lone "-" or "+" out; "-m" fails because the search from position 1 meets
  // a letter.
  return text.size() > 1 && (text[0] == '-' || text[0] == '+') &&
         text.find_first_not_of("0123456789", 1) == std::string::npos;
}

// A day operand: YYYY-MM-DD, "today", "tomorrow", "+N" or "-N" days from today.
bool ParseDay(const std::string& text, const TDate& today, TDate& date) {
  if (text == "today") {
    date = today;
    return true;
  }
  if (text == "tomorrow") {
    date = NextDay(today);
    return true;
  }
  if (IsDayCount(text)) {
    int days = 0;
    // ParseOffset knows only the minus sign, so "+3" goes in as "3". It also limits the count to
    // 366 either way: "+400" has the form of a day count and is still refused as a date.
    if (!ParseOffset(text[0] == '+' ? text.substr(1) : text, days)) return false;
    date = AddDays(today, days);
    return true;
  }
  // A number without a sign comes here too, so "0" is not today but a bad date.
  return ParseDate(text, date);
}

// $XDG_CONFIG_HOME/orvex, by default ~/.config/orvex: where orvexv --user-dir keeps its
// files. A relative XDG_CONFIG_HOME counts as unset, as the XDG base folders have it.
std::string ViewerUserDir() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') return std::string(configHome) + "/orvex";
  const char* home = std::getenv("HOME");
  // Without this check an unset HOME would be a null pointer in the string below, and an empty one
  // would give "/.config/orvex", a folder at the root.
  if (home == nullptr || home[0] == '\0') throw TUsageError{"--user-dir: HOME is not set"};
  return std::string(home) + "/.config/orvex";
}

// The command, or one of its operands.
void Operand(TArguments& parsed, const std::string& arg) {
  // Once the command is known, every further word is an operand, even one that spells a command:
  // "search now" looks for the text "now".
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
  } else if (arg == "remind") {
    parsed.Command = TCommand::Remind;
  } else if (arg == "ics") {
    parsed.Command = TCommand::Ics;
  } else {
    throw TUsageError{"unknown command \"" + arg + "\""};
  }
}

// Goes through the words once, taking options and operands in any order, and afterwards checks
// that they fit together. The second step has to wait for the end because an option may stand
// before its command, as in "--tz Europe/Moscow xmltv". When an option with a value is repeated,
// the last one counts.
TArguments ParseArguments(const std::vector<std::string>& args) {
  TArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word whatever it looks like, so "--offset -3" needs no special form. It moves
    // i on, which keeps the loop from reading the value as an argument of its own; arg stays bound
    // to the option and can still be named in a message.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw TUsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    // Tested before any option: after the first "--" even "--help" or another "--" is an operand.
    if (optionsEnded) {
      Operand(parsed, arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.Help = true;
    } else if (arg == "--version") {
      parsed.Version = true;
    } else if (arg == "--user-dir") {
      parsed.UserDir = true;
    } else if (arg == "--tz") {
      parsed.Zone = value();
    } else if (arg == "--ini") {
      parsed.Ini = value();
    } else if (arg == "--ctl") {
      parsed.Ctl = value();
    } else if (arg == "--now") {
      parsed.Now = value();
    } else if (arg == "--watched") {
      parsed.Watched = true;
    } else if (arg == "--ics") {
      parsed.Ics = true;
    } else if (arg == "--days" || arg == "--offset") {
      const std::string text = value();
      const bool days = arg == "--days";
      // The parsers write straight into Guide, each to its own field, and leave it alone when they
      // refuse the text.
      if (days ? !ParseDays(text, parsed.Guide.Days) : !ParseOffset(text, parsed.Guide.Offset)) {
        throw TUsageError{"bad " + arg + " \"" + text + "\" (" +
                          (days ? "1 to 366" : "-366 to 366") + ")"};
      }
      parsed.GuideOptionGiven = true;
    } else if (arg == "--output") {
      parsed.Guide.Output = value();
    } else if (arg == "--channel") {
      parsed.Channel = value();
    } else if (arg.size() > 1 && arg[0] == '-' && !IsDayCount(arg)) {
      // A lone "-" and a day count do not come here but go on as operands, so "day ort -1" works
      // without "--", while a channel id such as "-m" needs it.
      throw TUsageError{"unknown option \"" + arg + "\""};
    } else {
      Operand(parsed, arg);
    }
  }
  // Returned before the checks below, so --help works without a command or beside a misplaced
  // option. An unknown option or a missing value has already been thrown in the loop.
  if (parsed.Help || parsed.Version) return parsed;
  if (parsed.Zone && parsed.Command != TCommand::Xmltv) throw TUsageError{"--tz belongs to xmltv"};
  if (parsed.UserDir && parsed.Ini) throw TUsageError{"--user-dir and --ini exclude each other"};
  const bool guide = parsed.Command == TCommand::Xmltv || parsed.Command == TCommand::Search ||
                     parsed.Command == TCommand::Ics;
  if (parsed.GuideOptionGiven && !guide) {
    throw TUsageError{"--days and --offset belong to xmltv, search and ics"};
  }
  if (parsed.Guide.Output && parsed.Command != TCommand::Xmltv && parsed.Command != TCommand::Ics) {
    throw TUsageError{"--output belongs to xmltv and ics"};
  }
  if (parsed.Ics && parsed.Command != TCommand::Search) {
    throw TUsageError{"--ics belongs to search"};
  }
  // For day, xmltv and search the same refusal stands in the switch, after the operand count, so
  // that a wrong count is reported first.
  if (parsed.Watched && (parsed.Command == TCommand::Remind || parsed.Command == TCommand::Ics)) {
    throw TUsageError{"--watched belongs to now"};
  }
  if (parsed.Channel && parsed.Command != TCommand::Search) {
    throw TUsageError{"--channel belongs to search"};
  }
  // The counts settled here are what allows TRun to read Operands[0] for day and search without a
  // check of its own; loosening one means adding that check there.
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
    // Operands are not judged here: RemindCommand reads them itself and reports a bad form as
    // TRemindUsage, which Remind turns into a usage error.
    case TCommand::Remind:
      break;
    case TCommand::Ics:
      if (!parsed.Operands.empty()) throw TUsageError{"ics takes no operands"};
      break;
  }
  return parsed;
}

// One run of a command that needs the store. It keeps references to the arguments, the moment and
// the output, so all three must outlive it; RunOrvexq holds the first two as locals around the
// call to Execute.
class TRun {
 public:
  TRun(const TArguments& arguments, const TNow& now, TOutput& output)
      : Arguments_(arguments), Now_(now), Output_(output) {}

  // The order is a chain: the settings name the control file, the control file gives the channels
  // and the store folder, and the store serves the command. Settings, control and store are
  // locals, so the channel pointers handed to the commands are valid only until this returns.
  int Execute() {
    // The viewer started with --user-dir reads its files from that folder.
    const std::string userDir = Arguments_.UserDir ? ViewerUserDir() : std::string();
    const auto inUserDir = [&](const std::string& name) {
      // BesideFile puts name into the folder of the file it is given; the closing slash makes
      // userDir itself that folder. Without --user-dir the name stays as it is and is looked up in
      // the current folder.
      return userDir.empty() ? name : BesideFile(name, userDir + "/");
    };
    TSettingsFile settings(Arguments_.Ini.value_or(inUserDir("orvexv.ini")));
    TControl control;
    // The settings hold the path in 1251, the command line as the file system names it.
    const std::string path = Arguments_.Ctl.value_or(
        inUserDir(platform::FileName(ControlFilePath(settings), CodePage::Cp1251)));
    // The settings go along because their watch list overrides the marks of the control file.
    // Reading may fail at any line, and then nothing of the store is opened.
    if (auto error = ReadControlFile(path, settings, control, TWatchWriteBack::Leave)) {
      // The whole message is converted from 1251 below, so the path, still in the file system's
      // form, has to be brought to 1251 first or it would be converted wrongly.
      error->Path = platform::FileNameText(error->Path, CodePage::Cp1251);
      Output_.Err += "orvexq: " + Cp1251ToUtf8(error->Text()) + "\n";
      return kExitUsage;
    }
    // The store lies beside the control file, wherever orvexq is started.
    control.TargetDir = BesideFile(control.TargetDir, path);
    // Looked up only after the join above, since a relative TARGET would otherwise be sought in
    // the current folder. Without this stop a mistyped folder would look like a store with no
    // programmes.
    if (!platform::IsDirectory(control.TargetDir)) {
      Output_.Err +=
          "orvexq: no programme store \"" + control.TargetDir + "\" (TARGET of " + path + ")\n";
      return kExitUsage;
    }
    if (Arguments_.Zone) {
      // XmltvCommand takes no zone as an argument, so the zone has to be set before the command is
      // run.
      if (auto error = platform::UseTimeZone(*Arguments_.Zone)) {
        Output_.Err += "orvexq: " + *error + "\n";
        return kExitUsage;
      }
    }
    // The store reports trouble through this callback and carries on. Its messages go to standard
    // error and leave the exit code alone: a day file that cannot be read gives a message, an
    // empty day and code 0.
    const TStore store(control.TargetDir,
                       [this](const std::string& caption, const std::string& text) {
                         Output_.Err += Cp1251ToUtf8(caption) + ": " + Cp1251ToUtf8(text) + "\n";
                       });
    TReminderFile reminders(RemindersPath(settings));
    // Made before the switch for every command, though only remind, ics and search --ics are given
    // it.
    const TRemindContext remind{store, control, reminders, Now_, StoredReminderLead(settings)};
    switch (Arguments_.Command) {
      case TCommand::Remind:
        return Remind(remind);
      case TCommand::Ics:
        return Guarded([&] { return IcsCommand(remind, Arguments_.Guide, Output_); });
      case TCommand::Day:
        return Day(store, control);
      case TCommand::Xmltv:
        return XmltvCommand(store, AllChannels(control), Now_.Date, Arguments_.Guide, Output_);
      case TCommand::Search:
        // The iCalendar form works with the reminder context, hence Guarded; the plain search
        // below is not given that context and runs without it.
        if (Arguments_.Ics) {
          return Guarded([&] {
            return SearchIcsCommand(remind, SearchChannels(control), Arguments_.Guide,
                                    Arguments_.Operands[0], Output_);
          });
        }
        return SearchCommand(store,
                             Arguments_.Channel
                                 ? std::vector{&FindChannel(control, *Arguments_.Channel)}
                                 : AllChannels(control),
                             Now_.Date, Arguments_.Guide, Arguments_.Operands[0], Output_);
      // ParseArguments has refused None by now, so only Now leaves the switch here; None is listed
      // to cover the whole enum.
      case TCommand::None:
      case TCommand::Now:
        break;
    }
    return NowOn(store, control);
  }

 private:
  // A vector of one pointer or of all of them, so the command has one form to deal with. The
  // pointers lead into control.ChannelList, which must neither change nor go away while they are
  // in use.
  std::vector<const TChannel*> SearchChannels(const TControl& control) const {
    return Arguments_.Channel ? std::vector{&FindChannel(control, *Arguments_.Channel)}
                              : AllChannels(control);
  }

  // A reminders.ini that cannot be read, locked or written ends the command.
  template <typename TCommandRun>
  int Guarded(TCommandRun run) {
    // Only failures of the two files are caught. TUsageError and TRemindUsage pass through to
    // handlers further up, which give them the usage hint that a file error does not get.
    try {
      return run();
    } catch (const TReminderFileError& error) {
      Output_.Err += std::string("orvexq: ") + error.what() + "\n";
    } catch (const TSettingsWriteError& error) {
      Output_.Err += std::string("orvexq: ") + error.what() + "\n";
    }
    return kExitUsage;
  }

  int Remind(const TRemindContext& context) {
    try {
      return Guarded([&] { return RemindCommand(context, Arguments_.Operands, Output_); });
    } catch (const TRemindUsage& usage) {
      // Rethrown as the error RunOrvexq knows, so that a bad remind line ends like any other bad
      // command line.
      throw TUsageError{usage.Message};
    }
  }

  // The channel whose Id is `id` (UTF-8); an unknown one ends the run.
  static const TChannel& FindChannel(const TControl& control, const std::string& id) {
    const std::string wanted = Utf8ToCp1251(id);
    // Ids are compared byte for byte in 1251, so letter case counts: "ORT" does not find "ort". Of
    // two channels with one id the first is taken.
    for (const TChannel& candidate : control.ChannelList) {
      if (candidate.Id == wanted) return candidate;
    }
    throw TUsageError{"unknown channel \"" + id + "\""};
  }

  static std::vector<const TChannel*> AllChannels(const TControl& control) {
    std::vector<const TChannel*> channels;
    // The loop variable is a reference, so the address is that of the element in the list; a copy
    // here would leave every pointer dangling. Channels marked "-" in the control file are not in
    // the list.
    for (const TChannel& channel : control.ChannelList) channels.push_back(&channel);
    return channels;
  }

  // Finds the channel and the date first, then lets ShowDay build the grid and prints it as text.
  // Both operands are checked before the first line is written, so a usage error leaves standard
  // output empty.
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
    // Stays today when there is no second operand.
    TDate date = Now_.Date;
    if (Arguments_.Operands.size() > 1 && !ParseDay(Arguments_.Operands[1], Now_.Date, date)) {
      throw TUsageError{"bad date \"" + Arguments_.Operands[1] +
                        "\" (YYYY-MM-DD, today, tomorrow, +N, -N)"};
    }
    // The date shown and the current moment are separate arguments: the row on now is selected
    // only if the date is today, and another day has its first row selected.
    const TDayGrid grid = ShowDay(store, *channel, date, Now_, TRussianLocale());
    // OneLine is applied to each field and not to the finished line, or it would turn the
    // separating TAB into a space as well. The heading has two fields where a row has three, the
    // mark coming first.
    Line(OneLine(grid.TimeHeading) + "\t" + OneLine(grid.TitleHeading));
    for (std::size_t i = 0; i < grid.Rows.size(); ++i) {
      // SelectRow counts from 1 and i from 0: a SelectRow of 2 marks Rows[1].
      const bool selected = static_cast<int>(i) + 1 == grid.SelectRow;
      Line(std::string(selected ? "*" : " ") + "\t" + OneLine(grid.Rows[i].Time) + "\t" +
           OneLine(grid.Rows[i].Title));
    }
    return kExitOk;
  }

  int NowOn(const TStore& store, const TControl& control) {
    // Stays false when the list is empty or --watched passes over every channel; the output is
    // then one line saying so instead of nothing.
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

// Help and version are answered before any file is opened, so they work in a folder without a
// control file. Help wins when both are given.
int RunOrvexq(const std::vector<std::string>& args, const TNow& clock, TOutput& output) {
  try {
    const TArguments arguments = ParseArguments(args);
    if (arguments.Help) {
      output.Out += kUsage;
      return kExitOk;
    }
    if (arguments.Version) {
      output.Out += "orvexq " ORVEX_VERSION "\n";
      return kExitOk;
    }
    // A copy, because ParseNow writes the moment of --now into it; without that option the
    // caller's clock is used as it came.
    TNow now = clock;
    if (arguments.Now && !ParseNow(*arguments.Now, now)) {
      throw TUsageError{"bad --now \"" + *arguments.Now + "\" (\"YYYY-MM-DD HH:MM\")"};
    }
    // Execute runs inside the try block, so the usage errors it throws for an unknown channel or a
    // bad date end in the handler below too.
    return TRun(arguments, now, output).Execute();
  } catch (const TUsageError& error) {
    output.Err += "orvexq: " + error.Message + "\nTry \"orvexq --help\".\n";
    return kExitUsage;
  }
}

core::TNow SystemNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  // On failure the result is a default TNow, not an error.
  if (!platform::LocalTime(seconds, local)) return {};
  // std::tm counts years from 1900 and months from 0: July 2023 arrives as 123 and 6 and leaves as
  // 2023 and 7.
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          local.tm_hour,
          local.tm_min,
          static_cast<std::int64_t>(seconds)};
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    // Done before MaskControlBytes, which would otherwise show these three as "?": "a", TAB, "b",
    // BEL becomes "a b?".
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return MaskControlBytes(text);
}

}  // namespace orvex::viewer::cli
