// What every face of the viewer does alike with reminders, the search window and the
// "now and next" window: the reminder timer's step, marking the grid's rows, and where
// choosing a notification or a line leads. The face implements TReminderWindow beside
// the session's steps and only shows what it is given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/core/now_next.h"
#include "viewer/core/reminder_schedule.h"
#include "viewer/core/reminders.h"
#include "viewer/core/viewer_session.h"

namespace orvex::viewer::core {

// The settings dialog's row below its designed client area: the reminder lead, in
// minutes (0 to kMaxReminderLead).
inline constexpr int kSettingsClientHeightWithLead = 240;
inline constexpr TPlace kReminderLeadLabelPlace{10, 214, 115, 13};
inline constexpr TPlace kReminderLeadPlace{130, 210, 51, 21};

// What only a window can do for the reminders, beside the session's steps.
class TReminderWindow : public TSessionWindow {
 public:
  // The date the grid shows now, and its selected row (0: the heading); the channel is
  // SelectedChannel.
  virtual TDate GridDate() const = 0;
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int row) = 0;
  // The marks of the grid's rows: marks[i] belongs to grid row i + 1.
  virtual void ShowMarks(const std::vector<TMark>& marks) = 0;
  // One notification of the desktop (a tray balloon where there is no service).
  virtual void Notify(const TNotification& notification) = 0;
  // A message box for a refused change of the reminders' file.
  virtual void ShowReminderError(const std::string& caption, const std::string& text) = 0;
};

class TReminderSession {
 public:
  // The reminders' file beside the session's settings file.
  explicit TReminderSession(TViewerSession& session);

  // The file the face watches for changes by other programs (orvexq).
  const std::string& Path() const { return File_.Path(); }
  // What the file held at the last read or change.
  const TReminders& Reminders() const { return Reminders_; }

  // The timer's step, every kReminderCheckMs and once right after start-up (so that a
  // reminder missed while the viewer was not running is shown if its programme is still
  // on): the due notifications, each once, then the grid's marks redrawn. An unreadable
  // or unwritable file is reported once, until it reads again.
  void Tick(TReminderWindow& window);
  // The file changed: read again and the marks redrawn.
  void FileChanged(TReminderWindow& window);

  // The marks of the rows of a channel's day grid, as DayGrid fills it.
  std::vector<TMark> Marks(int channel, const TDate& date) const;
  // The mark of the window's selected row.
  TMark SelectedMark(const TReminderWindow& window) const;

  // Insert, or the context menu's first item: the selected row's reminder set or taken
  // away; the context menu's second item: the rule for its title on its channel. The
  // marks are redrawn; a programme already over, or a row without one, gives its hint.
  TMarkResult ToggleReminder(TReminderWindow& window);
  TMarkResult ToggleSeries(TReminderWindow& window);
  // The words for a refused mark; empty for Marked and Unmarked.
  static std::string MarkResultText(TMarkResult result);

  // Choosing a notification: the main window in front at that channel and day, with the
  // programme's row selected when the grid has it.
  void ChooseNotification(TReminderWindow& window, const TNotification& notification);

  // The search window's lines for the text typed (1251); none for blank text.
  std::vector<TSearchRow> Search(const std::string& text) const;
  // A line chosen: that day and channel in the main window, in front, the line's
  // programme selected.
  void ChooseSearchRow(TReminderWindow& window, const TSearchRow& row);

  // The "now and next" window's lines, each minute (kNowNextRefreshMs).
  std::vector<TNowNextRow> NowNext() const;
  // A line chosen: today's grid of that channel in the main window, in front.
  void ChooseNowNextRow(TReminderWindow& window, const TNowNextRow& row);

  // The grid row of a programme on a channel's day grid, 0 when it has none.
  int RowOf(int channel, const TDate& shown, const TDate& date, int minute) const;

 private:
  void ShowMarks(TReminderWindow& window) const;
  // The programme of the selected row; none for the heading or an empty grid.
  std::optional<TPlacedProgram> SelectedProgramme(const TReminderWindow& window) const;
  int ChannelIndex(const TChannel* channel) const;
  void ShowAt(TReminderWindow& window, int channel, const TDate& date, int minute);
  void Report(const std::string& text);
  // The store as the reminders read it: without the error boxes, which the grid shows
  // when it reads the same files and which a timer would repeat every pass; null before
  // the control file is read.
  const TStore* Store() const;

  TViewerSession& Session_;
  TReminderFile File_;
  TReminders Reminders_;
  mutable std::optional<TStore> Quiet_;
  mutable std::string QuietDir_;
  TReminderWindow* Reporting_ = nullptr;
  std::string LastError_;
};

}  // namespace orvex::viewer::core
