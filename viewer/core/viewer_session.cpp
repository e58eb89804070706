/*
 * Carries out the viewer's actions on the settings file, the loaded channels and the programme
 * store, and drives the window through TSessionWindow. ReadControlFile has to succeed before the
 * grid, the lines or the tray items are asked for, because these use the store without testing for
 * it. The informer and the search for the next watched channel share one rotation index, which
 * StartWindow resets.
 */
#include "viewer/core/viewer_session.h"

#include <algorithm>

#include "common/path.h"
#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

// A null locale is replaced here, so DayGrid can use Locale_ without a test.
TViewerSession::TViewerSession(std::string iniPath, TClock clock, TErrorSink errors,
                               std::unique_ptr<TLocale> locale)
    : Settings_(iniPath),
      Clock_(std::move(clock)),
      Errors_(std::move(errors)),
      Locale_(locale ? std::move(locale) : std::make_unique<TRussianLocale>()) {}

bool TViewerSession::ReadControlFile(std::string& error) {
  // The old channels and store go first, so a failed reload leaves nothing of the earlier load in
  // use.
  Control_ = {};
  Store_.reset();
  std::optional<TControlError> failure;
  std::optional<TControlLoadAhead> ahead = std::move(Ahead_);
  // Moving from an optional leaves it engaged, so it is reset by hand; otherwise the next call
  // would take a load already used up.
  Ahead_.reset();
  // A load made ahead that is not accepted falls through to an ordinary read, which sets the
  // failure anew.
  if (!ahead || !TakeControlLoad(std::move(*ahead), Settings_, Control_, failure))
    failure = core::ReadControlFile(Settings_, Control_);
  if (failure) {
    // A read that failed part way may have filled in some channels; they are dropped again.
    Control_ = {};
    error = failure->Text();
    return false;
  }
  // This has to come before the store is built, as the store is given the resulting folder.
  if (TargetBesideControl_) {
    Control_.TargetDir = BesideFile(Control_.TargetDir, ControlFilePath(Settings_));
  }
  // The callback holds this, so the session must stay at its address while the store lives. An
  // empty error sink is allowed: reports are then dropped.
  Store_.emplace(Control_.TargetDir, [this](const std::string& caption, const std::string& text) {
    if (Errors_) Errors_(caption, text);
  });
  return true;
}

void TViewerSession::StartWindow(TSessionWindow& window) {
  TSettingsAction action(Settings_);
  window.ShowChannels(Channels());
  window.SelectChannel(StartChannel());
  window.SetColumnWidths();
  window.ShowDate(Now().Date);
  // Called by hand after channel and date are set, since ShowDate raises no change event; the grid
  // is filled for the final pair.
  window.ChannelSelectorChange();
  RotationIndex_ = -1;
  window.StartInformer();
  // The stored place is that of the normal window, so the move comes before SetTiny, which works
  // out the tiny place from where the window stands.
  window.MoveTo(StoredLeft(window.Left()), StoredTop(window.Top()));
  window.ShowInformer(InformerShown());
  if (StartRolled()) SetTiny(window, true);
  // Only reads so far; a write a window's handler made on the way is kept too.
  action.Commit();
}

void TViewerSession::StartupTick(TSessionWindow& window) {
  if (StartMinimized()) window.MinimizeToTray();
}

void TViewerSession::SetTiny(TSessionWindow& window, bool tiny) {
  // Setting the mode already in force must do nothing, or the caption's height would be added or
  // taken off a second time.
  if (tiny == window.IsTiny()) return;
  // Place, offset and selection are read before the window is hidden and its frame changed, as
  // those steps may alter them.
  const int offset = window.CurrentCaptionOffset();
  const int left = window.Left();
  const int top = window.Top();
  const int channel = window.SelectedChannel();
  window.HideWindow();
  // With a caption of 19, a normal top of 100 becomes 119 in tiny mode and goes back to 100.
  window.SetFrame(tiny, left, tiny ? top + offset : top - offset);
  window.ShowInformer(tiny || InformerShown());
  window.EnableControls(!tiny, WatchChannelEnabled(tiny));
  window.SelectChannel(channel);
  window.ShowWindow();
}

void TViewerSession::RebuildTrayMenu(TSessionWindow& window) const {
  window.ClearTrayItems();
  const std::vector<TTrayItem> items = TrayItems();
  std::size_t next = 0;
  // Each turn fills one menu level. With 10 items and room for 4, the levels take 3, 3 and 4:
  // while more items remain, one place is kept for the submenu. Room below 2 would leave no place
  // for an item and the loop would never end.
  for (int depth = 0; next < items.size(); ++depth) {
    // Two rows at the least: a line and the way on.
    const std::size_t room = static_cast<std::size_t>(std::max(2, window.TrayMenuRoom(depth)));
    const std::size_t end = items.size() - next <= room ? items.size() : next + room - 1;
    const std::size_t first = next;
    for (; next < end; ++next) {
      // A divider next to "Ещё" or first in a submenu divides nothing.
      const bool edge = (depth > 0 && next == first) || (next + 1 == end && end < items.size());
      // The skipped separator still counts as handled, because the loop moves on to the next item.
      if (items[next].Separator && edge) continue;
      window.AddTrayItem(items[next], depth);
    }
  }
}

void TViewerSession::ChooseTrayItem(TSessionWindow& window, int tag) {
  if (tag == kTrayTagDesigned || tag == kTrayTagSeparator) return;
  // Date and channel are set before the change handler runs, so the grid is filled for today and
  // the chosen channel.
  window.ShowDate(Now().Date);
  // Tags of channel lines are the list index plus one, as TrayItems builds them.
  window.SelectChannel(tag - 1);
  window.ChannelSelectorChange();
  SetTiny(window, false);
  window.RestoreWindow();
}

int TViewerSession::StartChannel() const {
  const int wanted = StoredDefaultChannel(Settings_);
  // Covers a negative stored index as well as one past the end.
  return wanted >= 0 && wanted < ChannelCount() ? wanted : 0;
}

int TViewerSession::StoredTop(int current) const {
  // The core:: prefix is needed: the bare name would find this member, not the free function.
  return core::StoredTop(Settings_, current);
}

int TViewerSession::StoredLeft(int current) const {
  return core::StoredLeft(Settings_, current);
}

bool TViewerSession::StartRolled() const {
  return StoredStartRolled(Settings_);
}

bool TViewerSession::StartMinimized() const {
  return StoredStartMinimized(Settings_);
}

bool TViewerSession::InformerShown() const {
  return StoredInformer(Settings_);
}

void TViewerSession::StorePosition(int top, int left) {
  // Both keys go out in one write at the commit, so the file never holds a new top with an old
  // left.
  TSettingsAction action(Settings_);
  Settings_.WriteInteger(kGeneral, kTopKey, top);
  Settings_.WriteInteger(kGeneral, kLeftKey, left);
  action.Commit();
}

void TViewerSession::StoreWindowPosition(TSessionWindow& window) {
  // Undoes the shift SetTiny made: a tiny top of 119 with a caption of 19 is stored as 100.
  const int top = window.IsTiny() ? window.Top() - window.CurrentCaptionOffset() : window.Top();
  StorePosition(top, window.Left());
}

void TViewerSession::SetWatched(int index, bool watched) {
  // An index outside the list throws std::out_of_range from at().
  core::SetWatched(Control_.ChannelList.at(index), watched, Settings_);
}

bool TViewerSession::WatchChannelEnabled(bool tiny) const {
  // Only tiny mode reads the key.
  return !(tiny && OneChannelWhileRollForWatchBox(Settings_));
}

TDayGrid TViewerSession::DayGrid(int channel, const TDate& date) const {
  return ShowDay(*Store_, Channel(channel), date, Now(), *Locale_);
}

int TViewerSession::TitleColumnWidth(int gridWidth, int roomWidth) {
  // For a grid 571 wide with room for 550 this is the smaller of 525 and 510, so 510. The outer
  // max keeps a very narrow grid from giving a negative width.
  return std::max(0, std::min(gridWidth - kTimeColumnWidth - 6, roomWidth - kTimeColumnWidth));
}

int TViewerSession::RowToSelect(int wanted, int rowCount) {
  // Row 0 is the heading and is never chosen. With 5 rows a wanted 3 stays, while 0 or 7 gives 4;
  // the heading alone gives 1.
  if (wanted >= 1 && wanted < rowCount) return wanted;
  return rowCount - 1 >= 1 ? rowCount - 1 : 1;
}

std::string TViewerSession::TrayLine(int channel) const {
  return core::TrayLine(*Store_, Channel(channel), Now());
}

std::string TViewerSession::InformerLine(int channel) const {
  return core::InformerLine(*Store_, Channel(channel), Now());
}

int TViewerSession::InformerChannel(int selected, bool byTimer, bool tiny) {
  // Outside tiny mode the setting is not read and the informer is not held to one channel.
  const bool hold = tiny && OneChannelWhileRollForInformer(Settings_);
  return core::InformerChannel(Control_.ChannelList, RotationIndex_, selected, byTimer, hold);
}

std::vector<TTrayItem> TViewerSession::TrayItems() const {
  return core::TrayItems(*Store_, Channels(), Now());
}

int TViewerSession::NextWatchedChannel() {
  return core::NextWatchedChannel(Control_.ChannelList, RotationIndex_);
}

TSettingsForm TViewerSession::ReadSettingsForm() const {
  // Groups the reads into one action; nothing is written, so there is no commit.
  const TSettingsAction action(Settings_);
  TSettingsForm form;
  const int index = StoredDefaultChannel(Settings_);
  // An index that fits no channel becomes -1, no selection, where StartChannel would take the
  // first channel.
  form.DefaultChannel = index >= 0 && index < ChannelCount() ? index : -1;
  form.StartMinimized = StoredStartMinimized(Settings_);
  form.StartRolled = StoredStartRolled(Settings_);
  form.Informer = StoredInformer(Settings_);
  form.OneChannelWhileRoll = OneChannelWhileRollForInformer(Settings_);
  form.ControlFile = ControlFilePath(Settings_);
  form.ReminderLead = StoredReminderLead(Settings_);
  return form;
}

TSettingsApplied TViewerSession::SaveSettingsForm(const TSettingsForm& form, bool tiny,
                                                  bool pathEdited) {
  TSettingsAction action(Settings_);
  Settings_.WriteInteger(kGeneral, kDefaultChannelKey, form.DefaultChannel);
  Settings_.WriteBool(kGeneral, kStartMinimizedKey, form.StartMinimized);
  Settings_.WriteBool(kGeneral, kStartRolledKey, form.StartRolled);
  Settings_.WriteBool(kGeneral, kInformerKey, form.Informer);
  Settings_.WriteBool(kGeneral, kOneChannelWhileRollKey, form.OneChannelWhileRoll);
  Settings_.WriteString(kGeneral, kControlFileKey, form.ControlFile);
  // Only a changed lead is written: OK alone adds no key to a file that has none.
  if (form.ReminderLead != StoredReminderLead(Settings_)) {
    // The lead is clamped only on writing, so -3 is stored as 0; the comparison above uses the
    // value as entered.
    Settings_.WriteInteger(kGeneral, kReminderLeadKey,
                           std::clamp(form.ReminderLead, 0, kMaxReminderLead));
  }
  // The commit comes before the result is filled in, so a write that throws gives the window
  // nothing to apply.
  action.Commit();
  TSettingsApplied applied;
  // Only the field for the current mode is set; the other stays empty and tells the window to
  // leave that control alone. In tiny mode the informer is shown whatever the setting.
  if (tiny) {
    applied.WatchChannelEnabled = !form.OneChannelWhileRoll;
  } else {
    applied.InformerVisible = form.Informer;
  }
  // Follows the caller's flag alone; the stored and entered paths are not compared.
  applied.RestartMessage = pathEdited;
  return applied;
}

}  // namespace orvex::viewer::core
