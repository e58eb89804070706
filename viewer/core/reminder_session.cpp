/*
 * Turns the reminders' file, the stored programmes and the window's selection into grid marks,
 * notifications and jumps in the main window. Reminders_ is the last good copy of the file: a
 * timer step or a read replaces it, and the marks are worked out from it. A toggle writes to the
 * file first and then goes through FileChanged, so the copy and the marks follow what was stored.
 * Search lines, now-and-next lines and notifications become a channel index, a date and a minute,
 * and ShowAt leads the window there.
 */
#include "viewer/core/reminder_session.h"

#include <algorithm>

#include "viewer/core/codepage.h"
#include "viewer/core/window_texts.h"

namespace orvex::viewer::core {

TReminderSession::TReminderSession(TViewerSession& session)
    : Session_(session), File_(RemindersPath(session.Settings())) {}

// A second store over the same folder, built at first use and again when the target folder
// changes. Rebuilding destroys the old one in place, so a pointer from an earlier call must not be
// kept across such a change.
const TStore* TReminderSession::Store() const {
  if (!Session_.Store()) return nullptr;
  if (!Quiet_ || QuietDir_ != Session_.TargetDir()) {
    QuietDir_ = Session_.TargetDir();
    Quiet_.emplace(QuietDir_, nullptr);
  }
  return &*Quiet_;
}

void TReminderSession::Report(const std::string& text) {
  // The timer runs every few seconds: one box per failure, not one per pass.
  if (text == LastError_ || !Reporting_) return;
  // Stored before the box opens, so a timer step that came while it is open would find the same
  // text already reported.
  LastError_ = text;
  Reporting_->ShowReminderError(WindowTexts().ReminderErrorCaption, text);
}

void TReminderSession::Tick(TReminderWindow& window) {
  Reporting_ = &window;
  if (!Store()) return;
  try {
    TReminderPass pass = CheckReminders(File_, *Store(), Session_.Channels(), Session_.Now(),
                                        StoredReminderLead(Session_.Settings()));
    // Reached only when the pass did not throw, so a failure that comes back later, even with the
    // same words, gets a box again.
    LastError_.clear();
    Reminders_ = std::move(pass.Reminders);
    for (const TNotification& notification : pass.Notifications) window.Notify(notification);
  } catch (const TReminderFileError& error) {
    Report(error.what());
  } catch (const TSettingsWriteError& error) {
    Report(error.what());
  }
  ShowMarks(window);
}

void TReminderSession::FileChanged(TReminderWindow& window) {
  Reporting_ = &window;
  try {
    Reminders_ = File_.Read();
    LastError_.clear();
  } catch (const TReminderFileError& error) {
    Report(error.what());
  }
  ShowMarks(window);
}

std::vector<TMark> TReminderSession::Marks(int channel, const TDate& date) const {
  if (!Store() || channel < 0 || channel >= Session_.ChannelCount()) return {};
  return DayMarks(*Store(), Reminders_, Session_.Channel(channel), date, Session_.Now());
}

void TReminderSession::ShowMarks(TReminderWindow& window) const {
  window.ShowMarks(Marks(window.SelectedChannel(), window.GridDate()));
}

std::optional<TPlacedProgram> TReminderSession::SelectedProgramme(
    const TReminderWindow& window) const {
  const int channel = window.SelectedChannel();
  if (!Store() || channel < 0 || channel >= Session_.ChannelCount()) return std::nullopt;
  const std::vector<TPlacedProgram> rows =
      DayProgrammes(*Store(), Session_.Channel(channel), window.GridDate(), Session_.Now());
  const int row = window.SelectedRow();
  // Grid rows count from 1 below the heading, so row 3 is rows[2]; row 0 and a row past the end
  // give no programme.
  if (row < 1 || row > static_cast<int>(rows.size())) return std::nullopt;
  return rows[row - 1];
}

TMark TReminderSession::SelectedMark(const TReminderWindow& window) const {
  const std::optional<TPlacedProgram> programme = SelectedProgramme(window);
  if (!programme) return {};
  return MarkOf(Reminders_, Session_.Channel(window.SelectedChannel()).Id, programme->Date,
                programme->Minute, programme->Title);
}

namespace {

// Errors go straight to the window, not through Report, so each refused try gets its box even when
// the words are the same. The result is then NotFound, as for a row without a programme.
template <class TToggle>
TMarkResult Toggle(TReminderWindow& window, const std::optional<TPlacedProgram>& programme,
                   const TToggle& toggle) {
  if (!programme) return TMarkResult::NotFound;
  try {
    return toggle(*programme);
  } catch (const TReminderFileError& error) {
    window.ShowReminderError(WindowTexts().ReminderErrorCaption, error.what());
  } catch (const TSettingsWriteError& error) {
    window.ShowReminderError(WindowTexts().ReminderErrorCaption, error.what());
  }
  return TMarkResult::NotFound;
}

}  // namespace

TMarkResult TReminderSession::ToggleReminder(TReminderWindow& window) {
  const int channel = window.SelectedChannel();
  const TMarkResult result =
      Toggle(window, SelectedProgramme(window), [&](const TPlacedProgram& programme) {
        // Store() is not null and the channel is in range, since the programme was found with
        // both. core:: is needed because the member function of the same name hides the free one.
        return core::ToggleReminder(File_, *Store(), Session_.Channel(channel), programme.Date,
                                    programme.Minute, Session_.Now());
      });
  FileChanged(window);
  return result;
}

TMarkResult TReminderSession::ToggleSeries(TReminderWindow& window) {
  const int channel = window.SelectedChannel();
  const TMarkResult result =
      Toggle(window, SelectedProgramme(window), [&](const TPlacedProgram& programme) {
        return core::ToggleSeries(File_, *Store(), Session_.Channel(channel), programme.Date,
                                  programme.Minute, Session_.Now());
      });
  FileChanged(window);
  return result;
}

std::string TReminderSession::MarkResultText(TMarkResult result) {
  switch (result) {
    case TMarkResult::Over:
      return WindowTexts().MarkOver;
    case TMarkResult::NotFound:
      return WindowTexts().MarkNotFound;
    default:
      return {};
  }
}

// Compares identifiers, not addresses, so the pointer need not lead into the session's own list.
// Null and an unknown channel both give -1, at which ShowAt does nothing.
int TReminderSession::ChannelIndex(const TChannel* channel) const {
  if (!channel) return -1;
  const std::vector<TChannel>& channels = Session_.Channels();
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (channels[i].Id == channel->Id) return static_cast<int>(i);
  }
  return -1;
}

int TReminderSession::RowOf(int channel, const TDate& shown, const TDate& date, int minute) const {
  if (!Store() || channel < 0 || channel >= Session_.ChannelCount()) return 0;
  const std::vector<TPlacedProgram> rows =
      DayProgrammes(*Store(), Session_.Channel(channel), shown, Session_.Now());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The date is compared too, since a grid can start with the evening before: Saturday's 23:30
    // may stand on top of Sunday's rows.
    if (rows[i].Date == date && rows[i].Minute == minute) return static_cast<int>(i) + 1;
  }
  return 0;
}

void TReminderSession::ShowAt(TReminderWindow& window, int channel, const TDate& date, int minute) {
  if (channel < 0) return;
  window.ShowDate(date);
  window.SelectChannel(channel);
  window.ChannelSelectorChange();
  // A negative minute asks for the day alone. The row comes after the date and channel because its
  // number counts in that day's grid.
  if (minute >= 0) {
    const int row = RowOf(channel, date, date, minute);
    if (row > 0) window.SelectRow(row);
  }
  Session_.SetTiny(window, false);
  window.RestoreWindow();
}

void TReminderSession::ChooseNotification(TReminderWindow& window,
                                          const TNotification& notification) {
  ShowAt(window, ChannelIndex(FindChannelById(Session_.Channels(), notification.ChannelId)),
         notification.Date, notification.Minute);
}

std::vector<TSearchRow> TReminderSession::Search(const std::string& text) const {
  // Blanks typed around the words find nothing more.
  const std::size_t first = text.find_first_not_of(" \t");
  if (!Store() || first == std::string::npos) return {};
  // For "  news " first is 2 and the last letter is at 5, so 5 - 2 + 1 = 4 characters are kept.
  // Blank text has already left, as substr from npos would throw.
  const std::string words = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  return SearchRows(*Store(), Session_.Channels(), SearchRange(Session_.Now().Date), words);
}

void TReminderSession::ChooseSearchRow(TReminderWindow& window, const TSearchRow& row) {
  ShowAt(window, ChannelIndex(row.Channel), row.Date, row.Minute);
}

std::vector<TNowNextRow> TReminderSession::NowNext() const {
  if (!Store()) return {};
  return NowAndNext(*Store(), Session_.Channels(), Session_.Now());
}

void TReminderSession::ChooseNowNextRow(TReminderWindow& window, const TNowNextRow& row) {
  ShowAt(window, ChannelIndex(row.Channel), Session_.Now().Date, -1);
}

}  // namespace orvex::viewer::core
