// Topic files written by the extractor's own store, read back by the viewer core: the two
// programs agree on the format.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.h"
#include "common/testing/testutil.h"
#include "extractor/control_file.h"
#include "extractor/test_support.h"
#include "extractor/topic_store.h"
#include "viewer/core/core_test_support.h"
#include "viewer/core/day_view.h"
#include "viewer/core/programmes.h"
#include "viewer/core/tray_menu.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ScratchDir;

// The 2 July grid needs two topics: 00.15 was written in the 1 July topic after 23:30, so it falls
// past midnight and heads the next date's grid.
TEST(StoreAgreement, TheViewerReadsWhatTheExtractorWrote) {
  ScratchDir dir("store_agreement");
  const orvex::TChannelDef ort{true, "ort", "ORT"};
  const orvex::TDateTime written{12, 0, 0, 0, 28, 6, 2023};  // a few days before, as the robot does
  orvex::TTopicStore writer(dir.Str());
  ASSERT_TRUE(writer.OpenTopic(ort, 7, 1, Cp866("СУББОТА 1 ИЮЛЯ ORT"), 1, written));
  writer.WriteEntry(Cp866("06.00 Утро"));
  // The two spaces here come back as one in the tray line checked below.
  writer.WriteEntry(Cp866("23:30 Ночной  эфир"));
  writer.WriteEntry(Cp866("00.15 После полуночи"));
  writer.CloseTopic();
  ASSERT_TRUE(writer.OpenTopic(ort, 7, 2, Cp866("ВОСКРЕСЕНЬЕ 2 ИЮЛЯ ORT"), 1, written));
  writer.WriteEntry(Cp866("06.00  Новости   дня"));
  // A continuation belongs to the entry before it: the grid shows both texts as one title, joined
  // by a space.
  writer.WriteContinuation(Cp866("и  погода"));
  // An entry with a time and no title is still a row; the trailing space in the expected "21:00 "
  // comes from the join in this test.
  writer.WriteEntry("21.00");
  writer.CloseTopic();
  ASSERT_TRUE(writer.OpenTopic(ort, 7, 3, "H", 1, written));
  writer.WriteContinuation(Cp866("Текст до первого времени"));
  writer.CloseTopic();
  writer.Finish();
  ASSERT_EQ(writer.TopicCount(), 3);
  for (int day = 1; day <= 3; ++day) {
    // Each file's modification time is set relative to its own topic date, so the result does not
    // hang on the day the test runs.
    const TDate date{2023, 7, day};
    test_support::SetModified(test_support::TopicPath(dir.Str(), date, "ort"), date,
                              -test_support::kPostedDaysBefore);
  }

  const TStore reader(AddBackslash(dir.Str()), nullptr);
  const TChannel channel("ort", W("ОРТ"), false);
  // At 21:15 the 21:00 entry has been on for a quarter of an hour, which decides the selected row
  // below.
  const TNow now{{2023, 7, 2}, 21, 15};
  const TDayGrid grid = ShowDay(reader, channel, {2023, 7, 2}, now, TRussianLocale());
  std::vector<std::string> rows;
  for (const TGridRow& row : grid.Rows) rows.push_back(row.Time + " " + U(row.Title));
  // Between writing and reading each pair of spaces becomes one: the three before "дня" leave two,
  // the two after "и" leave one. Times written with a dot are shown with a colon.
  EXPECT_EQ(rows, (std::vector<std::string>{"00:15 После полуночи", "06:00 Новости  дня и погода",
                                            "21:00 "}));
  // Grid rows count the heading as row 0, so 00:15 is 1, 06:00 is 2 and 21:00 is 3.
  EXPECT_EQ(grid.SelectRow, 3);
  // One minute before midnight 23:30 is still on, although the same topic goes on with 00.15.
  EXPECT_EQ(U(TrayLine(reader, channel, {{2023, 7, 1}, 23, 59})), "ОРТ: Ночной эфир (23:30)");
  // A block without time lines: its text stands in line 3 and is not shown.
  EXPECT_FALSE(ShowDay(reader, channel, {2023, 7, 3}, now, TRussianLocale()).HasProgramme);
}

// A Cyrillic id in a Cyrillic folder, from one control file read by both programs: one
// file, named in UTF-8 on this system.
TEST(StoreAgreement, ACyrillicIdAndFolderAreOneFileForBothPrograms) {
  ScratchDir dir("store_agreement_cyrillic");
  for (const bool utf8 : {false, true}) {
    // The folder is emptied for each pass, so the second encoding cannot succeed on files the
    // first one left.
    std::filesystem::remove_all(dir.Str());
    std::filesystem::create_directories(dir.Str());
    const std::string text =
        "TARGET \"" + dir.Str() + "/Телегид\"\r\nCHANNEL + \"нтв\" \"НТВ\"\r\n";
    testutil::WriteFile(dir / "orvex.ctl", utf8 ? text : Cp866(text));
    orvex::TConfig config;
    orvex::testing_support::CapturedConsole console;
    ASSERT_TRUE(orvex::LoadControlFile(dir / "orvex.ctl", config));
    EXPECT_EQ(console.Take(), "");
    ASSERT_EQ(config.Channels.size(), 1u);
    // The extractor holds the id in 866 whichever encoding the control file came in.
    EXPECT_EQ(config.Channels[0].Id, Cp866("нтв"));
    std::string written;
    {
      // The inner block ends the writer's life before the viewer's store opens the same file.
      orvex::TTopicStore writer(config.TargetDir);
      // The name is kept for the checks after the block: month folder, then the day as file name
      // with the id as its extension.
      written = writer.TopicName(config.Channels[0], 7, 2);
      ASSERT_TRUE(writer.OpenTopic(config.Channels[0], 7, 2, Cp866("ВОСКРЕСЕНЬЕ 2 ИЮЛЯ НТВ"), 1,
                                   {12, 0, 0, 0, 28, 6, 2023}));
      writer.WriteEntry(Cp866("19.00 Сегодня"));
      writer.CloseTopic();
      writer.Finish();
    }
    if (NativePathStyle().Separator == '/') {
      EXPECT_EQ(written, dir.Str() + "/Телегид/07/02.нтв");
    }
    // The Unicode name on every system, whatever the ANSI code page of Win32.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / u8"Телегид" / "07" / u8"02.нтв"))
        << utf8;
    ASSERT_TRUE(platform::ModificationTime(written).has_value()) << utf8;
    test_support::SetModified(written, {2023, 7, 2}, -test_support::kPostedDaysBefore);

    TSettingsFile settings(dir / "orvexv.ini");
    TControl control;
    // The viewer's reader returns an error or nothing, so no value means that the load succeeded.
    ASSERT_FALSE(ReadControlFile(dir / "orvex.ctl", settings, control).has_value());
    const TStore reader(control.TargetDir, nullptr);
    EXPECT_EQ(U(TrayLine(reader, control.ChannelList[0], {{2023, 7, 2}, 19, 30})),
              "НТВ: Сегодня (19:00)")
        << utf8;
  }
}

}  // namespace
}  // namespace orvex::viewer::core
