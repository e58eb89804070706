#include "extractor/topic_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include "common/cp866.h"
#include "common/path.h"
#include "common/platform.h"
#include "common/testing/testutil.h"
#include "extractor/test_support.h"

namespace orvex {
namespace {

using testing_support::CapturedConsole;
using testutil::FilesBelow;
using testutil::ModifiedSeconds;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::SetModifiedSeconds;
using testutil::WriteFile;

const TChannelDef kOrt{true, "ort", "ORT"};
const TDateTime kWritten{12, 0, 0, 0, 1, 6, 2026};  // 1 June 2026, 12:00

TEST(TopicStore, FileFormat) {
  ScratchDir dir("store_format");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  const std::string header = Cp866("ПОНЕДЕЛЬНИК 5 ИЮНЯ ORT");
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, header, 7, kWritten));
  store.WriteEntry(Cp866("06.00  Новости   дня"));
  store.WriteContinuation(Cp866("и  погода"));
  store.WriteEntry("07.00 Film");
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"),
            header + "\r\n" + std::string(header.size(), '-') + "\r\n\r\n" +
                Cp866("06.00 Новости  дня и погода") + "\r\n07.00 Film");
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06/05.ort"});
}

TEST(TopicStore, BlockWithoutProgrammesAndLeadingContinuation) {
  ScratchDir dir("store_short");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 1, 2, "H", 1, kWritten));
  store.CloseTopic();
  ASSERT_TRUE(store.OpenTopic(kOrt, 1, 3, "H", 1, kWritten));
  store.WriteContinuation("text");
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(ReadFile(dir.Path() / "01" / "02.ort"), "H\r\n-\r\n");
  EXPECT_EQ(ReadFile(dir.Path() / "01" / "03.ort"), "H\r\n-\r\n text");
}

TEST(TopicStore, NamesUnderTheTargetMadeFullOnce) {
  const std::string s(1, NativePathStyle().Separator);
  const std::string tv = AddBackslash(platform::FullPath(".")) + "tv";
  const std::string deep = AddBackslash(platform::FullPath(".")) + std::string(250, 'd');
  struct Case {
    std::string target;
    std::int32_t month, day;
    std::string id, name;
  } cases[] = {
      {"tv", 6, 5, "ort", tv + s + "06" + s + "05.ort"},
      {tv, 6, 5, "ort", tv + s + "06" + s + "05.ort"},
      {tv + s, 6, 5, "ort", tv + s + "06" + s + "05.ort"},
      // through a folder that need not exist, and the current one
      {"missing" + s + "a" + s + ".." + s + ".." + s + "tv", 6, 5, "ort",
       tv + s + "06" + s + "05.ort"},
      {"." + s + "tv" + s + "." + s, 6, 5, "ort", tv + s + "06" + s + "05.ort"},
      {"", 6, 5, "ort", "06" + s + "05.ort"},
      {tv, 12, 0, "NtV", tv + s + "12" + s + "00.NtV"},
      {tv, 1, 123, "x", tv + s + "01" + s + "123.x"},
      {tv, 1, -5, "x", tv + s + "01" + s + "-5.x"},
      {deep, 1, 1, "ort", (deep + s + "01" + s + "01.ort").substr(0, 255)},
  };
  for (const auto& c : cases) {
    TTopicStore store(c.target);
    EXPECT_EQ(store.TopicName({true, c.id, "n"}, c.month, c.day), c.name) << c.target;
  }
}

TEST(TopicStore, TargetThroughAMissingFolderIsWrittenThere) {
  ScratchDir dir("store_dotdot");
  CapturedConsole console;
  const std::string s(1, NativePathStyle().Separator);
  TTopicStore store(dir.Str() + s + "x" + s + "a" + s + ".." + s + "store");
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "H", 1, kWritten));
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"x/store/06/05.ort"});
}

TEST(TopicStore, IdThatCannotNameAFileIsReportedAndCreatesNothing) {
  // Which of these a system refuses is its own affair; "/" every system does.
  EXPECT_FALSE(platform::IsValidFileName("05.n/tv"));
  const std::string ids[] = {"n/tv", "../../tv", "n\\tv", "n:tv",    "n*tv",
                             "n?tv", "n|tv",     "n\"tv", "n\x01tv", std::string("n\0tv", 4)};
  for (const auto& id : ids) {
    ScratchDir dir("store_bad_id");
    CapturedConsole console;
    TTopicStore store(dir.Str());
    const TChannelDef channel{true, id, "N"};
    if (platform::IsValidFileName("05." + id)) {
      ASSERT_TRUE(store.OpenTopic(channel, 6, 5, "H", 9, kWritten)) << id;
      store.CloseTopic();
      store.Finish();
      EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06/05." + id}) << id;
    } else {
      EXPECT_FALSE(store.OpenTopic(channel, 6, 5, "H", 9, kWritten)) << id;
      EXPECT_EQ(console.Take(), "\r9: unable to create \"" +
                                    MaskControlBytes(store.TopicName(channel, 6, 5)) + "\"\r\n");
      EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << id;
    }
    EXPECT_FALSE(store.OpenTopic({false, id, "N"}, 6, 5, "H", 9, kWritten));
    EXPECT_EQ(console.Take(), "") << "a channel not in use is passed over silently";
  }
}

TEST(TopicStore, NeverRewritesAndSkipsDisabledChannels) {
  ScratchDir dir("store_existing");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "first", 1, kWritten));
  store.CloseTopic();
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "second", 2, kWritten));
  EXPECT_FALSE(store.OpenTopic({false, "off", "Off"}, 6, 5, "disabled", 2, kWritten));
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"), "first\r\n-----\r\n");
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06/05.ort"});
  EXPECT_EQ(console.Take(), "");
}

TEST(TopicStore, FileThatAppearedMeanwhileStands) {
  ScratchDir dir("store_race");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "mine", 1, kWritten));
  store.CloseTopic();
  WriteFile(dir.Path() / "06" / "05.ort", "theirs");
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"), "theirs");
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06/05.ort"});
}

TEST(TopicStore, UncreatableDirectoryIsReported) {
  ScratchDir dir("store_blocked");
  CapturedConsole console;
  WriteFile(dir.Path() / "06", "a file where the month folder goes");
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "H", 42, kWritten));
  store.WriteEntry("06.00 x");
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_EQ(console.Take(), "\r42: unable to create \"" + store.TopicName(kOrt, 6, 5) + "\"\r\n");
  EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06"});
}

// A run decides first and writes at its end: nothing reaches the disk before, and a
// second block for a name that a block of the same posting holds is passed over.
// Enough names for every writer and flusher thread; the failures of two months come in
// the order the names were offered, whichever thread met them.
TEST(TopicStore, ManyNamesAreAllPublishedAndTheirFailuresReportedInOrder) {
  ScratchDir dir("store_many");
  CapturedConsole console;
  WriteFile(dir.Path() / "03", "a file where the month folder goes");
  WriteFile(dir.Path() / "09", "and another");
  TTopicStore store(dir.Str());
  std::string reports;
  std::vector<std::string> expected = {"03", "09"};
  for (std::int32_t day = 1; day <= 20; ++day) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      const std::int32_t first = month * 100 + day;
      ASSERT_TRUE(store.OpenTopic(kOrt, month, day, "H" + IntToStr(first), first, kWritten));
      store.WriteEntry("06.00 News " + IntToStr(first));
      store.CloseTopic();
      const std::string name = LeadingZero(month) + "/" + LeadingZero(day) + ".ort";
      if (month == 3 || month == 9) {
        reports += "\r" + IntToStr(first) + ": unable to create \"" +
                   store.TopicName(kOrt, month, day) + "\"\r\n";
      } else {
        expected.push_back(name);
      }
    }
  }
  store.Finish();
  EXPECT_EQ(console.Take(), reports);
  EXPECT_EQ(store.TopicCount(), 200);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(dir.Path()), expected);  // no temporary left
  for (std::int32_t month : {1, 12}) {
    const std::string first = IntToStr(month * 100 + 20);
    EXPECT_EQ(
        ReadFile(dir.Path() / LeadingZero(month) / "20.ort"),
        "H" + first + "\r\n" + std::string(first.size() + 1, '-') + "\r\n\r\n06.00 News " + first);
  }
}

TEST(TopicStore, WritesOnlyAtTheEnd) {
  ScratchDir dir("store_batch");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "first", 1, kWritten));
  store.CloseTopic();
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 6, "other day", 1, kWritten));
  store.CloseTopic();
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "second", 1, kWritten));
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "a later posting", 2, kWritten));
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 2);
  EXPECT_EQ(FilesBelow(dir.Path()), (std::vector<std::string>{"06/05.ort", "06/06.ort"}));
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"), "first\r\n-----\r\n");
  EXPECT_EQ(console.Take(), "");
}

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kHour = 60 * 60;

// An area spanning years: every year's first posting takes the names from last year's,
// a later one of the same year finds this year's. The run writes each name once, with
// the text and date of the posting that ends up in it.
TEST(TopicStore, AreaOfSixYearsWritesEachNameOnce) {
  ScratchDir dir("store_six_years");
  CapturedConsole console;
  const TDateTime last{12, 0, 0, 0, 1, 6, 2026};
  TTopicStore store(dir.Str(), *SecondsOfLocalDateTime(last) + kDay);
  std::int32_t number = 0;
  for (std::int32_t year = 2021; year <= 2026; ++year) {
    for (const std::int32_t month : {6, 8}) {
      ++number;
      store.BeginPosting(static_cast<std::size_t>(number), number,
                         TDateTime{12, 0, 0, 0, 1, month, year});
      const std::string header = IntToStr(year) + "-" + IntToStr(month);
      for (const std::int32_t day : {5, 6, 7}) {
        const bool takes =
            store.OpenTopic(kOrt, 6, day, header, number, TDateTime{12, 0, 0, 0, 1, month, year});
        EXPECT_EQ(takes, month == 6) << header;
        if (!takes) continue;
        store.WriteEntry("06.00 News");
        store.CloseTopic();
      }
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 3);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(FilesBelow(dir.Path()),
            (std::vector<std::string>{"06/05.ort", "06/06.ort", "06/07.ort"}));
  for (const char* name : {"05.ort", "06.ort", "07.ort"}) {
    EXPECT_EQ(ReadFile(dir.Path() / "06" / name), "2026-6\r\n------\r\n\r\n06.00 News");
    EXPECT_EQ(ModifiedSeconds(dir.Path() / "06" / name), *SecondsOfLocalDateTime(last));
  }
}

// A winner that cannot be written makes way for the next candidate of its name, whose
// block the caller gives again; the report names the failed block's posting.
TEST(TopicStore, FailedWinnerMakesWayForTheNextCandidate) {
  ScratchDir dir("store_next_candidate");
  CapturedConsole console;
  TTopicStore store(dir.Str(), *SecondsOfLocalDateTime(kWritten) + kDay);
  const TDateTime lastYear{12, 0, 0, 0, 1, 6, 2025};
  const auto offer = [&](std::size_t key) {
    // Posting 1, last year's; posting 2, this year's, takes the name from it; posting 3,
    // also this year's, finds 2's and is passed over, but takes the name from 1 when 2
    // cannot be written.
    const TDateTime& written = key == 1 ? lastYear : kWritten;
    store.BeginPosting(key, static_cast<std::int32_t>(key), written);
    if (store.OpenTopic(kOrt, 6, 5, "from " + IntToStr(static_cast<std::int32_t>(key)),
                        static_cast<std::int32_t>(key), written)) {
      store.WriteEntry("06.00 News");
      store.CloseTopic();
    }
  };
  for (std::size_t key = 1; key <= 3; ++key) offer(key);
  // The first write fails: a file stands where the month folder goes, until the text of
  // the next candidate is asked for.
  WriteFile(dir.Path() / "06", "a file where the month folder goes");
  std::vector<std::size_t> given;
  store.Finish([&](std::size_t key) {
    given.push_back(key);
    std::filesystem::remove(dir.Path() / "06");
    offer(key);
  });
  EXPECT_EQ(given, std::vector<std::size_t>{3});
  EXPECT_EQ(console.Take(), "\r2: unable to create \"" + store.TopicName(kOrt, 6, 5) + "\"\r\n");
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"), "from 3\r\n------\r\n\r\n06.00 News");
}

// A run's temporaries carry their posting's date as modification time from the start; a
// second run must neither remove them nor publish beside them while the first holds the
// store.
TEST(TopicStore, SecondRunWaitsForTheFirstWhoseTemporariesStay) {
  ScratchDir dir("store_second_run");
  CapturedConsole console;
  std::optional<TTopicStore> first(std::in_place, dir.Str());
  ASSERT_EQ(first->Open(0), TTopicStore::OpenResult::Ready);
  EXPECT_TRUE(FileExists(first->LockPath()));
  ASSERT_TRUE(first->OpenTopic(kOrt, 6, 5, "H", 1, kWritten));
  first->CloseTopic();
  TTopicStore second(dir.Str(), RunClock() + 2 * kDay);
  EXPECT_EQ(second.Open(300), TTopicStore::OpenResult::Busy);
  first->Finish();
  EXPECT_EQ(first->TopicCount(), 1);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(FilesBelow(dir.Path()), (std::vector<std::string>{".orvex.lock", "06/05.ort"}));
  first.reset();  // the run ends
  EXPECT_EQ(second.Open(0), TTopicStore::OpenResult::Ready);
}

TEST(TopicStore, LockThatCannotBeMadeFailsTheOpen) {
  ScratchDir dir("store_no_lock");
  WriteFile(dir.Path() / "store", "a file where the store goes");
  TTopicStore store((dir.Path() / "store").string());
  EXPECT_EQ(store.Open(0), TTopicStore::OpenResult::Failed);
  EXPECT_EQ(store.LockPath(), AddBackslash(platform::FullPath(dir / "store")) + kLockName);
}

// The sweep goes by the time the file itself was made, never by the posting's date that a
// temporary carries: only an hour without change makes it a dead run's.
TEST(TopicStore, OpeningSweepsOnlyOurStaleTemporariesInMonthFolders) {
  ScratchDir dir("store_sweep");
  struct Case {
    std::string path;
    bool ours;  // a dead run's once it is an hour old
  } cases[] = {
      // clang-format off
      {"03/.orvex-12-1.tmp", true},      // a month that this run does not write
      {"12/.orvex-4711-20.tmp", true},
      {"03/.orvex-x-1.tmp", false},      // not a name that a run gives
      {"03/.orvex-12-.tmp", false},
      {"03/.orvex-12-1.tmp~", false},
      {"03/orvex-12-1.tmp", false},
      {"03/04.ort", false},
      {".orvex-12-1.tmp", false},        // not in a month folder
      {"13/.orvex-12-1.tmp", false},
      {"3/.orvex-12-1.tmp", false},
      {"03/sub/.orvex-12-1.tmp", false},
      // clang-format on
  };
  for (const auto& c : cases) {
    WriteFile(dir.Path() / c.path, "x");
    SetModifiedSeconds(dir.Path() / c.path, RunClock() - 365 * kDay);
  }
  CapturedConsole console;
  {
    // Written a moment ago, whatever their modification times say: a live run's.
    TTopicStore store(dir.Str(), RunClock() + kHour - 60);
    ASSERT_EQ(store.Open(0), TTopicStore::OpenResult::Ready);
    for (const auto& c : cases) EXPECT_TRUE(std::filesystem::exists(dir.Path() / c.path)) << c.path;
  }
  TTopicStore store(dir.Str(), RunClock() + kHour + 60);
  ASSERT_EQ(store.Open(0), TTopicStore::OpenResult::Ready);
  EXPECT_EQ(console.Take(), "");
  for (const auto& c : cases)
    EXPECT_EQ(std::filesystem::exists(dir.Path() / c.path), !c.ours) << c.path;
}

TEST(TopicStore, WrittenDateTimeIsReadAsLocalTime) {
  const auto seconds = SecondsOfLocalDateTime(kWritten);
  ASSERT_TRUE(seconds);
  const std::time_t back = static_cast<std::time_t>(*seconds);
  const std::tm local = *std::localtime(&back);
  EXPECT_EQ(local.tm_year + 1900, 2026);
  EXPECT_EQ(local.tm_mon + 1, 6);
  EXPECT_EQ(local.tm_mday, 1);
  EXPECT_EQ(local.tm_hour, 12);
  EXPECT_EQ(local.tm_min, 0);
  // What a damaged header gives is no date.
  for (const TDateTime& none :
       {TDateTime{}, TDateTime{12, 0, 0, 0, 1, 13, 2026}, TDateTime{12, 0, 0, 0, 0, 6, 2026},
        TDateTime{24, 0, 0, 0, 1, 6, 2026}, TDateTime{12, 0, 0, 0, 1, 6, 1969}}) {
    EXPECT_FALSE(SecondsOfLocalDateTime(none));
  }
}

TEST(TopicStore, PublishedFileIsModifiedWhenItsPostingWasWritten) {
  ScratchDir dir("store_times");
  CapturedConsole console;
  TTopicStore store(dir.Str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "H", 1, kWritten));
  store.WriteEntry("06.00 News");
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(ModifiedSeconds(dir.Path() / "06" / "05.ort"), *SecondsOfLocalDateTime(kWritten));
}

TEST(TopicStore, OnlyLastYearsFileIsReplaced) {
  const std::int64_t written = *SecondsOfLocalDateTime(kWritten);
  const std::int64_t now = written + 400 * kDay;
  struct Case {
    const char* what;
    std::int64_t modified;
    bool replaced;
  } cases[] = {
      {"201 days older", written - 201 * kDay, true},
      {"a year older", written - 365 * kDay, true},
      {"200 days and a second older", written - 200 * kDay - 1, true},
      {"200 days older", written - 200 * kDay, false},
      {"199 days older", written - 199 * kDay, false},
      {"as old", written, false},
      {"newer: the posting is last year's", written + 300 * kDay, false},
      // A date nobody should believe blocks nothing.
      {"stamped more than a day after the run's clock", now + kDay + 1, true},
      {"stamped a day after the run's clock", now + kDay, false},
  };
  for (const auto& c : cases) {
    ScratchDir dir("store_last_year");
    CapturedConsole console;
    const auto path = dir.Path() / "06" / "05.ort";
    WriteFile(path, "old");
    SetModifiedSeconds(path, c.modified);
    TTopicStore store(dir.Str(), now);
    EXPECT_EQ(store.OpenTopic(kOrt, 6, 5, "new", 3, kWritten), c.replaced) << c.what;
    if (c.replaced) store.CloseTopic();
    store.Finish();
    EXPECT_EQ(store.TopicCount(), c.replaced ? 1 : 0) << c.what;
    EXPECT_EQ(console.Take(), "") << c.what;
    EXPECT_EQ(ModifiedSeconds(path), c.replaced ? written : c.modified) << c.what;
    EXPECT_EQ(ReadFile(path), c.replaced ? "new\r\n---\r\n" : "old") << c.what;
    EXPECT_EQ(FilesBelow(dir.Path()), std::vector<std::string>{"06/05.ort"}) << c.what;
  }
}

TEST(TopicStore, FolderUnderTheNameIsNeverReplaced) {
  ScratchDir dir("store_folder");
  CapturedConsole console;
  std::filesystem::create_directories(dir.Path() / "06" / "05.ort");
  // Made now, so long before a posting written in 2100, when the run is.
  const TDateTime in2100{12, 0, 0, 0, 1, 6, 2100};
  TTopicStore store(dir.Str(), *SecondsOfLocalDateTime(in2100));
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "new", 3, in2100));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "06" / "05.ort"));
  EXPECT_EQ(console.Take(), "");
}

TEST(TopicStore, PostingWithoutADateNeverReplaces) {
  ScratchDir dir("store_no_date");
  CapturedConsole console;
  WriteFile(dir.Path() / "06" / "05.ort", "old");
  SetModifiedSeconds(dir.Path() / "06" / "05.ort", 0);
  TTopicStore store(dir.Str());
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "new", 3, TDateTime{}));
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 6, "new", 3, TDateTime{}));
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "05.ort"), "old");
  EXPECT_EQ(ReadFile(dir.Path() / "06" / "06.ort"), "new\r\n---\r\n");
}

// One message with a wrong clock must not block its days for years: its date is
// unknown, so it replaces nothing, and its files carry the run's clock.
TEST(TopicStore, PostingDatedInTheFutureCountsAsUndated) {
  const std::int64_t now = *SecondsOfLocalDateTime(kWritten) + 9 * kDay;
  const TDateTime in2079{12, 0, 0, 0, 1, 6, 2079};
  ScratchDir dir("store_future");
  CapturedConsole console;
  const auto stale = dir.Path() / "06" / "05.ort";
  WriteFile(stale, "old");
  SetModifiedSeconds(stale, now - 365 * kDay);
  TTopicStore store(dir.Str(), now);
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "2079", 3, in2079));
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 6, "2079", 3, in2079));
  store.CloseTopic();
  // A day after the clock is still believed.
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 7, "soon", 4, TDateTime{12, 0, 0, 0, 11, 6, 2026}));
  store.CloseTopic();
  store.Finish();
  EXPECT_EQ(ReadFile(stale), "old");
  EXPECT_EQ(ModifiedSeconds(dir.Path() / "06" / "06.ort"), now);
  EXPECT_EQ(ModifiedSeconds(dir.Path() / "06" / "07.ort"),
            *SecondsOfLocalDateTime(TDateTime{12, 0, 0, 0, 11, 6, 2026}));
  EXPECT_EQ(console.Take(), "");
}

}  // namespace
}  // namespace orvex
