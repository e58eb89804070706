/*
 * Runs the reminder session against real files in a scratch folder: a control file, a store with
 * two channels and a reminders' file. A test moves time by assigning Now_, sets the selection in
 * the fields of Window_, calls a step of the session and then reads what the window recorded: the
 * marks last shown, the notifications, the error boxes and the order of its calls. A second
 * TReminderFile on the same path plays another program that changes or reads the reminders.
 */
#include "viewer/core/reminder_session.h"

#include <gtest/gtest.h>

#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;

const TDate kSunday{2023, 7, 2};
const TDate kMonday{2023, 7, 3};

// A day as posted: every half hour from 06:00, a series among them, one after midnight.
std::vector<std::string> Day() {
  std::vector<std::string> entries;
  for (int minute = 6 * 60; minute < 24 * 60; minute += 30) {
    // The minute of the day in the title tells the programmes apart: 20:30 is 20 * 60 + 30, so its
    // title ends in 1230.
    std::string title = "Передача " + std::to_string(minute);
    if (minute == 13 * 60 || minute == 21 * 60) title = "Новости";
    if (minute == 20 * 60) title = "Том & Джерри <мульт>";
    entries.push_back(MinuteText(minute) + " " + title);
  }
  // Listed under this day but past midnight, so the next day's grid starts with it.
  entries.push_back("00:40 Ночной эфир");
  return entries;
}

// A window without a screen. Its answers come from fields a test can set, and the calls the tests
// follow are written to Steps in order, so that a whole jump can be compared at once.
class TWindow final : public TReminderWindow {
 public:
  std::vector<std::string> Steps;
  std::vector<TMark> Marks;
  std::vector<std::string> Notified;
  std::vector<std::string> Errors;
  int Selected = 0;
  TDate Shown = kSunday;
  int Row = 1;
  bool Tiny = false;

  TDate GridDate() const override { return Shown; }
  int SelectedRow() const override { return Row; }
  void SelectRow(int row) override {
    Row = row;
    Steps.push_back("row " + std::to_string(row));
  }
  void ShowMarks(const std::vector<TMark>& marks) override { Marks = marks; }
  void Notify(const TNotification& n) override {
    Notified.push_back(U(n.Caption()) + " | " + U(n.Title));
  }
  void ShowReminderError(const std::string& caption, const std::string& text) override {
    Errors.push_back(U(caption) + ": " + text);
  }

  void ShowChannels(const std::vector<TChannel>&) override {}
  int SelectedChannel() const override { return Selected; }
  void SelectChannel(int index) override {
    Selected = index;
    Steps.push_back("select " + std::to_string(index));
  }
  void SetColumnWidths() override {}
  void ShowDate(const TDate& date) override {
    Shown = date;
    Steps.push_back("date " + std::to_string(date.Day));
  }
  void ChannelSelectorChange() override { Steps.push_back("channel change"); }
  void StartInformer() override {}
  int Left() const override { return 0; }
  int Top() const override { return 0; }
  void MoveTo(int, int) override {}
  void ShowInformer(bool) override {}
  bool IsTiny() const override { return Tiny; }
  int CurrentCaptionOffset() override { return 24; }
  void HideWindow() override {}
  void SetFrame(bool tiny, int, int) override {
    Tiny = tiny;
    Steps.push_back(tiny ? "tiny" : "normal");
  }
  void EnableControls(bool, bool) override {}
  void ShowWindow() override {}
  void RestoreWindow() override { Steps.push_back("restore"); }
  void MinimizeToTray() override {}
  void ClearTrayItems() override {}
  int TrayMenuRoom(int) const override { return 10; }
  void AddTrayItem(const TTrayItem&, int) override {}
};

class ReminderSessionTest : public ::testing::Test {
 protected:
  // The order matters: the control file's path must be in the settings before ReadControlFile, and
  // the topics need the store that reading it gives.
  ReminderSessionTest() : Dir_("reminder_session") {
    std::string text = Cp866("TARGET \"" + Dir_ / "store" + "\"") + "\r\n";
    text += Cp866("CHANNEL + \"первый\" \"ОРТ\" \"Первый канал\" +") + "\r\n";
    text += Cp866("CHANNEL + \"ntv\" \"НТВ\" \"НТВ\" +") + "\r\n";
    testutil::WriteFile(Dir_ / "orvex.ctl", text);
    // The clock reads Now_ at each call, so assigning Now_ later moves the session's time.
    Session_ = std::make_unique<TViewerSession>(
        Dir_ / "orvexv.ini", [this] { return Now_; }, nullptr);
    Session_->Settings().WriteString(kGeneral, kControlFileKey, Dir_ / "orvex.ctl");
    std::string error;
    EXPECT_TRUE(Session_->ReadControlFile(error)) << U(error);
    Topic(0, kSunday, Day());
    Topic(0, kMonday, Day());
    Topic(1, kSunday, {"20:55 Сегодня", "21:30 Кино"});
    Reminders_ = std::make_unique<TReminderSession>(*Session_);
  }

  void Topic(int channel, const TDate& date, const std::vector<std::string>& entries) {
    test_support::WriteTopicFile(
        Session_->Store()->ProgrammeFileName(Session_->Channel(channel), date), date,
        test_support::TopicText("Программа", entries));
  }

  // Grid row of a time on Sunday, whose first row is 06:00; Monday's grid has Sunday's
  // 00:40 first.
  static int Row(int hour, int minute) { return (hour * 60 + minute - 6 * 60) / 30 + 1; }
  // Row(21, 0) is (1260 - 360) / 30 + 1 = 31, so Monday's 21:00 is row 32.
  static int MondayRow(int hour, int minute) { return Row(hour, minute) + 1; }

  std::string MarkAt(int row) const {
    // A row outside the marks gets words of its own, so that it cannot pass for an unmarked one.
    if (row < 1 || row > static_cast<int>(Window_.Marks.size())) return "no row";
    const TMark mark = Window_.Marks[row - 1];
    return mark.Kind == TMarkKind::None     ? "none"
           : mark.Kind == TMarkKind::Series ? "series"
                                            : "reminder";
  }

  testutil::ScratchDir Dir_;
  TNow Now_{kSunday, 12, 0};
  // Declared before Reminders_, which refers to it, so it is destroyed after it.
  std::unique_ptr<TViewerSession> Session_;
  std::unique_ptr<TReminderSession> Reminders_;
  TWindow Window_;
};

TEST_F(ReminderSessionTest, InsertMarksAndUnmarksTheSelectedRowAndRefusesOneOver) {
  Window_.Row = Row(20, 0);
  EXPECT_EQ(Reminders_->ToggleReminder(Window_), TMarkResult::Marked);
  EXPECT_EQ(MarkAt(Row(20, 0)), "reminder");
  EXPECT_EQ(MarkAt(Row(20, 30)), "none");
  // The file holds it, so orvexq sees it.
  EXPECT_EQ(TReminderFile(Dir_ / "reminders.ini").Read().Reminders.size(), 1u);
  EXPECT_EQ(Reminders_->ToggleReminder(Window_), TMarkResult::Unmarked);
  EXPECT_EQ(MarkAt(Row(20, 0)), "none");

  Window_.Row = Row(11, 0);  // ended at 11:30
  EXPECT_EQ(Reminders_->ToggleReminder(Window_), TMarkResult::Over);
  EXPECT_EQ(U(TReminderSession::MarkResultText(TMarkResult::Over)),
            "Эта передача уже закончилась.");
  Window_.Row = 0;  // the heading
  EXPECT_EQ(Reminders_->ToggleReminder(Window_), TMarkResult::NotFound);
  EXPECT_TRUE(TReminderFile(Dir_ / "reminders.ini").Read().Reminders.empty());
  EXPECT_TRUE(Window_.Errors.empty());
}

// The rule is set from Sunday's 13:00, which at 12:00 is still to come, and taken away from
// Monday's 21:00: it belongs to a title on a channel, not to a day.
TEST_F(ReminderSessionTest, ASeriesMarksEveryMatchOfItsChannelAndIsTakenAwayFromAnyOfThem) {
  Window_.Row = Row(13, 0);
  EXPECT_EQ(Reminders_->ToggleSeries(Window_), TMarkResult::Marked);
  EXPECT_EQ(MarkAt(Row(13, 0)), "series");
  EXPECT_EQ(MarkAt(Row(21, 0)), "series");
  EXPECT_EQ(MarkAt(Row(20, 0)), "none");
  // The other channel has no such rule.
  Window_.Selected = 1;
  // The selection changed without a step of the session, so the marks are redrawn by hand. This
  // channel has two entries on Sunday, hence two marks.
  Reminders_->FileChanged(Window_);
  EXPECT_EQ(Window_.Marks.size(), 2u);
  EXPECT_EQ(MarkAt(1), "none");
  // Monday's matches too; the rule goes from any of them.
  Window_.Selected = 0;
  Window_.Shown = kMonday;
  Window_.Row = MondayRow(21, 0);
  Reminders_->FileChanged(Window_);
  EXPECT_EQ(MarkAt(MondayRow(13, 0)), "series");
  EXPECT_EQ(Reminders_->ToggleSeries(Window_), TMarkResult::Unmarked);
  EXPECT_EQ(MarkAt(MondayRow(13, 0)), "none");
}

TEST_F(ReminderSessionTest, TheTimerNotifiesOncePerProgrammeAtTheLeadAndRereadsTheFile) {
  // The lead is read at each timer step, so 10 minutes apply without a new session: 21:30 is due
  // at 21:20 and still silent at 21:19.
  Session_->Settings().WriteInteger(kGeneral, kReminderLeadKey, 10);
  TReminderFile file(Dir_ / "reminders.ini");
  file.AddReminder("ntv", kSunday, 21 * 60 + 30);
  // Another program's change shows at the next step.
  Reminders_->Tick(Window_);
  Window_.Selected = 1;
  Reminders_->FileChanged(Window_);
  EXPECT_EQ(MarkAt(2), "reminder");
  EXPECT_TRUE(Window_.Notified.empty());
  Now_ = TNow{kSunday, 21, 19};
  Reminders_->Tick(Window_);
  EXPECT_TRUE(Window_.Notified.empty());
  Now_ = TNow{kSunday, 21, 20};
  Reminders_->Tick(Window_);
  // The second step in the same minute must stay silent, since the first stored the reminder as
  // notified.
  Reminders_->Tick(Window_);
  EXPECT_EQ(Window_.Notified, (std::vector<std::string>{"НТВ, 21:30 | Кино"}));
}

TEST_F(ReminderSessionTest, AtStartAMissedReminderIsShownWhileOnAndDroppedWhenOver) {
  TReminderFile file(Dir_ / "reminders.ini");
  file.AddReminder(W("первый"), kSunday, 20 * 60);       // over at 20:30
  file.AddReminder(W("первый"), kSunday, 20 * 60 + 30);  // on until 21:00
  // At 20:45 the 20:00 programme has been over for 15 minutes, while the one from 20:30 runs until
  // 21:00.
  Now_ = TNow{kSunday, 20, 45};
  Reminders_->Tick(Window_);
  EXPECT_EQ(Window_.Notified, (std::vector<std::string>{"Первый канал, 20:30 | Передача 1230"}));
  EXPECT_EQ(file.Read().Reminders.size(), 1u);
  // One notification per programme also after a restart.
  TReminderSession again(*Session_);
  // The new session starts with no memory of its own; the notified state it finds in the file
  // keeps it silent.
  again.Tick(Window_);
  EXPECT_EQ(Window_.Notified.size(), 1u);
}

TEST_F(ReminderSessionTest, AnUnwritableFileIsReportedOnceUntilItWorksAgain) {
  testutil::WriteFile(Dir_ / "reminders.ini.lock", "");
  std::filesystem::create_directory(Dir_ / "reminders.ini");  // a folder: neither read nor written
  Reminders_->Tick(Window_);
  // Fails with the same words as the step before, so no second box is shown.
  Reminders_->Tick(Window_);
  ASSERT_EQ(Window_.Errors.size(), 1u);
  EXPECT_TRUE(Window_.Errors[0].starts_with("Напоминания: ")) << Window_.Errors[0];
  std::filesystem::remove(Dir_ / "reminders.ini");
  Reminders_->Tick(Window_);
  Reminders_->Tick(Window_);
  EXPECT_EQ(Window_.Errors.size(), 1u);
}

TEST_F(ReminderSessionTest, ChoosingANotificationShowsItsDayAndChannelInTheNormalWindow) {
  Window_.Tiny = true;
  TNotification notification;
  notification.ChannelId = W("первый");
  notification.Date = kMonday;
  notification.Minute = 21 * 60;
  Reminders_->ChooseNotification(Window_, notification);
  // "normal" and the second "select 0" come from leaving the tiny window, after the row is chosen;
  // the row is 32, one lower than on Sunday.
  EXPECT_EQ(Window_.Steps, (std::vector<std::string>{"date 3", "select 0", "channel change",
                                                     "row " + std::to_string(MondayRow(21, 0)),
                                                     "normal", "select 0", "restore"}));
  // A channel no longer in the list leads nowhere.
  Window_.Steps.clear();
  notification.ChannelId = "gone";
  Reminders_->ChooseNotification(Window_, notification);
  EXPECT_TRUE(Window_.Steps.empty());
}

TEST_F(ReminderSessionTest, SearchAndNowNextLinesLeadToTheirDayAndChannel) {
  const std::vector<TSearchRow> rows = Reminders_->Search(W("  НОВОСТИ "));
  // 13:00 and 21:00 on each of the two days, found despite the capitals and the blanks; rows[2] is
  // therefore Monday's 13:00, grid row 16.
  ASSERT_EQ(rows.size(), 4u);  // Sunday's and Monday's, in time order
  EXPECT_EQ(rows[2].DateText, "2023-07-03");
  EXPECT_TRUE(Reminders_->Search("   ").empty());
  Reminders_->ChooseSearchRow(Window_, rows[2]);
  EXPECT_EQ(Window_.Steps,
            (std::vector<std::string>{"date 3", "select 0", "channel change",
                                      "row " + std::to_string(MondayRow(13, 0)), "restore"}));
  Now_ = TNow{kSunday, 21, 0};
  const std::vector<TNowNextRow> now = Reminders_->NowNext();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(U(now[1].NowTitle), "Сегодня");
  EXPECT_EQ(U(now[1].NextTitle), "Кино");
  Window_.Steps.clear();
  // Monday is shown first, so that "date 2" proves the return to today; no row step follows,
  // because this jump passes no minute.
  Window_.Shown = kMonday;
  Reminders_->ChooseNowNextRow(Window_, now[1]);
  EXPECT_EQ(Window_.Steps,
            (std::vector<std::string>{"date 2", "select 1", "channel change", "restore"}));
}

TEST_F(ReminderSessionTest, TheSettingsFormReadsTheLeadAndWritesItOnlyWhenChanged) {
  TSettingsForm form = Session_->ReadSettingsForm();
  EXPECT_EQ(form.ReminderLead, 5);
  // Saving the form untouched must not write the lead, which stays the default 5 rather than a
  // stored value.
  Session_->SaveSettingsForm(form, false, false);
  EXPECT_EQ(Session_->Settings().ReadString(kGeneral, kReminderLeadKey, "absent"), "absent");
  // Zero is a lead of its own, a notification at the start, and must not be read back as unset.
  form.ReminderLead = 0;
  Session_->SaveSettingsForm(form, false, false);
  EXPECT_EQ(Session_->ReadSettingsForm().ReminderLead, 0);
  EXPECT_EQ(StoredReminderLead(Session_->Settings()), 0);
}

}  // namespace
}  // namespace orvex::viewer::core
