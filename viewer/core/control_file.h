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

// Sets a channel's flag and stores it under [Watches]; throws TSettingsWriteError, and
// then the flag is left as it was.
void SetWatched(TChannel& channel, bool watched, TSettingsFile& settings);

}  // namespace orvex::viewer::core
