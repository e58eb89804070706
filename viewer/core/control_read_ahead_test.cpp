// The start's control-file load made ahead and taken later: the same result as a load at
// the time it is taken, whatever changed in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/testutil.h"
#include "viewer/core/control_file.h"
#include "viewer/core/core_test_support.h"
#include "viewer/core/viewer_session.h"
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::core {
namespace {

using test_support::U;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

namespace fs = std::filesystem;

// 34 channels with Cyrillic ids and display names, a divider, one disabled, as users
// write them.
std::string ControlText(const std::string& extraLine = {}) {
  std::string text = Cp866("; программа передач\r\nTARGET \"/srv/tv\"\r\n");
  for (int i = 1; i <= 34; ++i) {
    const std::string n = std::to_string(i);
    const char sign = i == 7 ? '-' : '+';
    text += Cp866(std::string("CHANNEL ") + sign + " \"канал" + n + "\" \"Канал " + n +
                  " & <мир>\" \"Канал " + n + "\" " + (i % 3 == 0 ? "-" : "+") + "\r\n");
    if (i == 12) text += Cp866("DIVIDER \"канал12\"\r\n");
  }
  if (!extraLine.empty()) text += Cp866(extraLine) + "\r\n";
  return text;
}

// General's control-file path and a few hand-set flags (1251 ids).
std::string IniText(const std::string& control, const std::string& flags) {
  return "[General]\r\norvex.ctl=" + control + "\r\n[Watches]\r\n" + Utf8ToCp1251(flags);
}

struct TOutcome {
  std::optional<std::string> Error;
  std::vector<std::string> Channels;  // id, title and flag of each, as one line
  std::optional<std::string> Ini;     // the file after the load, none when absent

  bool operator==(const TOutcome&) const = default;
};

TOutcome Outcome(const std::optional<TControlError>& error, const TControl& control,
                 const std::string& ini) {
  TOutcome outcome;
  if (error) outcome.Error = U(error->Text());
  for (const TChannel& channel : control.ChannelList)
    outcome.Channels.push_back(U(channel.Id) + "|" + U(channel.Title) + "|" +
                               (channel.Watched ? "1" : "0") + (channel.Divider ? "|-" : ""));
  if (fs::exists(ini)) outcome.Ini = ReadFile(ini);
  return outcome;
}

class ControlReadAheadTest : public ::testing::Test {
 public:  // the table's changes reach the files through the fixture
  ScratchDir Dir_{"control_ahead"};
  std::string Ini_ = Dir_ / "orvexv.ini";
  std::string Control_ = Dir_ / "orvex.ctl";
  std::string Other_ = Dir_ / "other.ctl";
  // A first start finds "orvex.ctl" in the current folder.
  fs::path Started_ = fs::current_path();

  ControlReadAheadTest() { fs::current_path(Dir_.Path()); }
  ~ControlReadAheadTest() override { fs::current_path(Started_); }

  void Restore(const std::optional<std::string>& ini) {
    if (fs::exists(Ini_)) fs::permissions(Ini_, fs::perms::owner_read | fs::perms::owner_write);
    if (ini) {
      WriteFile(Ini_, *ini);
    } else {
      fs::remove(Ini_);
    }
  }
};

// Each row: the files as the read-ahead finds them, what changes before the start takes
// its load, whether it may take it. The outcome must be a load's at the time of taking:
// the same files loaded again from the state after the change.
TEST_F(ControlReadAheadTest, TakenOnlyWhereNothingChangedAndAlwaysAsALoadThen) {
  struct Case {
    const char* Name;
    bool Ini;  // orvexv.ini there at the start (else a first start)
    std::function<void(ControlReadAheadTest&)> Change;
    bool Taken;
  };
  const std::string flags = "канал2=0\r\nканал3=1\r\n";
  const Case cases[] = {
      {"nothing changed", true, [](ControlReadAheadTest&) {}, true},
      {"a first start, nothing changed", false, [](ControlReadAheadTest&) {}, true},
      {"a channel added to the control file", true,
       [](ControlReadAheadTest& t) {
         WriteFile(t.Control_, ControlText("CHANNEL + \"новый\" \"Новый\" \"\" +"));
       },
       false},
      {"the control file broken", true,
       [](ControlReadAheadTest& t) { WriteFile(t.Control_, ControlText("DIVIDER \"нет\"")); },
       false},
      {"the control file removed", true, [](ControlReadAheadTest& t) { fs::remove(t.Control_); },
       false},
      {"a flag set by hand", true,
       [&](ControlReadAheadTest& t) {
         WriteFile(t.Ini_, IniText(t.Control_, "канал2=1\r\nканал5=0\r\n"));
       },
       false},
      // A relative control-file path leads elsewhere from another folder.
      {"a first start, the current folder changed", false,
       [](ControlReadAheadTest& t) {
         fs::create_directories(t.Dir_ / "elsewhere");
         WriteFile(t.Dir_ / "elsewhere/orvex.ctl", ControlText("CHANNEL + \"там\" \"Там\" \"\" +"));
         fs::current_path(t.Dir_ / "elsewhere");
       },
       false},
      {"orvexv.ini names another control file", true,
       [&](ControlReadAheadTest& t) { WriteFile(t.Ini_, IniText(t.Other_, flags)); }, false},
      // Still refused at the first CHANNEL line, the flags before it kept as they were.
      {"orvexv.ini made read-only", true,
       [](ControlReadAheadTest& t) { fs::permissions(t.Ini_, fs::perms::owner_read); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Control_, ControlText());
    WriteFile(Other_, ControlText("CHANNEL + \"другой\" \"Другой\" \"\" +"));
    Restore(c.Ini ? std::optional<std::string>(IniText(Control_, flags)) : std::nullopt);
    const std::optional<std::string> before =
        fs::exists(Ini_) ? std::optional<std::string>(ReadFile(Ini_)) : std::nullopt;

    TControlLoadAhead load = LoadControlAhead(Ini_);
    // Made ahead, the load writes nothing.
    EXPECT_EQ(fs::exists(Ini_) ? std::optional<std::string>(ReadFile(Ini_)) : std::nullopt, before);
    c.Change(*this);
    const std::optional<std::string> changed =
        fs::exists(Ini_) ? std::optional<std::string>(ReadFile(Ini_)) : std::nullopt;
    const bool readOnly = fs::exists(Ini_) && (fs::status(Ini_).permissions() &
                                               fs::perms::owner_write) == fs::perms::none;

    TSettingsFile settings(Ini_);
    TControl control;
    std::optional<TControlError> error;
    EXPECT_EQ(TakeControlLoad(std::move(load), settings, control, error), c.Taken);
    if (!c.Taken) error = ReadControlFile(settings, control);
    const TOutcome taken = Outcome(error, control, Ini_);

    Restore(changed);
    if (readOnly) fs::permissions(Ini_, fs::perms::owner_read);
    TSettingsFile again(Ini_);
    TControl reference;
    const std::optional<TControlError> referenceError = ReadControlFile(again, reference);
    EXPECT_EQ(taken, Outcome(referenceError, reference, Ini_));
    if (c.Taken) {
      EXPECT_FALSE(taken.Error.has_value()) << *taken.Error;
    }
    Restore(std::nullopt);
    fs::current_path(Dir_.Path());
  }
}

// The session takes the load once, at its first ReadControlFile, and loads anew where the
// files changed since.
TEST_F(ControlReadAheadTest, TheSessionTakesItsFirstLoadFromIt) {
  WriteFile(Control_, ControlText());
  WriteFile(Ini_, IniText(Control_, ""));
  TViewerSession session(
      Ini_, [] { return TNow{}; }, nullptr);
  session.SetLoadedAhead(LoadControlAhead(Ini_));
  WriteFile(Control_, ControlText("CHANNEL + \"новый\" \"Новый\" \"\" +"));
  std::string error;
  ASSERT_TRUE(session.ReadControlFile(error)) << U(error);
  ASSERT_EQ(session.ChannelCount(), 34);
  EXPECT_EQ(U(session.Channels().back().Id), "новый");
  EXPECT_EQ(ReadFile(Ini_).find(Utf8ToCp1251("новый=1")) != std::string::npos, true);
}

}  // namespace
}  // namespace orvex::viewer::core
