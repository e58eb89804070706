/*
 * Checks the reminders code at two levels: title matching, parsing and text in memory, then
 * TReminderFile against real files in a scratch directory. Most comparisons go through Lines,
 * which flattens a set into readable strings, reminders first and rules after them. The file tests
 * cover id handling, skipped writes, concurrent writers and a file that cannot be read. The
 * default and limits of the stored reminder lead are checked here too.
 */
#include "viewer/core/reminders.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/testing/testutil.h"
#include "viewer/core/codepage.h"
#include "viewer/core/core_test_support.h"
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

// A reminder or rule as one readable line.
std::vector<std::string> Lines(const TReminders& reminders) {
  // Other and NextId are not shown in these lines, so tests that care about them check them
  // separately.
  std::vector<std::string> lines;
  for (const TReminder& r : reminders.Reminders) {
    lines.push_back(std::to_string(r.Id) + " " + U(r.Channel) + " " + std::to_string(r.Date.Year) +
                    "-" + std::to_string(r.Date.Month) + "-" + std::to_string(r.Date.Day) + " " +
                    MinuteText(r.Minute) + (r.Notified ? " notified" : "") +
                    (r.Rule ? " rule " + std::to_string(r.Rule) : ""));
  }
  for (const TSeriesRule& r : reminders.Rules) {
    lines.push_back(std::to_string(r.Id) + " " + U(r.Channel) + " series [" + U(r.Title) + "]");
  }
  return lines;
}

TEST(SameSeriesTitle, FoldsCaseAndBlanks) {
  // The third pair has a no-break space on one side and a plain one on the other, and both must
  // count as the same blank.
  const std::pair<const char*, const char*> same[] = {
      {"Новости", "НОВОСТИ"},
      {"  Что?   Где?\tКогда? ", "что? где? когда?"},
      {"Spokoynoy\xC2\xA0nochi, малыши!", "SPOKOYNOY nochi,  МАЛЫШИ!"},
      {"Том & Джерри <мульт>", "том & джерри <МУЛЬТ>"},
  };
  for (const auto& [a, b] : same) EXPECT_TRUE(SameSeriesTitle(W(a), W(b))) << a << " / " << b;
  // The whole title, not a piece of it; blanks inside a word are not folded away.
  const std::pair<const char*, const char*> different[] = {
      {"Новости", "Новости спорта"},
      {"Новости спорта", "Новости"},
      {"Вести", "В ести"},
      {"Кино", ""},
  };
  // The first two pairs are one comparison in both directions, since a one-way containment test
  // would let one of them pass.
  for (const auto& [a, b] : different) {
    EXPECT_FALSE(SameSeriesTitle(W(a), W(b))) << a << " / " << b;
  }
}

// Entries are compared first by their visible fields and then by writing the parsed set again,
// which must give the identical text.
TEST(Reminders, TextReadsBackTheSame) {
  TReminders reminders;
  reminders.NextId = 12;
  // 23 * 60 + 50 is minute 1430, near the end of the day; the next entry takes the other end,
  // minute 0, and also carries the notified flag and a rule id.
  reminders.Reminders.push_back({3, W("первый"), {2024, 3, 31}, 23 * 60 + 50, false, 0});
  reminders.Reminders.push_back({7, "ntv", {2024, 12, 1}, 0, true, 9});
  // Blanks and quotes of its own, an "=" and a ";" keep through the file.
  reminders.Rules.push_back({9, W("первый"), W("  \"Что? Где? Когда?\"  = ;")});
  reminders.Rules.push_back({11, "ntv", W("'Сегодня'")});
  const std::string text = RemindersText(reminders);
  // The first 46 characters are 13 for the head line, 11 for the counter, 14 for the section line
  // and 8 for "Channel=", line ends included. They stop short of the channel's own bytes.
  EXPECT_EQ(text.substr(0, 46), "[Reminders]\r\nNextId=12\r\n[Reminder 3]\r\nChannel=");
  const TReminders read = ParseReminders(text);
  EXPECT_EQ(Lines(read), Lines(reminders));
  EXPECT_EQ(read.NextId, 12);
  EXPECT_EQ(RemindersText(read), text);
}

TEST(Reminders, HandEditedFileKeepsWhatItCannotRead) {
  // Mixed letter case, blanks around "=" and both LF and CRLF line ends are all in here, because a
  // user's editor may leave any of them.
  const std::string file =
      "; my reminders\n"
      "[reminders]\n"
      "nextid=2\n"  // lower than the ids below: never gives one of them again
      "[REMINDER 5]\n"
      "channel = ort \n"
      "date=2024-03-30\n"
      "time=7:05\n"  // not HH:MM
      "[Reminder 6]\n"
      "Channel=ort\n"
      "Date=2024-03-30\n"
      "Time=20:15\n"
      "Notified=1\n"
      "[Reminder 6]\n"  // the same id again: the first holds
      "Channel=ntv\n"
      "Date=2024-03-30\n"
      "Time=21:00\n"
      "[Series 8]\n"
      "Channel=ort\n"
      "Title=\"   \"\n"  // blank: matches nothing, kept aside
      "[Series 9]\r\n"
      "Channel=ort\r\n"
      "Title=Новости\r\n"
      "[Notes]\n"
      "Anything=at all\n";
  const TReminders read = ParseReminders(W(file));
  // Only two sections are usable: the first Reminder 6 and Series 9.
  EXPECT_EQ(Lines(read),
            (std::vector<std::string>{"6 ort 2024-3-30 20:15 notified", "9 ort series [Новости]"}));
  // The highest number seen is 9, so the stored counter of 2 is raised to 10.
  EXPECT_EQ(read.NextId, 10);
  // The four are Reminder 5 with its bad time, the second Reminder 6, Series 8 with its blank
  // title, and Notes, in file order.
  ASSERT_EQ(read.Other.size(), 4u);
  EXPECT_EQ(read.Other[0].Name, "REMINDER 5");
  EXPECT_EQ(read.Other[3].Name, "Notes");
  // Written back, the sections it could not read are still there.
  EXPECT_EQ(ParseReminders(RemindersText(read)).Other.size(), 4u);
}

TEST(RemindersPath, BesideTheSettingsFile) {
  ScratchDir dir("reminders_path");
  const TSettingsFile settings(dir / "viewer/orvexv.ini");
  EXPECT_EQ(RemindersPath(settings), dir / "viewer/reminders.ini");
}

// The lead is in minutes, so a day is 1440, the highest value accepted.
TEST(StoredReminderLead, FiveUnlessZeroToADay) {
  ScratchDir dir("reminder_lead");
  TSettingsFile settings(dir / "orvexv.ini");
  // Nothing has been written to the settings file yet, so this is the plain default.
  EXPECT_EQ(StoredReminderLead(settings), 5);
  // 1441 and -1 are numbers just outside the range and "soon" is no number; each falls back to 5
  // and is not clamped to the nearest limit.
  const std::pair<const char*, int> cases[] = {{"0", 0},    {"15", 15}, {"1440", 1440},
                                               {"1441", 5}, {"-1", 5},  {"soon", 5}};
  for (const auto& [value, lead] : cases) {
    settings.WriteString(kGeneral, kReminderLeadKey, value);
    EXPECT_EQ(StoredReminderLead(settings), lead) << value;
  }
}

class ReminderFileTest : public ::testing::Test {
 protected:
  ReminderFileTest() : Dir_("reminder_file"), File_(Dir_ / "reminders.ini") {}

  // Dir_ must stay declared before File_: members are built in declaration order, and File_ takes
  // its path from Dir_.
  ScratchDir Dir_;
  TReminderFile File_;
};

TEST_F(ReminderFileTest, IdsAreStableAndNeverGivenTwice) {
  EXPECT_TRUE(File_.Read().Reminders.empty());
  const int first = File_.AddReminder(W("первый"), {2024, 3, 30}, 20 * 60);
  const int rule = File_.AddSeries(W("первый"), W("Новости"));
  // Adding the same programme or title again must give the old id and use up no number, or the ids
  // checked below would shift.
  EXPECT_EQ(File_.AddReminder(W("первый"), {2024, 3, 30}, 20 * 60), first);
  EXPECT_EQ(File_.AddSeries(W("первый"), W("  НОВОСТИ ")), rule);
  const int second = File_.AddReminder("ntv", {2024, 3, 30}, 21 * 60);
  EXPECT_TRUE(File_.Remove(second));
  EXPECT_FALSE(File_.Remove(second));
  // This is the programme just removed, yet it gets 4 and not its old 3, because the counter in
  // the file did not go back.
  const int third = File_.AddReminder("ntv", {2024, 3, 30}, 21 * 60);
  EXPECT_EQ((std::vector<int>{first, rule, second, third}), (std::vector<int>{1, 2, 3, 4}));
  // Another program's object over the same file sees the same ids.
  EXPECT_EQ(Lines(TReminderFile(Dir_ / "reminders.ini").Read()),
            (std::vector<std::string>{"1 первый 2024-3-30 20:00", "4 ntv 2024-3-30 21:00",
                                      "2 первый series [Новости]"}));
}

TEST_F(ReminderFileTest, AChangeThatChangesNothingWritesNothing) {
  // The missing file reads as an empty set, and the refusal must not create it.
  File_.Change([](TReminders&) { return false; });
  EXPECT_FALSE(std::filesystem::exists(File_.Path()));
}

// Each change re-reads the file under the lock: writers at the same time lose nothing.
TEST_F(ReminderFileTest, WritersAtTheSameTimeLoseNothing) {
  // Six writers of 15 reminders make 90 entries, enough for their changes to overlap.
  constexpr int kWriters = 6;
  constexpr int kEach = 15;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([this, w] {
      // Each thread has its own object, as separate programs would, so only the lock file keeps
      // them apart. Channel and minute together differ for every call, so none finds a reminder
      // already there.
      TReminderFile own(File_.Path());
      for (int i = 0; i < kEach; ++i) own.AddReminder("ch" + std::to_string(w), {2024, 3, 30}, i);
    });
  }
  for (std::thread& writer : writers) writer.join();
  const TReminders read = File_.Read();
  ASSERT_EQ(read.Reminders.size(), static_cast<std::size_t>(kWriters * kEach));
  std::vector<int> ids;
  for (const TReminder& r : read.Reminders) ids.push_back(r.Id);
  // Sorting puts equal ids side by side, where adjacent_find would see them.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  // 90 additions from an empty file leave the counter at 91, so no number was skipped either.
  EXPECT_EQ(read.NextId, kWriters * kEach + 1);
}

TEST_F(ReminderFileTest, AFileThatCannotBeReadIsNotReplaced) {
  const auto unreadable = test_support::MakeUnreadable(File_.Path());
  if (!unreadable) GTEST_SKIP() << "the system cannot make an unreadable file";
  EXPECT_THROW(File_.Read(), TReminderFileError);
  // Change reads before it writes, so the exception leaves it before any replacement is made.
  EXPECT_THROW(File_.AddReminder("ort", {2024, 3, 30}, 0), TReminderFileError);
}

}  // namespace
}  // namespace orvex::viewer::core
