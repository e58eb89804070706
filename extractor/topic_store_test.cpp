#include "topic_store.h"

#include <gtest/gtest.h>

#include "cp866.h"
#include "path.h"
#include "test_support.h"

namespace orvex {
namespace {

using testing_support::CapturedConsole;
using testing_support::FilesBelow;
using testing_support::ReadFile;
using testing_support::ScratchDir;

const TChannelDef kOrt{true, "ort", "ORT"};

TEST(TopicStore, FileFormat) {
  ScratchDir dir("store_format");
  CapturedConsole console;
  TTopicStore store(dir.str());
  const std::string header = Cp866("ПОНЕДЕЛЬНИК 5 ИЮНЯ ORT");
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, header, 7));
  store.WriteEntry(Cp866("06.00  Новости   дня"));
  store.WriteContinuation(Cp866("и  погода"));
  store.WriteEntry("07.00 Film");
  store.CloseTopic();
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(ReadFile(dir.path() / "06" / "05.ort"),
            header + "\r\n" + std::string(header.size(), '-') + "\r\n\r\n" +
                Cp866("06.00 Новости  дня и погода") + "\r\n07.00 Film");
  EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{"06/05.ort"});
}

TEST(TopicStore, BlockWithoutProgrammesAndLeadingContinuation) {
  ScratchDir dir("store_short");
  CapturedConsole console;
  TTopicStore store(dir.str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 1, 2, "H", 1));
  store.CloseTopic();
  EXPECT_EQ(ReadFile(dir.path() / "01" / "02.ort"), "H\r\n-\r\n");
  ASSERT_TRUE(store.OpenTopic(kOrt, 1, 3, "H", 1));
  store.WriteContinuation("text");
  store.CloseTopic();
  EXPECT_EQ(ReadFile(dir.path() / "01" / "03.ort"), "H\r\n-\r\n text");
}

TEST(TopicStore, Names) {
  const char sep = NativePathStyle().Separator;
  const std::string s(1, sep);
  struct Case {
    std::string target;
    std::int32_t month, day;
    std::string id, name;
  } cases[] = {
      {"tv", 6, 5, "ort", "tv" + s + "06" + s + "05.ort"},
      {"tv" + s, 6, 5, "ort", "tv" + s + "06" + s + "05.ort"},
      {"", 6, 5, "ort", "06" + s + "05.ort"},
      {"tv", 12, 0, "NtV", "tv" + s + "12" + s + "00.NtV"},
      {"tv", 1, 123, "x", "tv" + s + "01" + s + "123.x"},
      {"tv", 1, -5, "x", "tv" + s + "01" + s + "-5.x"},
      {std::string(250, 'd'), 1, 1, "ort", (std::string(250, 'd') + s + "01" + s + "01.ort").substr(0, 255)},
  };
  for (const auto& c : cases) {
    TTopicStore store(c.target);
    EXPECT_EQ(store.TopicName({true, c.id, "n"}, c.month, c.day), c.name);
  }
}

TEST(TopicStore, NeverRewritesAndSkipsDisabledChannels) {
  ScratchDir dir("store_existing");
  CapturedConsole console;
  TTopicStore store(dir.str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "first", 1));
  store.CloseTopic();
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "second", 2));
  EXPECT_FALSE(store.OpenTopic({false, "off", "Off"}, 6, 5, "disabled", 2));
  EXPECT_EQ(store.TopicCount(), 1);
  EXPECT_EQ(ReadFile(dir.path() / "06" / "05.ort"), "first\r\n-----\r\n");
  EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{"06/05.ort"});
  EXPECT_EQ(console.Take(), "");
}

TEST(TopicStore, FileThatAppearedMeanwhileStands) {
  ScratchDir dir("store_race");
  CapturedConsole console;
  TTopicStore store(dir.str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "mine", 1));
  std::filesystem::create_directories(dir.path() / "06");
  std::ofstream(dir.path() / "06" / "05.ort", std::ios::binary) << "theirs";
  store.CloseTopic();
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(ReadFile(dir.path() / "06" / "05.ort"), "theirs");
  EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{"06/05.ort"});
}

TEST(TopicStore, UncreatableDirectoryIsReported) {
  ScratchDir dir("store_blocked");
  CapturedConsole console;
  std::ofstream(dir.path() / "06", std::ios::binary) << "a file where the month folder goes";
  TTopicStore store(dir.str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "H", 42));
  store.WriteEntry("06.00 x");
  store.CloseTopic();
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_EQ(console.Take(), "\r42: unable to create \"" + store.TopicName(kOrt, 6, 5) + "\"\r\n");
  EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{"06"});
}

// A batch's topics wait under temporary names and are published together at its end;
// a second block for a waiting name is passed over as if its file were there.
TEST(TopicStore, BatchPublishesItsTopicsAtItsEnd) {
  ScratchDir dir("store_batch");
  CapturedConsole console;
  TTopicStore store(dir.str());
  store.BeginBatch();
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "first", 1));
  store.CloseTopic();
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 6, "other day", 1));
  store.CloseTopic();
  EXPECT_FALSE(store.OpenTopic(kOrt, 6, 5, "second", 1));
  EXPECT_EQ(store.TopicCount(), 0);
  EXPECT_FALSE(FileExists(store.TopicName(kOrt, 6, 5)));
  EXPECT_EQ(FilesBelow(dir.path() / "06").size(), 2u);  // the two temporary files
  store.EndBatch();
  EXPECT_EQ(store.TopicCount(), 2);
  EXPECT_EQ(FilesBelow(dir.path()), (std::vector<std::string>{"06/05.ort", "06/06.ort"}));
  EXPECT_EQ(ReadFile(dir.path() / "06" / "05.ort"), "first\r\n-----\r\n");
  EXPECT_EQ(console.Take(), "");
}

TEST(TopicStore, StaleTemporariesAreRemovedFreshOnesKept) {
  ScratchDir dir("store_stale");
  CapturedConsole console;
  const auto month = dir.path() / "06";
  std::filesystem::create_directories(month);
  const std::string stale = std::string(kTempPrefix) + "1-1" + kTempSuffix;
  const std::string fresh = std::string(kTempPrefix) + "1-2" + kTempSuffix;
  std::ofstream(month / stale) << "x";
  std::ofstream(month / fresh) << "x";
  std::ofstream(month / "04.ort") << "x";
  std::filesystem::last_write_time(month / stale,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  std::filesystem::last_write_time(month / "04.ort",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  TTopicStore store(dir.str());
  ASSERT_TRUE(store.OpenTopic(kOrt, 6, 5, "H", 1));
  store.CloseTopic();
  EXPECT_EQ(FilesBelow(dir.path()),
            (std::vector<std::string>{"06/" + fresh, "06/04.ort", "06/05.ort"}));
}

}  // namespace
}  // namespace orvex
