/*
 * Turns the parsed command line into one run and its exit code. Help, version and usage requests
 * are answered before the library is initialised or a control file read. A real run loads the
 * control file and hands its config to ScanBase, whose result picks the exit code.
 */
#include "extractor/run.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/path.h"
#include "common/platform.h"
#include "common/text.h"
#include "extractor/command_line.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "extractor/scan.h"
#include "kelbo/kelbo.h"

namespace orvex {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitNoStore = 2;
// Also returned for a command line that ends in the usage text.
constexpr int kExitNoControlFile = 255;
constexpr std::string_view kBannerRest = " - TV programme guide extractor";
// How long a run waits for another to leave the store; tests shorten it.
constexpr std::int64_t kStoreWaitMilliseconds = 10 * 60 * 1000;
constexpr const char* kStoreWaitVariable = "ORVEX_STORE_WAIT_SECONDS";
// An unset, unparsable or negative value falls back to the default; 0 is kept as a wait of zero.
std::int64_t StoreWaitMilliseconds() {
  const char* given = std::getenv(kStoreWaitVariable);
  std::int32_t seconds = 0;
  if (given == nullptr || !StrToInt(given, seconds) || seconds < 0) return kStoreWaitMilliseconds;
  // Widened before multiplying: 3000000 seconds give 3000000000, beyond a signed 32-bit integer.
  return static_cast<std::int64_t>(seconds) * 1000;
}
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
  // Done also covers a message area that could not be opened, so such a run exits with 0.
  return ScanBase(config, StoreWaitMilliseconds()) == ScanResult::Done ? kExitOk : kExitNoStore;
}

}  // namespace orvex
