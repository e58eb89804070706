/*
 * Reads the viewer's options from the settings file, pairing a key with the default that suits the
 * place asking. The functions keep no state and write nothing, so a changed setting shows at the
 * next call. Range checks are left to the callers, except for the reminder lead.
 */
#include "viewer/core/viewer_settings.h"

namespace orvex::viewer::core {

int StoredDefaultChannel(const TSettingsFile& settings) {
  return settings.ReadInteger(kGeneral, kDefaultChannelKey, 0);
}

int StoredTop(const TSettingsFile& settings, int current) {
  return settings.ReadInteger(kGeneral, kTopKey, current);
}

int StoredLeft(const TSettingsFile& settings, int current) {
  return settings.ReadInteger(kGeneral, kLeftKey, current);
}

bool StoredStartMinimized(const TSettingsFile& settings) {
  return settings.ReadBool(kGeneral, kStartMinimizedKey, false);
}

bool StoredStartRolled(const TSettingsFile& settings) {
  return settings.ReadBool(kGeneral, kStartRolledKey, false);
}

bool StoredInformer(const TSettingsFile& settings) {
  return settings.ReadBool(kGeneral, kInformerKey, true);
}

bool OneChannelWhileRollForWatchBox(const TSettingsFile& settings) {
  return settings.ReadBool(kGeneral, kOneChannelWhileRollKey, false);
}

// Shares its key with the function above; the two differ only while the key is absent.
bool OneChannelWhileRollForInformer(const TSettingsFile& settings) {
  return settings.ReadBool(kGeneral, kOneChannelWhileRollKey, true);
}

std::string StoredControlFile(const TSettingsFile& settings) {
  return settings.ReadString(kGeneral, kControlFileKey, kDefaultControlFile);
}

bool StoredWatch(const TSettingsFile& settings, const std::string& channelId, bool fromControl) {
  return settings.ReadBool(kWatches, channelId, fromControl);
}

int StoredReminderLead(const TSettingsFile& settings) {
  const int lead = settings.ReadInteger(kGeneral, kReminderLeadKey, kDefaultReminderLead);
  // Both ends are valid: 0 and 1440 are returned as stored, while -1 and 1441 give 5, not the
  // nearest limit.
  return lead < 0 || lead > kMaxReminderLead ? kDefaultReminderLead : lead;
}

}  // namespace orvex::viewer::core
