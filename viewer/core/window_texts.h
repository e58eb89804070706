// The texts of the viewer's windows, in 1251, for every face alike: captions, hints,
// menu items and message boxes.
#pragma once

#include <string>

namespace orvex::viewer::core {

struct TWindowTexts {
  // The main window and the application's title.
  std::string MainCaption;
  std::string DateHint;
  std::string WatchHint;
  std::string ChannelHint;
  std::string InformerHint;
  std::string SwitchHint;
  std::string MinimizeHint;
  std::string MenuHint;

  // The tray menu's designed items; "&" marks the access key.
  std::string MenuOrvex;
  std::string MenuAbout;
  std::string MenuSettings;
  std::string MenuQuit;
  // The submenu of the watched channels that do not fit the screen's height.
  std::string MenuMore;

  // Message boxes.
  std::string AboutCaption;
  std::string AboutText;
  std::string RestartCaption;
  std::string RestartText;

  // The settings dialog.
  std::string SettingsCaption;
  std::string StartChannelFrame;
  std::string OptionsFrame;
  std::string StartMinimized;
  std::string StartRolled;
  std::string EnableInformer;
  std::string OneChannelWhileRoll;
  std::string StartMinimizedHint;
  std::string StartRolledHint;
  std::string EnableInformerHint;
  std::string OneChannelWhileRollHint;
  std::string ControlFileLabel;
  std::string Ok;
  std::string Cancel;

  // Reminders: the grid's context menu (Insert is the first item's key), the marks' hints,
  // a refused mark, a refused change of the reminders' file.
  std::string MenuRemind;
  std::string MenuRemindSeries;
  std::string MarkReminderHint;
  std::string MarkSeriesHint;
  std::string MarkOver;
  std::string MarkNotFound;
  std::string ReminderErrorCaption;
  // The settings dialog's lead field: minutes before the start, 0 at the start.
  std::string ReminderLeadLabel;
  std::string ReminderLeadHint;

  // The search window (Ctrl+F and the tray menu) and its columns.
  std::string MenuSearch;
  std::string SearchCaption;
  std::string SearchLabel;
  std::string SearchDateColumn;
  std::string SearchTimeColumn;
  std::string SearchChannelColumn;
  std::string SearchTitleColumn;
  // The "now and next" window (the tray menu) and its columns.
  std::string MenuNowNext;
  std::string NowNextCaption;
  std::string NowNextChannelColumn;
  std::string NowNextNowColumn;
  std::string NowNextNextColumn;

  // --user-dir: the folder's path follows.
  std::string UserDirNotMade;
  std::string UserDirNotEntered;
};

const TWindowTexts& WindowTexts();

}  // namespace orvex::viewer::core
