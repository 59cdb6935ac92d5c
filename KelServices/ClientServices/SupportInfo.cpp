/*
 * Builds the support report as one text and sends it to the world server.
 * ClientServices_BuildSupportInfo checks the text and the connection, lets ClientSupportBuildText
 * put the machine, account and character sections behind the user's words, and packs the result
 * into a message. The sections grow line by line through AddLine, which bounds both the single
 * line and the whole report. What this layer cannot know about the character comes through
 * s_hooks, and the map id from s_currentMapId; the game sets both beforehand.
 */
#include "ClientServices/SupportInfo.h"

#include <cstdarg>

#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "Net/Opcodes.h"
#include "Os/OsSystem.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "WDataStore.h"

namespace {

// Starts with every hook null, so each use tests the pointer before it calls.
SUPPORTINFOHOOKS s_hooks = {};
uint32_t s_currentMapId = 0;

const char kBuildText[] = "Kel [Release Assertions Enabled] Build 3810 (Aug 23 2004 18:05:52)";

// Appends one described line, formatted into a line buffer first (which cuts it).
void AddLine(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// out must already hold a terminated string in a buffer of SUPPORT_INFO_TEXT bytes, because the
// line is appended to it. Once that buffer is full, further lines are lost without a sign.
void AddLine(char* out, const char* format, ...) {
  char line[SUPPORT_INFO_LINE];
  va_list args;
  va_start(args, format);
  uint32_t length = SStrVPrintf(line, sizeof(line), format, args);
  va_end(args);
  // A cut line keeps its line end, so that the next line does not run into it.
  uint32_t formatLength = SStrLen(format);
  // A length of 63 means the 64-byte buffer is full. A line of 76 characters keeps its first 62
  // and gets the line end as its 63rd; a line of exactly 63 already ends that way and does not
  // change.
  if (length == sizeof(line) - 1 && formatLength && format[formatLength - 1] == '\n') line[length - 1] = '\n';
  SStrAppend(out, line, SUPPORT_INFO_TEXT);
}

const char* VendorName(uint32_t vendor) {
  switch (vendor) {
    case 1: return "intel";
    case 2: return "AMD";
    case 3: return "PPC";
    default: return "Unknown";
  }
}

const char* GenderName(uint32_t gender) {
  if (gender == 0) return "Male";
  if (gender == 1) return "Female";
  return "NOSEX";
}

// A missing hook and a hook that knows no record both end in the fallback. An empty name is not
// replaced.
const char* Named(const char* (*lookup)(uint32_t), uint32_t id, const char* fallback) {
  const char* name = lookup ? lookup(id) : nullptr;
  return name ? name : fallback;
}

bool HasText(const char* text) { return text && *text; }

void AddWorld(char* out, const SUPPORT_PLAYER& player) {
  AddLine(out, "Character:\t%s (level %i %s %s %s)\n", ClientServicesPlayerName(player.guid), player.level,
          Named(s_hooks.raceName, player.race, "Unknown"), GenderName(player.gender),
          Named(s_hooks.className, player.classId, "Unknown"));
  uint32_t mapId = PlayerGetCurrentMapId();
  if (const char* map = s_hooks.mapName ? s_hooks.mapName(mapId) : nullptr)
    AddLine(out, "Map:\t\t%u (%s)\n", mapId, map);
  else
    AddLine(out, "Map:\t\t%u\n", mapId);
  const char* zone = s_hooks.zoneText ? s_hooks.zoneText() : nullptr;
  if (HasText(zone)) {
    // The zone line is put together from pieces without a line end, each cut on its own. The
    // closing "\n" is therefore a separate call, needed with or without a subzone.
    AddLine(out, "Zone:\t\t%s", zone);
    const char* subzone = s_hooks.subzoneText ? s_hooks.subzoneText() : nullptr;
    if (HasText(subzone)) AddLine(out, " - %s", subzone);
    AddLine(out, "\n");
  }
  AddLine(out, "Position:\t%f %f %f, %f\n", double(player.position[0]), double(player.position[1]),
          double(player.position[2]), double(player.facing));
  if (player.hasTarget) AddLine(out, "Target:\t%s\n", player.targetName);
  AddLine(out, "Auras:\n");
  for (uint32_t spell : player.auras)
    if (spell) AddLine(out, "\t%s(%d)\n", Named(s_hooks.spellName, spell, "UNKNOWN"), int32_t(spell));
}

}  // namespace

void SupportInfoSetHooks(const SUPPORTINFOHOOKS* hooks) { s_hooks = hooks ? *hooks : SUPPORTINFOHOOKS(); }

const SUPPORTINFOHOOKS& SupportInfoHooks() { return s_hooks; }

uint32_t PlayerGetCurrentMapId() { return s_currentMapId; }

void PlayerSetCurrentMapId(uint32_t mapId) { s_currentMapId = mapId; }

// The returned name points into the cache record, so use it at once rather than keep it.
const char* ClientServicesPlayerName(uint64_t guid) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return record && record->m_name[0] ? record->m_name : "Unknown Being";
}

void ClientSupportSpeedLine(uint64_t hz, char line[SUPPORT_INFO_LINE]) {
  // The divisions are integral: the value is truncated to 1 MHz (1 kHz below 990 MHz).
  bool giga = hz >= 990000000u;
  // 2799999999 Hz gives 2799, then 2.799, printed as "2.80GHz"; 733333333 Hz gives 733333, then
  // 733.333, printed as "733.33MHz".
  double value = double(giga ? hz / 1000000u : hz / 1000u) * 0.001;
  SStrPrintf(line, SUPPORT_INFO_LINE, "Processor speed:\t%6.2f%cHz\n", value, giga ? 'G' : 'M');
}

// The user's text goes in first, so when space runs out it is the description at the end that is
// lost.
void ClientSupportBuildText(const char* text, char out[SUPPORT_INFO_TEXT]) {
  SStrCopy(out, text, SUPPORT_INFO_TEXT);
  SStrAppend(out, "\n\n\n", SUPPORT_INFO_TEXT);
  char name[SUPPORT_INFO_LINE];
  uint32_t size = sizeof(name);
  OsGetUserName(name, size);
  AddLine(out, "Username:\t%s\n", name);
  // Set again so that the second call gets the full capacity, whatever the first one left in size.
  size = sizeof(name);
  OsGetComputerName(name, size);
  AddLine(out, "Computer:\t%s\n", name);
  AddLine(out, "Processors:\t%u\n", OsGetProcessorCount());
  uint32_t vendor = 0;
  OsGetProcessorFeatures(&vendor);
  AddLine(out, "Processor vendor:\t%s\n", VendorName(vendor));
  char line[SUPPORT_INFO_LINE];
  ClientSupportSpeedLine(OsGetTimeFrequency(), line);
  SStrAppend(out, line, SUPPORT_INFO_TEXT);
  AddLine(out, "Memory:\t%uMB\n", OsGetPhysicalMemory() / 1048576u);
  OsGetSystemName(name, sizeof(name));
  AddLine(out, "OS:\t\t%s\n", name);
  AddLine(out, "Version:\t%s\n", kBuildText);
  const char* account = ClientServices_GetAccountName();
  // Without an account name the report ends after the machine section.
  if (!account) return;
  AddLine(out, "Realm:\t%s\n", ClientServices_GetRealmName());
  AddLine(out, "Account:\t%s\n", account);
  // Zeroed, so that a field the hook leaves alone reads as 0, no target or an empty aura slot.
  SUPPORT_PLAYER player = {};
  if (ClientServices_IsInWorld() && s_hooks.getPlayer && s_hooks.getPlayer(&player)) AddWorld(out, player);
}

int32_t ClientServices_BuildSupportInfo(uint32_t kind, const char* text, const char* extra) {
  // A connection that is not connected would drop the message: that is no report sent.
  if (!HasText(text) || !ClientServices_GetCurrentConnection() || !ClientServices_IsConnected()) return 0;
  char report[SUPPORT_INFO_TEXT];
  ClientSupportBuildText(text, report);
  if (!extra) extra = "";
  WDataStore msg;
  msg.Put32(uint32_t(CMSG_BUG)).Put32(kind);
  // Each length counts the terminator: "abc" is announced as 4, and a null extra, sent as an empty
  // text, as 1.
  msg.Put32(SStrLen(report) + 1).PutString(report);
  msg.Put32(SStrLen(extra) + 1).PutString(extra);
  msg.Finalize();
  return ClientServices_SendMessage(&msg);
}
