#include "extractor/run.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/platform.h"
#include "common/text.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "extractor/scan.h"
#include "kelbo/kelbo.h"

namespace orvex {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitNoStore = 2;
constexpr int kExitNoControlFile = 255;
// How long a run waits for another to leave the store; tests shorten it.
constexpr std::int64_t kStoreWaitMilliseconds = 10 * 60 * 1000;
constexpr const char* kStoreWaitVariable = "ORVEX_STORE_WAIT_SECONDS";
constexpr const char* kBanner = "Orvex v2.03 - TV programme guide extractor";
constexpr std::string_view kCtlEquals = "--ctl=";
std::int64_t StoreWaitMilliseconds() {
  const char* given = std::getenv(kStoreWaitVariable);
  std::int32_t seconds = 0;
  if (given == nullptr || !StrToInt(given, seconds) || seconds < 0) return kStoreWaitMilliseconds;
  return static_cast<std::int64_t>(seconds) * 1000;
}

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
  if (!LoadControlFile(ControlFileArgument(args).value_or(ControlFilePath()), config))
    return kExitNoControlFile;
  return ScanBase(config, StoreWaitMilliseconds()) == ScanResult::Done ? kExitOk : kExitNoStore;
}

}  // namespace orvex
