// The viewer's reading of orvex.ctl: the store's directory and the enabled channels.
// Its rules and its Russian messages are the viewer's own, not the extractor's; the
// first error ends the load.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/core/settings_file.h"

namespace orvex::viewer::core {

// One enabled channel. Texts are 1251.
struct TChannel {
  TChannel(std::string id, std::string title, bool watched)
      : Id(std::move(id)), Title(std::move(title)), Watched(watched) {}

  std::string Id;        // extension of its programme files; key under [Watches]
  std::string Title;     // display name when the line gives one, else the title
  bool Watched;          // in the informer rotation and the tray menu
  bool Divider = false;  // a separator follows it in the tray menu
};

struct TControl {
  std::string TargetDir;              // ends with the path separator after a good load
  std::vector<TChannel> ChannelList;  // CHANNEL line order; at least one after a good load
};

// The first error of a load. Message is 1251.
struct TControlError {
  std::string Path;  // the control-file path as the settings give it
  int Line = 0;      // 0 when the file could not be opened
  std::string Message;

  // The message box text: path, "(", line, "): ", message.
  std::string Text() const;
};

enum class TWatchWriteBack {
  Store,  // the viewer: each channel's flag is written back to [Watches] as it is read
  Leave,  // orvexq: the settings file is only read
};

// The control-file path from General/"orvex.ctl", default "orvex.ctl".
std::string ControlFilePath(const TSettingsFile& settings);

// Reads the control file at `path` (relative paths from the current directory; `path`
// appears unchanged in messages). Watch flags come from [Watches] with the line's final
// sign as default. On an error `control` holds what was read up to it and must not be
// used.
std::optional<TControlError> ReadControlFile(const std::string& path, TSettingsFile& settings,
                                             TControl& control,
                                             TWatchWriteBack writeBack = TWatchWriteBack::Store);
// The same with the path from the settings.
std::optional<TControlError> ReadControlFile(TSettingsFile& settings, TControl& control,
                                             TWatchWriteBack writeBack = TWatchWriteBack::Store);

// The start's load of the control file, made ahead on any thread while the window's
// toolkit starts: what ReadControlFile(settings, control) gives over orvexv.ini at
// `iniPath`, with what it read, and the text it leaves orvexv.ini to hold. Nothing is
// written and no write is checked.
struct TControlLoadAhead {
  std::string IniPath;  // full
  std::string Folder;   // the current folder, from which a relative path was taken
  ReadResult IniRead = ReadResult::CannotOpen;
  std::string IniBytes;
  std::string ControlPath;  // as the settings give it
  ReadResult ControlRead = ReadResult::CannotOpen;
  std::string ControlBytes;
  std::optional<TControlError> Error;
  TControl Control;
  int FirstWrite = 0;
  bool Wrote = false;
  std::string IniText;
};
TControlLoadAhead LoadControlAhead(const std::string& iniPath);

// ReadControlFile(settings, control) taken from a load made ahead, when the current
// folder, orvexv.ini and the control file still are what it read and, where it stored
// watch flags, the settings file can be written now; the flags are then written as that
// load writes them. False, and nothing done, when any of it has changed: the caller loads.
bool TakeControlLoad(TControlLoadAhead&& load, TSettingsFile& settings, TControl& control,
                     std::optional<TControlError>& error);

// Sets a channel's flag and stores it under [Watches]; throws TSettingsWriteError, and
// then the flag is left as it was.
void SetWatched(TChannel& channel, bool watched, TSettingsFile& settings);

}  // namespace orvex::viewer::core
