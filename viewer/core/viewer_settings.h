// The keys of orvexv.ini in one table, and one accessor for each place that reads a key
// with a default of its own. Key names are spelt here only: a misspelt name elsewhere
// would read as an absent key and fall back to its default unseen.
#pragma once

#include <string>

#include "viewer/core/settings_file.h"

namespace orvex::viewer::core {

// Sections.
inline constexpr const char* kGeneral = "General";
inline constexpr const char* kWatches = "Watches";  // a key per channel id: its watch flag

// General's keys.
inline constexpr const char* kDefaultChannelKey = "DefaultChannel";
inline constexpr const char* kTopKey = "Top";
inline constexpr const char* kLeftKey = "Left";
inline constexpr const char* kStartMinimizedKey = "StartMinimized";
inline constexpr const char* kStartRolledKey = "StartRolled";
inline constexpr const char* kInformerKey = "Informer";
inline constexpr const char* kOneChannelWhileRollKey = "OneChannelWhileRoll";
inline constexpr const char* kReminderLeadKey = "ReminderLead";
// The key of the control-file path is the default path itself.
inline constexpr const char* kControlFileKey = "orvex.ctl";
inline constexpr const char* kDefaultControlFile = "orvex.ctl";

// The reading places, each with its default in brackets.

// General/DefaultChannel [0], as stored, whether or not it names a channel.
int StoredDefaultChannel(const TSettingsFile& settings);
// General/Top and General/Left [the window's current place].
int StoredTop(const TSettingsFile& settings, int current);
int StoredLeft(const TSettingsFile& settings, int current);
// General/StartMinimized [false], General/StartRolled [false].
bool StoredStartMinimized(const TSettingsFile& settings);
bool StoredStartRolled(const TSettingsFile& settings);
// General/Informer [true].
bool StoredInformer(const TSettingsFile& settings);
// General/OneChannelWhileRoll is read with two defaults: [false] where it disables the
// watch check box in tiny mode, [true] where it holds the informer on the selected
// channel in tiny mode and where the settings dialog shows it.
bool OneChannelWhileRollForWatchBox(const TSettingsFile& settings);
bool OneChannelWhileRollForInformer(const TSettingsFile& settings);
// General/ReminderLead [5]: minutes before a reminded programme's start that its
// notification comes, 0 to 1440 (0: at the start); anything else gives the default.
inline constexpr int kDefaultReminderLead = 5;
inline constexpr int kMaxReminderLead = 1440;
int StoredReminderLead(const TSettingsFile& settings);
// General/"orvex.ctl" ["orvex.ctl"].
std::string StoredControlFile(const TSettingsFile& settings);
// Watches/<channel id> [the control file's own flag].
bool StoredWatch(const TSettingsFile& settings, const std::string& channelId, bool fromControl);

}  // namespace orvex::viewer::core
