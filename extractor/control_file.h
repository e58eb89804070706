// orvex.ctl as the extractor reads it.
#pragma once

#include <string>
#include <vector>

namespace orvex {

struct TChannelDef {
  bool Enabled = false;
  std::string Id;
  std::string Name;
};

// What the control file configures; filled once, read-only afterwards.
struct TConfig {
  std::string BaseId;
  std::string TargetDir;
  std::vector<TChannelDef> Channels;
  std::vector<std::string> MultipleMasks;
  std::vector<std::string> ValidMasks;
};

// orvex.ctl beside the running executable (the bare name when its place is unknown).
std::string ControlFilePath();

// Reads the control file at `path` into `config`, reporting bad lines on the console.
// False (after "unable to open ..." on the console) when the file cannot be opened.
// A file in UTF-8 (IsUtf8ControlText) has its ids, titles and masks turned into 866.
// BASE is held in UTF-8 (the library's identifiers), TARGET as the system names files
// (platform::FileName), whichever the file's code page.
bool LoadControlFile(const std::string& path, TConfig& config);

// The lines of a control file's bytes: CR, LF and CR LF each end a line (editors of
// either system write them), Ctrl-Z ends the file, each line is cut to 255 characters
// (bytes of 866; of a file read as UTF-8, whole characters).
std::vector<std::string> SplitControlLines(const std::string& bytes, bool utf8 = false);

}  // namespace orvex
