#include "extractor/run.h"

#include <string>
#include <string_view>

#include "common/path.h"
#include "common/platform.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "extractor/scan.h"
#include "kelbo/kelbo.h"

namespace orvex {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitNoControlFile = 255;
constexpr const char* kBanner = "Orvex v2.03 - TV programme guide extractor";
constexpr std::string_view kCtlEquals = "--ctl=";
}  // namespace

std::optional<std::string> ControlFileArgument(const std::vector<std::string>& args) {
  std::optional<std::string> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((arg == "-c" || arg == "--ctl") && i + 1 < args.size()) {
      file = args[++i];
    } else if (arg.starts_with(kCtlEquals)) {
      file = arg.substr(kCtlEquals.size());
    }
  }
  return file;
}

int RunExtractor(const std::vector<std::string>& args) {
  platform::IgnoreConsoleBreaks();
  platform::IgnoreWriteSignals();
  kelboapiInit();
  WriteOut(std::string(kBanner) + "\r\n\r\n");
  TConfig config;
  const std::optional<std::string> named = ControlFileArgument(args);
  if (!LoadControlFile(named.value_or(ControlFilePath()), config)) return kExitNoControlFile;
  // A control file named on the command line keeps its store beside it, wherever the run
  // starts.
  if (named) config.TargetDir = BesideFile(config.TargetDir, *named);
  ScanBase(config);
  return kExitOk;
}

}  // namespace orvex
