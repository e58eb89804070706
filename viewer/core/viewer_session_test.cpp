/*
 * Drives TViewerSession from a scratch folder that holds its control file, its ini file and its
 * programme store, with a clock fixed by the fixture. The usual path writes the control file
 * first, then the topics, then calls Start, which loads the channels; the checks read what the
 * session returns or what it left in the ini file. Window behaviour is checked through a recorder
 * that turns the session's calls into an ordered list of strings, so a changed order of steps
 * fails as surely as a missing one. The last few tests need no session and call static helpers or
 * the instance key directly.
 */
#include "viewer/core/viewer_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "viewer/core/core_test_support.h"
#include "viewer/core/instance_key.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using test_support::WriteTopic;

// The day number matters: the expected "date 2" steps further down come from this date.
const TDate kSunday{2023, 7, 2};

class ViewerSessionTest : public ::testing::Test {
 protected:
  // The control file, the ini file and the store lie under this one folder.
  ViewerSessionTest() : Dir_("viewer_session") {}

  // orvex.ctl of these channel lines (UTF-8 here, 866 on disk) over the scratch store.
  void Control(const std::vector<std::string>& channels) {
    // The slash binds tighter than the plus signs, so the store path is joined first and then put
    // between the quotes. The result is an absolute TARGET, which keeps the tests independent of
    // the working directory.
    std::string text = Cp866("TARGET \"" + Dir_ / "store" + "\"") + "\r\n";
    for (const std::string& line : channels) text += Cp866(line) + "\r\n";
    testutil::WriteFile(Dir_ / "orvex.ctl", text);
  }

  void Ini(const std::string& text) { testutil::WriteFile(Dir_ / "orvexv.ini", text); }

  // A session started in the scratch folder, the control file loaded.
  TViewerSession& Start() {
    // Both callbacks capture the fixture and read its fields when called, so a test that changed
    // Now_ after Start would move the session's clock too.
    Session_ = std::make_unique<TViewerSession>(
        Dir_ / "orvexv.ini", [this] { return Now_; },
        [this](const std::string& caption, const std::string& text) {
          Errors_.push_back(U(caption) + ": " + U(text));
        });
    // The path has to be stored before the read: without this key the session would look for the
    // default "orvex.ctl", not the file in the scratch folder. It also leaves a key in orvexv.ini,
    // which matters to tests that compare the whole file.
    Session_->Settings().WriteString(kGeneral, kControlFileKey, Dir_ / "orvex.ctl");
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(Session_->ReadControlFile(error)) << U(error);
    return *Session_;
  }

  // Flattens each item to "tag caption", with a suffix when it is disabled, so a whole menu
  // compares as one list and a failure prints readably.
  static std::vector<std::string> Captions(const std::vector<TTrayItem>& items) {
    std::vector<std::string> captions;
    for (const TTrayItem& item : items) {
      captions.push_back(std::to_string(item.Tag) + " " + U(item.Caption) +
                         (item.Enabled ? "" : " (disabled)"));
    }
    return captions;
  }

  // Declaration order matters: members are destroyed in reverse, so Session_ goes first, while the
  // folder, the clock and the error list its callbacks use still exist.
  testutil::ScratchDir Dir_;
  // 21:05 on kSunday: a programme listed at 21:00 has begun and one at 22:00 has not.
  TNow Now_{kSunday, 21, 5};
  std::vector<std::string> Errors_;
  std::unique_ptr<TViewerSession> Session_;
};

TEST_F(ViewerSessionTest, AControlFileErrorGivesTheBoxTextAndNoChannels) {
  // Built by hand because Start expects the control file to load.
  TViewerSession session(
      Dir_ / "orvexv.ini", [this] { return Now_; }, nullptr);
  session.Settings().WriteString(kGeneral, kControlFileKey, Dir_ / "absent.ctl");
  std::string error;
  EXPECT_FALSE(session.ReadControlFile(error));
  EXPECT_EQ(U(error), Dir_ / "absent.ctl" + "(0): не смогли открыть");
  EXPECT_EQ(session.ChannelCount(), 0);
}

TEST_F(ViewerSessionTest, ARelativeTargetLiesBesideTheControlFileOnlyWhenAsked) {
  const std::filesystem::path tv = Dir_ / "tv";
  std::filesystem::create_directories(tv);
  const std::string control = (tv / "orvex.ctl").string();
  testutil::WriteFile(control, Cp866("TARGET \"store\"\r\nCHANNEL + \"ort\" \"ОРТ\" \"\" +\r\n"));
  // One control file is read twice, with only the flag changed: first "store" stays relative as
  // written, then it is placed under the folder of the control file.
  for (const bool beside : {false, true}) {
    TViewerSession session(
        Dir_ / "orvexv.ini", [this] { return Now_; }, nullptr);
    session.SetTargetBesideControlFile(beside);
    session.Settings().WriteString(kGeneral, kControlFileKey, control);
    std::string error;
    ASSERT_TRUE(session.ReadControlFile(error)) << U(error);
    // The expected path goes through AddBackslash because TargetDir is compared with its ending
    // included.
    EXPECT_EQ(session.TargetDir(),
              AddBackslash(beside ? (tv / "store").string() : std::string("store")));
  }
}

TEST_F(ViewerSessionTest, TrayItemsFollowTheWatchedChannelsAndTheirDividers) {
  // The closing plus makes a channel watched from the start. ntv lacks it and gets no tray item,
  // yet it still takes up a number, so rtr has tag 3 and not 2.
  Control({"CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +", "CHANNEL + \"ntv\" \"НТВ\"",
           "CHANNEL + \"rtr\" \"РТР\" \"РТР\" +", "DIVIDER \"ort\"", "DIVIDER \"rtr\""});
  WriteTopic(Dir_ / "store", kSunday, "ort", {"06:00 Утро", "21:00 Время"});
  // Nothing has begun on rtr by 21:05, hence the expected "ничего".
  WriteTopic(Dir_ / "store", kSunday, "rtr", {"22:00 Ночь"});
  TViewerSession& session = Start();
  // A divider after the last watched channel leaves no separator behind.
  EXPECT_EQ(Captions(session.TrayItems()),
            (std::vector<std::string>{"1 Первый канал: Время (21:00)", "729 -", "3 РТР: ничего"}));
  // SetWatched takes an index from 0 while tray tags count from 1, so 0 and 2 here are the items
  // tagged 1 and 3. With both off, one disabled line stands in for the empty menu.
  session.SetWatched(0, false);
  session.SetWatched(2, false);
  EXPECT_EQ(Captions(session.TrayItems()),
            (std::vector<std::string>{"729 наблюдение отключено (disabled)"}));
}

TEST_F(ViewerSessionTest, InformerChannelRotatesOrStaysOnTheSelectedOne) {
  Control(
      {"CHANNEL + \"a\" \"A\" \"A\" +", "CHANNEL + \"b\" \"B\"", "CHANNEL + \"c\" \"C\" \"C\" +"});
  TViewerSession& session = Start();
  struct Step {
    bool ByTimer;
    bool Tiny;
    // An index from 0, like the selected channel passed in below.
    int Expected;
  };
  // Normal mode rotates over the watched ones; tiny mode (key absent: true) and a direct
  // call keep to the selected channel without moving the rotation.
  const Step steps[] = {
      {true, false, 0}, {true, false, 2}, {true, true, 1}, {false, false, 1}, {true, false, 0}};
  for (const Step& step : steps) {
    EXPECT_EQ(session.InformerChannel(1, step.ByTimer, step.Tiny), step.Expected);
  }
  // Replaces the whole ini file under a running session. The channels are already loaded, so
  // losing the control file key does no harm, and the next call must see the new value. With the
  // key at 0, tiny mode rotates as well and goes on from 0 to 2.
  Ini("[General]\r\nOneChannelWhileRoll=0\r\n");
  EXPECT_EQ(session.InformerChannel(1, true, true), 2);
  session.SetWatched(0, false);
  session.SetWatched(2, false);
  EXPECT_EQ(session.InformerChannel(1, true, false), 1);  // none watched: the selected one
}

TEST_F(ViewerSessionTest, EachSettingIsReadWithTheDefaultOfItsPlace) {
  Control({"CHANNEL + \"a\" \"A\"", "CHANNEL + \"b\" \"B\""});
  TViewerSession& session = Start();
  // Without the keys: the designed start, and the two defaults of OneChannelWhileRoll.
  EXPECT_EQ(session.StartChannel(), 0);
  // With no Top key the caller's own value comes back.
  EXPECT_EQ(session.StoredTop(137), 137);
  EXPECT_FALSE(session.StartRolled());
  EXPECT_FALSE(session.StartMinimized());
  EXPECT_TRUE(session.InformerShown());
  // The argument says that the window is tiny. With the key absent the watch box stays enabled,
  // yet the dialog below shows OneChannelWhileRoll as set: one key, two defaults.
  EXPECT_TRUE(session.WatchChannelEnabled(true));
  EXPECT_TRUE(session.SpaceTogglesWatch(true));
  const TSettingsForm defaults = session.ReadSettingsForm();
  EXPECT_EQ(defaults.DefaultChannel, 0);
  EXPECT_TRUE(defaults.Informer);
  EXPECT_TRUE(defaults.OneChannelWhileRoll);
  EXPECT_EQ(defaults.ControlFile, Dir_ / "orvex.ctl");

  // Only indices 0 and 1 exist, so 5 tells the two readers apart: the start falls back to channel
  // 0, while the dialog gets -1.
  session.Settings().WriteInteger(kGeneral, "DefaultChannel", 5);
  session.Settings().WriteBool(kGeneral, "OneChannelWhileRoll", true);
  EXPECT_EQ(session.StartChannel(), 0);                      // beyond the list: the first channel
  EXPECT_EQ(session.ReadSettingsForm().DefaultChannel, -1);  // the dialog selects none
  EXPECT_FALSE(session.WatchChannelEnabled(true));
  EXPECT_TRUE(session.WatchChannelEnabled(false));
}

TEST_F(ViewerSessionTest, SavingTheDialogWritesInOrderAndTellsWhatApplies) {
  Control({"CHANNEL + \"a\" \"A\""});
  TViewerSession& session = Start();
  // Empties the file after Start so that the control file key written there is gone. The
  // comparison below then sees just the keys that saving writes, in their order.
  Ini("");
  TSettingsForm form;
  form.DefaultChannel = -1;
  form.Informer = false;
  form.ControlFile = "tv.ctl";
  // The second argument is the tiny state. In the normal window the result carries the informer's
  // visibility and leaves the watch box alone; in the tiny one it is the other way round, with an
  // empty optional meaning that nothing is to be changed.
  const TSettingsApplied normal = session.SaveSettingsForm(form, false, true);
  EXPECT_EQ(testutil::ReadFile(Dir_ / "orvexv.ini"),
            "[General]\r\nDefaultChannel=-1\r\nStartMinimized=0\r\nStartRolled=0\r\n"
            "Informer=0\r\nOneChannelWhileRoll=1\r\norvex.ctl=tv.ctl\r\n");
  EXPECT_EQ(normal.InformerVisible, false);
  EXPECT_FALSE(normal.WatchChannelEnabled.has_value());
  EXPECT_TRUE(normal.RestartMessage);
  const TSettingsApplied tiny = session.SaveSettingsForm(form, true, false);
  EXPECT_FALSE(tiny.InformerVisible.has_value());
  EXPECT_EQ(tiny.WatchChannelEnabled, false);
  EXPECT_FALSE(tiny.RestartMessage);
}

// Records the steps a session asks of its window.
class TRecorder final : public TSessionWindow {
 public:
  // Only calls that change the window are recorded. The queries leave no entry, so the session may
  // ask for the place or the selection as often as it likes without upsetting an expected list.
  std::vector<std::string> Steps;
  bool Tiny = false;
  int Selected = 0;
  int LeftPlace = 191;
  int TopPlace = 137;

  void ShowChannels(const std::vector<TChannel>& channels) override {
    Steps.push_back("channels " + std::to_string(channels.size()));
  }
  int SelectedChannel() const override { return Selected; }
  // Keeps the index as well as recording it, so a later SelectedChannel answers as a real window
  // would.
  void SelectChannel(int index) override {
    Selected = index;
    Steps.push_back("select " + std::to_string(index));
  }
  void SetColumnWidths() override { Steps.push_back("columns"); }
  void ShowDate(const TDate& date) override { Steps.push_back("date " + std::to_string(date.Day)); }
  void ChannelSelectorChange() override { Steps.push_back("channel change"); }
  void StartInformer() override { Steps.push_back("informer timer"); }
  int Left() const override { return LeftPlace; }
  int Top() const override { return TopPlace; }
  void MoveTo(int left, int top) override {
    LeftPlace = left;
    TopPlace = top;
    Steps.push_back("move " + std::to_string(left) + "," + std::to_string(top));
  }
  void ShowInformer(bool shown) override { Steps.push_back(shown ? "informer" : "no informer"); }
  bool IsTiny() const override { return Tiny; }
  // Every expected tiny top is the normal top plus this 24, for example 137 and 161.
  int CurrentCaptionOffset() override { return 24; }
  void HideWindow() override { Steps.push_back("hide"); }
  // Stores the new state and place, which the session reads back when it returns to normal or
  // saves the position.
  void SetFrame(bool tiny, int left, int top) override {
    Tiny = tiny;
    LeftPlace = left;
    TopPlace = top;
    Steps.push_back(std::string(tiny ? "tiny " : "normal ") + std::to_string(left) + "," +
                    std::to_string(top));
  }
  void EnableControls(bool dayControls, bool watch) override {
    Steps.push_back(std::string(dayControls ? "day on" : "day off") +
                    (watch ? ", watch on" : ", watch off"));
  }
  void ShowWindow() override { Steps.push_back("show"); }
  void RestoreWindow() override { Steps.push_back("restore"); }
  void MinimizeToTray() override { Steps.push_back("to tray"); }
  void ClearTrayItems() override { Steps.push_back("clear tray"); }
  // Submenus get two lines more than the main menu, so a test can tell which limit was applied at
  // which depth.
  int TrayMenuRoom(int depth) const override { return depth == 0 ? Room : Room + 2; }
  // One '>' per submenu level goes in front, so ">>tray 5" is an item two levels down. The caption
  // is recorded unconverted.
  void AddTrayItem(const TTrayItem& item, int depth) override {
    Steps.push_back((depth > 0 ? std::string(static_cast<std::size_t>(depth), '>') : "") + "tray " +
                    std::to_string(item.Tag) + " " + item.Caption);
  }
  // Large enough that no submenu is needed unless a test lowers it.
  int Room = 100;
};

using TSteps = std::vector<std::string>;

TEST_F(ViewerSessionTest, LongTitlesAreCutInTheTrayMenuAndTheInformer) {
  Control({"CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +", "CHANNEL + \"ntv\" \"НТВ\" \"НТВ\" +"});
  std::string title;
  while (title.size() < 600) title += "Очень длинное название & <передачи> ";  // 300 letters
  WriteTopic(Dir_ / "store", kSunday, "ort", {"21:00 " + title});
  WriteTopic(Dir_ / "store", kSunday, "ntv", {"21:00 Время"});
  TViewerSession& session = Start();
  const std::vector<TTrayItem> items = session.TrayItems();
  // Fatal, because the items are indexed right after it.
  ASSERT_EQ(items.size(), 2u);
  const std::string caption = U(items[0].Caption);
  EXPECT_TRUE(caption.starts_with("Первый канал: Очень длинное"));
  EXPECT_TRUE(
      caption.ends_with("…"
                        " (21:00)"));
  // The 8 is the length of " (21:00)". The time is added after the cut and so survives it, and the
  // ellipsis counts within kTrayTextWidth.
  EXPECT_EQ(items[0].Caption.size(), kTrayTextWidth + 8);
  EXPECT_EQ(items[0].Hint, session.TrayLine(0));  // the whole line
  EXPECT_EQ(U(items[1].Caption), "НТВ: Время (21:00)");
  // A caption that was not cut needs no hint.
  EXPECT_TRUE(items[1].Hint.empty());
  const std::string informer = session.InformerLine(0);
  // Only the title is limited: the channel and the time in front come on top of
  // kInformerTitleWidth, and the ellipsis is part of that width.
  EXPECT_EQ(informer.size(), std::string(W("Первый канал: 21:00 - ")).size() + kInformerTitleWidth);
  EXPECT_TRUE(U(informer).ends_with("…"));
  // A line without a time is cut at its end.
  EXPECT_EQ(U(TrayCaption(W(std::string(70, 'x') + ": ничего"))), std::string(59, 'x') + "…");
}

TEST_F(ViewerSessionTest, StartWindowTakesItsStepsInOrder) {
  Control({"CHANNEL + \"a\" \"A\"", "CHANNEL + \"b\" \"B\""});
  TViewerSession& session = Start();
  // Any value but -1 will do: it proves that StartWindow resets the rotation.
  session.SetRotationIndex(1);
  TRecorder first;
  session.StartWindow(first);
  EXPECT_EQ(first.Steps, (TSteps{"channels 2", "select 0", "columns", "date 2", "channel change",
                                 "informer timer", "move 191,137", "informer"}));
  EXPECT_EQ(session.RotationIndex(), -1);
  session.Settings().WriteInteger(kGeneral, "DefaultChannel", 1);
  // 0x1F is 31, the top in the expected "move 191,31". Left is not stored, so the window's own 191
  // stays.
  session.Settings().WriteInteger(kGeneral, "Top", 0x1F);
  session.Settings().WriteBool(kGeneral, "Informer", false);
  session.Settings().WriteBool(kGeneral, "StartRolled", true);
  TRecorder second;
  session.StartWindow(second);
  // A rolled start first goes through the full normal start and only then turns tiny, at 31 + 24 =
  // 55. The informer is switched off for the normal window but still shown in the tiny one.
  EXPECT_EQ(second.Steps,
            (TSteps{"channels 2", "select 1", "columns", "date 2", "channel change",
                    "informer timer", "move 191,31", "no informer", "hide", "tiny 191,55",
                    "informer", "day off, watch on", "select 1", "show"}));
}

TEST_F(ViewerSessionTest, TinyAndBackMoveByTheCaptionAndKeepTheChannel) {
  Control({"CHANNEL + \"a\" \"A\"", "CHANNEL + \"b\" \"B\""});
  TViewerSession& session = Start();
  session.Settings().WriteBool(kGeneral, "Informer", false);
  session.Settings().WriteBool(kGeneral, "OneChannelWhileRoll", true);
  TRecorder window;
  window.Selected = 1;
  session.SetTiny(window, false);  // already normal: nothing
  EXPECT_TRUE(window.Steps.empty());
  session.SetTiny(window, true);
  session.SetTiny(window, false);
  // The top goes 137 + 24 = 161 and back to 137. The frame changes between hide and show, and the
  // channel is selected again each time, after the controls are set.
  EXPECT_EQ(window.Steps, (TSteps{"hide", "tiny 191,161", "informer", "day off, watch off",
                                  "select 1", "show", "hide", "normal 191,137", "no informer",
                                  "day on, watch on", "select 1", "show"}));
}

TEST_F(ViewerSessionTest, QuittingWhileTinyStoresTheNormalWindowsTop) {
  Control({"CHANNEL + \"a\" \"A\""});
  TViewerSession& session = Start();
  TRecorder window;
  window.LeftPlace = 300;
  window.TopPlace = 200;
  session.StoreWindowPosition(window);
  EXPECT_EQ(session.StoredTop(0), 200);
  session.SetTiny(window, true);
  EXPECT_EQ(window.TopPlace, 224);
  // The window stands at 224, but 224 - 24 = 200 is stored. Storing 224 would push the next start
  // down by a caption.
  session.StoreWindowPosition(window);
  EXPECT_EQ(session.StoredTop(0), 200);
  EXPECT_EQ(session.StoredLeft(0), 300);
  // Start after start from the stored place, quitting tiny each time: no creep.
  for (int start = 0; start < 3; ++start) {
    // A fresh recorder begins at 137, so reaching 224 proves that the stored 200 was used and 24
    // added once.
    TRecorder next;
    session.Settings().WriteBool(kGeneral, "StartRolled", true);
    session.StartWindow(next);
    EXPECT_EQ(next.TopPlace, 224);
    session.StoreWindowPosition(next);
    EXPECT_EQ(session.StoredTop(0), 200);
  }
}

TEST_F(ViewerSessionTest, ATrayLineShowsTodaysGridOfItsChannelInTheNormalWindow) {
  Control({"CHANNEL + \"a\" \"A\"", "CHANNEL + \"b\" \"B\""});
  TViewerSession& session = Start();
  TRecorder window;
  window.Tiny = true;
  window.TopPlace = 161;
  // Neither tag belongs to a channel, so choosing one must leave the window untouched.
  for (const int tag : {kTrayTagDesigned, kTrayTagSeparator}) session.ChooseTrayItem(window, tag);
  EXPECT_TRUE(window.Steps.empty());
  session.ChooseTrayItem(window, 2);
  // Tag 2 is channel index 1. The date and the channel are set before the window leaves tiny mode,
  // and restoring it comes last.
  EXPECT_EQ(window.Steps, (TSteps{"date 2", "select 1", "channel change", "hide", "normal 191,137",
                                  "informer", "day on, watch on", "select 1", "show", "restore"}));
}

TEST_F(ViewerSessionTest, TheTrayMenuIsRebuiltFromTheWatchedChannels) {
  Control({"CHANNEL + \"a\" \"A\" \"A\" +", "CHANNEL + \"b\" \"B\"",
           "CHANNEL + \"c\" \"C\" \"C\" +", "DIVIDER \"a\""});
  TViewerSession& session = Start();
  TRecorder window;
  session.RebuildTrayMenu(window);
  // Fatal, since the entries are indexed below. Only the start of a channel's line is compared,
  // because the programme text follows it.
  ASSERT_EQ(window.Steps.size(), 4u);
  EXPECT_EQ(window.Steps[0], "clear tray");
  EXPECT_TRUE(window.Steps[1].starts_with("tray 1 A"));
  EXPECT_EQ(window.Steps[2], "tray 729 -");
  EXPECT_TRUE(window.Steps[3].starts_with("tray 3 C"));
}

TEST_F(ViewerSessionTest, WatchedChannelsBeyondTheScreenGoIntoMoreSubmenus) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) {
    const std::string id = "c" + std::to_string(i);
    lines.push_back("CHANNEL + \"" + id + "\" \"" + id + "\" \"" + id + "\" +");
  }
  lines.push_back("DIVIDER \"c2\"");  // at the edge of the main menu's part
  lines.push_back("DIVIDER \"c3\"");  // inside the first submenu
  Control(lines);
  TViewerSession& session = Start();
  TRecorder window;
  window.Room = 3;  // the main menu: 2 lines and "Ещё"; a submenu: 4 lines and "Ещё"
  session.RebuildTrayMenu(window);
  std::vector<std::string> tags;
  // Cuts each step before the channel name, which begins with "c". Steps without " c", such as
  // "tray 729 -", make find return npos and stay whole.
  for (const std::string& step : window.Steps) tags.push_back(step.substr(0, step.find(" c")));
  // In order the lines are 1, 2, -, 3, -, 4, 5 and so on. The main menu takes 1 and 2; the first
  // submenu's four are -, 3, -, 4, and its leading divider is not shown; the next takes 5 to 8,
  // and the last four fit without a further submenu.
  EXPECT_EQ(tags, (TSteps{"clear tray", "tray 1", "tray 2", ">tray 3", ">tray 729 -", ">tray 4",
                          ">>tray 5", ">>tray 6", ">>tray 7", ">>tray 8", ">>>tray 9", ">>>tray 10",
                          ">>>tray 11", ">>>tray 12"}));
  // Room for all: no submenu.
  TRecorder wide;
  session.RebuildTrayMenu(wide);
  // One clearing step, twelve channels and both dividers: the one after c2 shows here because no
  // menu ends there.
  EXPECT_EQ(wide.Steps.size(), 1u + 12u + 2u);
}

TEST(ViewerSession, TheTitleColumnKeepsItsDesignedWidthWhereThereIsRoom) {
  EXPECT_EQ(TViewerSession::TitleColumnWidth(571, 569), 525);  // no scroll bar
  // The second argument falls by 16 but the column only by 12, from 525 to 513, so plain
  // subtraction from the designed width would fail here.
  EXPECT_EQ(TViewerSession::TitleColumnWidth(571, 553), 513);  // beside a 16-pixel one
  // Too little room gives 0, not a negative width.
  EXPECT_EQ(TViewerSession::TitleColumnWidth(30, 20), 0);
}

TEST(ViewerSession, TheInstanceKeyNamesTheUserAndTheFolder) {
  const std::string key = InstanceKey("anna", "/home/anna/.config/orvex");
  EXPECT_EQ(key, InstanceKey("anna", "/home/anna/.config/orvex"));
  // The prefix "orvexv-" has 7 characters and 16 more follow, whatever the length of the user name
  // and the folder.
  EXPECT_EQ(key.size(), 7u + 16u);
  EXPECT_TRUE(key.starts_with("orvexv-"));
  EXPECT_NE(key, InstanceKey("boris", "/home/anna/.config/orvex"));
  EXPECT_NE(key, InstanceKey("anna", "/home/anna/tv"));
  // Both pairs join to "abc", so simply running the two parts together would give one key for two
  // different pairs.
  EXPECT_NE(InstanceKey("ab", "c"), InstanceKey("a", "bc"));
}

TEST(ViewerSession, RowToSelectFallsBackToTheLastRowThenTheFirst) {
  EXPECT_EQ(TViewerSession::RowToSelect(3, 5), 3);
  // Row 7 is past the end of five rows, so the last one, 4, is taken. Row 0 is not accepted as a
  // choice and falls back the same way.
  EXPECT_EQ(TViewerSession::RowToSelect(7, 5), 4);
  EXPECT_EQ(TViewerSession::RowToSelect(0, 5), 4);
  // With a single row the last index would be 0, so the result is held at 1.
  EXPECT_EQ(TViewerSession::RowToSelect(2, 1), 1);
}

}  // namespace
}  // namespace orvex::viewer::core
