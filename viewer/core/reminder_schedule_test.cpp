#include "viewer/core/reminder_schedule.h"

#include <gtest/gtest.h>

#include "common/testing/testutil.h"
#include "viewer/core/codepage.h"
#include "viewer/core/core_test_support.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ScratchDir;

TNow At(const TDate& date, int hour, int minute) {
  return TNow{date, hour, minute};
}

constexpr TDate kSaturday{2024, 3, 30};
constexpr TDate kSunday{2024, 3, 31};

// A day as the robot posts it: every half hour from 06:00 to 23:30, a few named
// programmes among them, and one after midnight.
std::vector<std::string> Day(const std::string& lateNight) {
  std::vector<std::string> entries;
  for (int minute = 6 * 60; minute < 24 * 60; minute += 30) {
    std::string title = "Передача " + std::to_string(minute / 60);
    if (minute == 12 * 60) title = "Том & Джерри <мульт>";
    if (minute == 18 * 60 || minute == 21 * 60) title = "Новости";
    if (minute == 20 * 60) title = "Время";
    if (minute == 23 * 60 + 30) title = "Кино\x01 на ночь";
    entries.push_back(MinuteText(minute) + " " + title);
  }
  entries.push_back("00:40 " + lateNight);
  return entries;
}

class ReminderScheduleTest : public ::testing::Test {
 protected:
  ReminderScheduleTest()
      : Dir_("reminder_schedule"),
        Store_(Dir_.Str() + NativePathStyle().Separator, nullptr),
        File_(Dir_ / "reminders.ini") {
    Channels_.emplace_back(W("первый"), W("Первый канал"), true);
    Channels_.emplace_back("ntv", W("НТВ"), true);
    Topic(kSaturday, Day("Ночной эфир"));
    Topic(kSunday, {"06:00 Новости", "07:00 Утро воскресенья", "23:00 Поздно"});
  }

  const TChannel& First() const { return Channels_[0]; }

  void Topic(const TDate& date, const std::vector<std::string>& entries, int channel = 0) {
    test_support::WriteTopicFile(Store_.ProgrammeFileName(Channels_[channel], date), date,
                                 test_support::TopicText("Программа", entries));
  }

  int Remind(const TDate& date, int hour, int minute, int channel = 0) {
    return File_.AddReminder(Channels_[channel].Id, date, hour * 60 + minute);
  }

  // The notifications of one pass, as "id caption | title".
  std::vector<std::string> Check(const TNow& now, int lead = 5) {
    std::vector<std::string> shown;
    for (const TNotification& n :
         CheckReminders(File_, Store_, Channels_, now, lead).Notifications) {
      shown.push_back(std::to_string(n.Id) + " " + U(n.Caption()) + " | " + U(n.Title));
    }
    return shown;
  }

  std::vector<std::string> Stored() const {
    std::vector<std::string> stored;
    for (const TReminder& r : File_.Read().Reminders) {
      stored.push_back(std::to_string(r.Id) + " " + std::to_string(r.Date.Day) + " " +
                       MinuteText(r.Minute) + (r.Notified ? " notified" : "") +
                       (r.Rule ? " of " + std::to_string(r.Rule) : ""));
    }
    return stored;
  }

  using Shown = std::vector<std::string>;

  ScratchDir Dir_;
  TStore Store_;
  std::vector<TChannel> Channels_;
  TReminderFile File_;
};

TEST_F(ReminderScheduleTest, OneNotificationAtTheLeadTime) {
  struct TCase {
    int Lead;
    int QuietMinute;  // the last minute before it is due, in the 20 o'clock hour
  };
  for (const TCase c : {TCase{5, 54}, TCase{0, 59}, TCase{30, 29}}) {
    SCOPED_TRACE(c.Lead);
    std::filesystem::remove(File_.Path());
    const int id = Remind(kSaturday, 21, 0);
    EXPECT_EQ(Check(At(kSaturday, 20, c.QuietMinute), c.Lead), Shown{});
    EXPECT_EQ(Check(At(kSaturday, 20, c.QuietMinute + 1), c.Lead),
              Shown{std::to_string(id) + " Первый канал, 21:00 | Новости"});
    EXPECT_EQ(Check(At(kSaturday, 21, 0), c.Lead), Shown{});
    // The notified state is in the file: a viewer started again says nothing more.
    TReminderFile again(File_.Path());
    EXPECT_TRUE(CheckReminders(again, Store_, Channels_, At(kSaturday, 21, 10), c.Lead)
                    .Notifications.empty());
    EXPECT_EQ(Stored(), Shown{std::to_string(id) + " 30 21:00 notified"});
  }
}

// A pass gives the file as it is after it, changes of another program included.
TEST_F(ReminderScheduleTest, APassGivesTheFileAsItIs) {
  TReminderFile orvexq(File_.Path());
  const int id = orvexq.AddReminder(Channels_[0].Id, kSaturday, 20 * 60);
  const TReminderPass pass = CheckReminders(File_, Store_, Channels_, At(kSaturday, 10, 0), 5);
  EXPECT_TRUE(pass.Notifications.empty());
  ASSERT_EQ(pass.Reminders.Reminders.size(), 1u);
  EXPECT_EQ(pass.Reminders.Reminders[0].Id, id);
}

TEST_F(ReminderScheduleTest, NotificationWords) {
  Remind(kSaturday, 12, 0);
  const std::vector<TNotification> shown =
      CheckReminders(File_, Store_, Channels_, At(kSaturday, 11, 55), 5).Notifications;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(U(shown[0].Caption()), "Первый канал, 12:00");
  EXPECT_EQ(U(shown[0].Text()), "12:00 Первый канал: Том & Джерри <мульт>");
  EXPECT_EQ(shown[0].ChannelId, W("первый"));
  EXPECT_EQ(shown[0].Date, kSaturday);
}

// A viewer that was not running when a reminder came due: still on, it is shown at
// start; over, it is dropped without a word.
TEST_F(ReminderScheduleTest, MissedWhileNotRunning) {
  Remind(kSaturday, 12, 0);
  const int evening = Remind(kSaturday, 18, 0);
  const int late = Remind(kSaturday, 23, 30);
  EXPECT_EQ(Check(At(kSaturday, 18, 29)),
            Shown{std::to_string(evening) + " Первый канал, 18:00 | Новости"});
  EXPECT_EQ(Stored(), (Shown{std::to_string(evening) + " 30 18:00 notified",
                             std::to_string(late) + " 30 23:30"}));
  // 23:30 runs until the carried 00:40; then it is over and gone.
  EXPECT_EQ(Check(At(kSunday, 0, 39)),
            Shown{std::to_string(late) + " Первый канал, 23:30 | Кино\x01 на ночь"});
  EXPECT_EQ(Stored(), Shown{std::to_string(late) + " 30 23:30 notified"});
  EXPECT_EQ(Check(At(kSunday, 0, 40)), Shown{});
  EXPECT_EQ(Stored(), Shown{});
}

TEST_F(ReminderScheduleTest, AProgrammeNotInTheStoreIsKept) {
  const TDate tuesday{2024, 4, 2};
  const int absentDay = Remind(tuesday, 21, 0);
  const int noEntry = Remind(kSaturday, 21, 10);
  const int unknownChannel = File_.AddReminder("gone", kSaturday, 21 * 60);
  EXPECT_EQ(Check(At(tuesday, 21, 5)), Shown{});
  EXPECT_EQ(Stored().size(), 3u);
  const std::vector<TReminderLine> lines = ReminderLines(Store_, Channels_, File_.Read());
  ASSERT_EQ(lines.size(), 3u);
  for (const TReminderLine& line : lines) {
    EXPECT_FALSE(line.Found) << line.Id;
    EXPECT_EQ(line.Title, "");
  }
  // In time order: 21:00 before 21:10.
  EXPECT_EQ(lines[0].Id, unknownChannel);
  EXPECT_EQ(lines[0].ChannelTitle, "gone");
  EXPECT_EQ(lines[1].Id, noEntry);
  EXPECT_EQ(lines[2].Id, absentDay);
  // The day's file comes later: the programme, still on, is notified then.
  Topic(tuesday, {"20:00 Время", "21:00 Футбол", "23:00 Поздно"});
  EXPECT_EQ(Check(At(tuesday, 21, 5)),
            Shown{std::to_string(absentDay) + " Первый канал, 21:00 | Футбол"});
}

TEST_F(ReminderScheduleTest, SeriesMatchesNotifyOnceEachWithTheOneOffs) {
  const int rule = File_.AddSeries(Channels_[0].Id, W("  новости "));
  File_.AddSeries("ntv", W("Новости"));  // another channel's rule says nothing here
  const int oneOff = Remind(kSaturday, 21, 0);
  EXPECT_EQ(Check(At(kSaturday, 17, 54)), Shown{});
  const Shown first = Check(At(kSaturday, 17, 55));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], "4 Первый канал, 18:00 | Новости");
  EXPECT_EQ(Stored(), (Shown{"3 30 21:00", "4 30 18:00 notified of " + std::to_string(rule)}));
  EXPECT_EQ(Check(At(kSaturday, 18, 0)), Shown{});
  // The 21:00 programme has a reminder of its own and a rule: one notification.
  EXPECT_EQ(Check(At(kSaturday, 20, 55)),
            Shown{std::to_string(oneOff) + " Первый канал, 21:00 | Новости"});
  // The 18:00 match, over by now, is gone; the rule does not bring it back.
  EXPECT_EQ(Stored(), Shown{"3 30 21:00 notified"});
  // The next morning: yesterday's are over and gone, today's match is due.
  EXPECT_EQ(Check(At(kSunday, 5, 58)), Shown{"5 Первый канал, 06:00 | Новости"});
  EXPECT_EQ(Stored(), Shown{"5 31 06:00 notified of " + std::to_string(rule)});
}

TEST_F(ReminderScheduleTest, MarksOfTheGridRows) {
  const int rule = File_.AddSeries(Channels_[0].Id, W("НОВОСТИ"));
  const int reminder = Remind(kSaturday, 20, 0);
  const std::vector<TMark> marks =
      DayMarks(Store_, File_.Read(), First(), kSaturday, At(kSaturday, 10, 0));
  const std::vector<TPlacedProgram> rows =
      DayProgrammes(Store_, First(), kSaturday, At(kSaturday, 10, 0));
  ASSERT_EQ(marks.size(), 36u);
  ASSERT_EQ(rows.size(), 36u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(MinuteText(rows[i].Minute));
    TMark expected;
    if (rows[i].Minute == 18 * 60 || rows[i].Minute == 21 * 60)
      expected = {TMarkKind::Series, rule};
    if (rows[i].Minute == 20 * 60) expected = {TMarkKind::Reminder, reminder};
    EXPECT_EQ(marks[i].Kind, expected.Kind);
    EXPECT_EQ(marks[i].Id, expected.Id);
  }
}

// Before Sunday's first entry (the 00:40 carried from Saturday), the grid puts Saturday's
// 23:30 on top: its row is Saturday's programme.
TEST_F(ReminderScheduleTest, TheEveningBeforeOnTopIsThatDaysProgramme) {
  const int late = Remind(kSaturday, 23, 30);
  const TNow now = At(kSunday, 0, 10);
  const std::vector<TPlacedProgram> rows = DayProgrammes(Store_, First(), kSunday, now);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Date, kSaturday);
  EXPECT_EQ(rows[0].Minute, 23 * 60 + 30);
  EXPECT_EQ(rows[1].Date, kSunday);
  EXPECT_EQ(rows[1].Minute, 40);
  const std::vector<TMark> marks = DayMarks(Store_, File_.Read(), First(), kSunday, now);
  EXPECT_EQ(marks[0].Kind, TMarkKind::Reminder);
  EXPECT_EQ(marks[0].Id, late);
  EXPECT_EQ(marks[1].Kind, TMarkKind::None);
}

TEST_F(ReminderScheduleTest, AProgrammeAlreadyOverCannotBeMarked) {
  const TNow now = At(kSaturday, 20, 10);
  EXPECT_EQ(ToggleReminder(File_, Store_, First(), kSaturday, 12 * 60, now), TMarkResult::Over);
  EXPECT_FALSE(std::filesystem::exists(File_.Path()));
  EXPECT_EQ(ToggleReminder(File_, Store_, First(), kSaturday, 21 * 60 + 10, now),
            TMarkResult::NotFound);
  // On now: not over yet.
  EXPECT_EQ(ToggleReminder(File_, Store_, First(), kSaturday, 20 * 60, now), TMarkResult::Marked);
  EXPECT_EQ(Stored(), Shown{"1 30 20:00"});
  EXPECT_EQ(ToggleReminder(File_, Store_, First(), kSaturday, 20 * 60, now), TMarkResult::Unmarked);
  EXPECT_EQ(Stored(), Shown{});
  // A rule from an old programme is refused; one that is still to come sets it, and then
  // the old one takes it away again.
  EXPECT_EQ(ToggleSeries(File_, Store_, First(), kSaturday, 18 * 60, now), TMarkResult::Over);
  EXPECT_EQ(ToggleSeries(File_, Store_, First(), kSaturday, 21 * 60, now), TMarkResult::Marked);
  ASSERT_EQ(File_.Read().Rules.size(), 1u);
  EXPECT_EQ(U(File_.Read().Rules[0].Title), "Новости");
  EXPECT_EQ(ToggleSeries(File_, Store_, First(), kSaturday, 18 * 60, now), TMarkResult::Unmarked);
  EXPECT_TRUE(File_.Read().Rules.empty());
}

TEST_F(ReminderScheduleTest, PruneRemovesOnlyWhatIsOver) {
  Remind(kSaturday, 12, 0);
  Remind(kSaturday, 21, 0);
  Remind({2024, 4, 2}, 21, 0);
  PruneReminders(File_, Store_, Channels_, At(kSaturday, 21, 29));
  EXPECT_EQ(Stored(), (Shown{"2 30 21:00", "3 2 21:00"}));
}

TEST_F(ReminderScheduleTest, RemindedProgrammesInTimeOrder) {
  File_.AddSeries(Channels_[0].Id, W("Новости"));
  Remind(kSaturday, 20, 0);
  Remind(kSaturday, 21, 0);  // also a match: once
  Remind(kSaturday, 12, 0);  // over
  std::vector<std::string> listed;
  for (const TRemindedProgramme& p :
       RemindedProgrammes(Store_, Channels_, File_.Read(), At(kSaturday, 19, 0), {kSaturday, 2})) {
    listed.push_back(std::to_string(p.Span.Programme.Date.Day) + " " +
                     MinuteText(p.Span.Programme.Minute) + " " + U(p.Span.Programme.Title));
  }
  EXPECT_EQ(listed, (Shown{"30 20:00 Время", "30 21:00 Новости", "31 06:00 Новости"}));
}

}  // namespace
}  // namespace orvex::viewer::core
