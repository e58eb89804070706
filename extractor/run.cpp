#include "extractor/run.h"

#include <string>
#include <string_view>

#include "common/path.h"
#include "common/platform.h"
#include "extractor/command_line.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "extractor/scan.h"
#include "kelbo/kelbo.h"

namespace orvex {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitNoControlFile = 255;
constexpr std::string_view kBannerRest = " - TV programme guide extractor";
}  // namespace

int RunExtractor(const std::vector<std::string>& args) {
  platform::IgnoreConsoleBreaks();
  platform::IgnoreWriteSignals();
  const TCommandLine line = ParseCommandLine(args);
  switch (line.Action) {
    case TCommandLine::TAction::Help:
      WriteOut(HelpText());
      return kExitOk;
    case TCommandLine::TAction::Version:
      WriteOut(VersionText());
      return kExitOk;
    case TCommandLine::TAction::Usage:
      WriteOut(UsageText());
      return kExitNoControlFile;
    case TCommandLine::TAction::Run:
      break;
  }
  SetQuiet(line.Quiet);
  kelboapiInit();
  WriteNotice(std::string(kVersionName) + std::string(kBannerRest) + "\r\n\r\n");
  TConfig config;
  if (!LoadControlFile(line.ControlFile.value_or(ControlFilePath()), config))
    return kExitNoControlFile;
  // A control file named on the command line keeps its store beside it, wherever the run
  // starts.
  if (line.ControlFile) config.TargetDir = BesideFile(config.TargetDir, *line.ControlFile);
  ScanBase(config);
  return kExitOk;
}

}  // namespace orvex
