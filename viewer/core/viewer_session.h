// What every face of the viewer does alike, below its windows: the settings file with the
// default of each reading place, the control-file load, the grid, the informer's and the
// tray menu's lines and choices. Texts are 1251 bytes, dates plain; a face only turns
// them into what its toolkit shows. Nothing is kept between calls: each call is one
// action over orvexv.ini (one read, its writes written once at its end) and reads the
// store at that moment.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/core/calendar.h"
#include "viewer/core/calendar_names.h"
#include "viewer/core/control_file.h"
#include "viewer/core/day_view.h"
#include "viewer/core/errors.h"
#include "viewer/core/informer.h"
#include "viewer/core/programmes.h"
#include "viewer/core/settings_file.h"
#include "viewer/core/tray_menu.h"
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::core {

// The designed window: outer place of the main window before any setting, client sizes.
inline constexpr int kDesignedLeft = 191;
inline constexpr int kDesignedTop = 137;
inline constexpr int kClientWidth = 589;
inline constexpr int kDesignedClientHeight = 351;
inline constexpr int kNormalClientHeight = 350;
inline constexpr int kTinyClientHeight = 40;

// A control's place in the main window's client area.
struct TPlace {
  int Left, Top, Width, Height;
};
inline constexpr TPlace kDateSelectorPlace{10, 10, 99, 21};
inline constexpr TPlace kWatchChannelPlace{113, 12, 15, 17};
inline constexpr TPlace kChannelSelectorPlace{130, 10, 151, 21};
inline constexpr TPlace kInformerPlace{280, 10, 190, 21};
inline constexpr TPlace kSwitchButtonPlace{470, 10, 41, 21};
inline constexpr TPlace kMinimizeButtonPlace{510, 10, 41, 21};
inline constexpr TPlace kMenuButtonPlace{550, 10, 31, 21};
inline constexpr TPlace kContentPlace{10, 40, 571, 301};
// The grid's time column; its rows; the channel list's items.
inline constexpr int kTimeColumnWidth = 40;
inline constexpr int kGridRowHeight = 16;
inline constexpr int kChannelItemHeight = 13;

// The start-up timer's tick; how long a hint stays up.
inline constexpr int kStartupInterval = 1;
inline constexpr int kHintDuration = 5000;

// What the settings dialog shows and, after OK, stores.
struct TSettingsForm {
  int DefaultChannel = 0;  // -1: none selected
  bool StartMinimized = false;
  bool StartRolled = false;
  bool Informer = true;
  bool OneChannelWhileRoll = true;
  std::string ControlFile = kDefaultControlFile;
  int ReminderLead = kDefaultReminderLead;  // minutes, 0 to kMaxReminderLead
};

// What the window does once the dialog's values are stored.
struct TSettingsApplied {
  std::optional<bool> InformerVisible;      // normal mode: the informer shown or hidden
  std::optional<bool> WatchChannelEnabled;  // tiny mode: the check box
  bool RestartMessage = false;              // the control-file path was edited
};

// What only a window can do at the steps of an action; the session calls them in their
// order (start-up, tiny mode and back, the tray menu and its channel lines).
class TSessionWindow {
 public:
  virtual ~TSessionWindow() = default;
  // The channel selector's items, in list order.
  virtual void ShowChannels(const std::vector<TChannel>& channels) = 0;
  virtual int SelectedChannel() const = 0;
  virtual void SelectChannel(int index) = 0;
  // The grid's columns: the time kTimeColumnWidth wide, the programme the rest.
  virtual void SetColumnWidths() = 0;
  // The date selector's date, without raising its change event.
  virtual void ShowDate(const TDate& date) = 0;
  // Fills the grid and sets the check box, as a change of channel does.
  virtual void ChannelSelectorChange() = 0;
  // The kInformerInterval timer of the informer's next line.
  virtual void StartInformer() = 0;
  // The window's outer top-left, as Top and Left are stored.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual void MoveTo(int left, int top) = 0;
  virtual void ShowInformer(bool shown) = 0;

  // Tiny mode: whether the window has no caption now; the caption's height, by which the
  // tiny window's top lies below the normal one's.
  virtual bool IsTiny() const = 0;
  virtual int CurrentCaptionOffset() = 0;
  virtual void HideWindow() = 0;
  // The frame of either mode, its size, and its outer top-left.
  virtual void SetFrame(bool tiny, int left, int top) = 0;
  // dayControls: the grid and the date selector; watch: the check box.
  virtual void EnableControls(bool dayControls, bool watch) = 0;
  virtual void ShowWindow() = 0;
  // Shown, not minimised, in front.
  virtual void RestoreWindow() = 0;
  virtual void MinimizeToTray() = 0;

  // The tray menu: drops every item after the designed ones; how many items fit the
  // screen's height in the menu at a depth (0: beside the designed ones, 1: in the first
  // "Ещё" submenu, ...); adds an item after the rest at a depth, opening that depth's
  // submenu as the last item of the one above where it is not there yet.
  virtual void ClearTrayItems() = 0;
  virtual int TrayMenuRoom(int depth) const = 0;
  virtual void AddTrayItem(const TTrayItem& item, int depth) = 0;
};

class TViewerSession {
 public:
  using TClock = std::function<TNow()>;

  // iniPath: "orvexv.ini" already made absolute; clock: "now" for every lookup; errors:
  // where damaged programme files are reported; locale: the grid heading's names (a
  // Russian one when none is given).
  TViewerSession(std::string iniPath, TClock clock, TErrorSink errors,
                 std::unique_ptr<TLocale> locale = nullptr);

  TNow Now() const { return Clock_(); }
  // The store of the control file read; null before a good load.
  const TStore* Store() const { return Store_ ? &*Store_ : nullptr; }
  // The store's folder after a good load.
  const std::string& TargetDir() const { return Control_.TargetDir; }
  TSettingsFile& Settings() { return Settings_; }
  const TSettingsFile& Settings() const { return Settings_; }

  // --- start-up: the window opens the session (the settings file), measures its caption,
  // then ReadControlFile and, after a good load, StartWindow

  // Where a relative TARGET of the control file leads: from the current folder (the plain
  // start), or from the control file's own folder (the per-user start, whose current
  // folder is the user's settings folder).
  void SetTargetBesideControlFile(bool beside) { TargetBesideControl_ = beside; }

  // Loads the control file named in the settings, storing each watch flag. On failure
  // gives the error box's text (path, "(", line, "): ", message) and keeps no channel.
  // The first load takes a load made ahead (SetLoadedAhead) where its files still hold.
  bool ReadControlFile(std::string& error);
  void SetLoadedAhead(TControlLoadAhead load) { Ahead_ = std::move(load); }
  // The steps after a good load, in order: the channels and the start channel, the
  // columns, today's date, the grid and check box, the rotation from its start, the
  // informer's timer, the stored place, the informer shown or not, tiny mode.
  void StartWindow(TSessionWindow& window);
  // The start-up timer's first tick: to the tray when General/StartMinimized.
  void StartupTick(TSessionWindow& window);

  // General/DefaultChannel [0]; a stored index beyond the list selects the first channel,
  // so that the grid, the check box and the informer always have one.
  int StartChannel() const;
  // General/Top and General/Left, the current place as default.
  int StoredTop(int current) const;
  int StoredLeft(int current) const;
  // General/StartRolled [false], read at start-up.
  bool StartRolled() const;
  // General/StartMinimized [false], read at the first tick of the start-up timer.
  bool StartMinimized() const;
  // General/Informer [true]: at start-up and when leaving tiny mode.
  bool InformerShown() const;
  // Shut-down: General/Top, then General/Left, as one write. Throws TSettingsWriteError.
  void StorePosition(int top, int left);
  // Shut-down: the normal window's place, as StorePosition stores it; in tiny mode the
  // top less the caption, which the next start adds again.
  void StoreWindowPosition(TSessionWindow& window);

  // --- channels

  int ChannelCount() const { return static_cast<int>(Control_.ChannelList.size()); }
  const std::vector<TChannel>& Channels() const { return Control_.ChannelList; }
  const TChannel& Channel(int index) const { return Control_.ChannelList.at(index); }
  // Sets the flag and stores it under Watches; throws TSettingsWriteError and then the
  // flag stays as it was.
  void SetWatched(int index, bool watched);

  // --- tiny mode and the keys that depend on it

  // Into tiny mode or back: the window hidden, its frame and place changed by the caption's
  // height, the informer shown (tiny) or as General/Informer says, the grid and date
  // selector enabled outside tiny mode, the selection kept, the window shown again.
  void SetTiny(TSessionWindow& window, bool tiny);

  // The watch check box: disabled in tiny mode when General/OneChannelWhileRoll [false].
  bool WatchChannelEnabled(bool tiny) const;
  // Space in the channel selector toggles the check box unless the same holds.
  bool SpaceTogglesWatch(bool tiny) const { return WatchChannelEnabled(tiny); }

  // --- the grid, the informer and the tray menu

  // The grid's programme column: the designed width (the grid's less the time column and
  // 6), narrower where the room inside the grid beside its vertical scroll bar is less, so
  // that the time column never scrolls out of view.
  static int TitleColumnWidth(int gridWidth, int roomWidth);

  // The grid for a channel on a date; a damaged programme file goes to the error sink.
  TDayGrid DayGrid(int channel, const TDate& date) const;
  // The grid row to select among `rowCount` rows (the heading counted): the wanted one,
  // else the last, else row 1.
  static int RowToSelect(int wanted, int rowCount);

  std::string TrayLine(int channel) const;
  std::string InformerLine(int channel) const;

  // The channel whose line the informer starts next. byTimer: the timer's tick, not a
  // direct call after a change of channel in tiny mode. -1 when there is none.
  int InformerChannel(int selected, bool byTimer, bool tiny);

  // The items the tray menu gets after its designed ones at each pop-up.
  std::vector<TTrayItem> TrayItems() const;
  // The tray menu at its pop-up: the built items replaced by today's; those that do not fit
  // the screen's height go, in their order, into a last submenu "Ещё", and so on.
  void RebuildTrayMenu(TSessionWindow& window) const;
  // A tray menu item chosen: for a channel's line, today's grid of that channel in the
  // normal window, in front; the designed items and separators do nothing here.
  void ChooseTrayItem(TSessionWindow& window, int tag);

  int RotationIndex() const { return RotationIndex_; }
  void SetRotationIndex(int index) { RotationIndex_ = index; }
  // The next watched channel after RotationIndex, wrapping; -1 when none is watched.
  int NextWatchedChannel();

  // --- the settings dialog

  // The dialog's values from the file: General/DefaultChannel [0] (-1 when it names no
  // channel), StartMinimized [false], StartRolled [false], Informer [true],
  // OneChannelWhileRoll [true], "orvex.ctl" ["orvex.ctl"], ReminderLead [5].
  TSettingsForm ReadSettingsForm() const;
  // Stores the values in the dialog's order, the reminder lead last and only when it
  // differs from the stored one, as one write, and tells what the window applies. A refused
  // write throws TSettingsWriteError: no key is written, nothing applies.
  TSettingsApplied SaveSettingsForm(const TSettingsForm& form, bool tiny, bool pathEdited);

 private:
  TSettingsFile Settings_;
  TClock Clock_;
  TErrorSink Errors_;
  std::unique_ptr<TLocale> Locale_;
  TControl Control_;
  std::optional<TStore> Store_;
  std::optional<TControlLoadAhead> Ahead_;
  int RotationIndex_ = -1;
  bool TargetBesideControl_ = false;
};

}  // namespace orvex::viewer::core
