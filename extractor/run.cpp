#include "run.h"

#include <string>

#include "console.h"
#include "control_file.h"
#include "kelbo.h"
#include "platform.h"
#include "scan.h"

namespace orvex {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitNoControlFile = 255;
constexpr const char* kBanner = "Orvex v2.03 - TV programme guide extractor";
}  // namespace

int RunExtractor() {
  platform::IgnoreConsoleBreaks();
  platform::IgnoreWriteSignals();
  kelboapiInit();
  WriteOut(std::string(kBanner) + "\r\n\r\n");
  TConfig config;
  if (!LoadControlFile(ControlFilePath(), config)) return kExitNoControlFile;
  ScanBase(config);
  return kExitOk;
}

}  // namespace orvex
