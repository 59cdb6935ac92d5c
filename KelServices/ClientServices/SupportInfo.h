// The support report: the player's bug, suggestion or note text, followed by a
// description of the machine and, in the world, of the character's situation, sent
// to the world server as one CMSG_BUG.
//
// The character's facts live in the object mirror, the client tables and the game
// UI, all above the client services: the game fills SUPPORTINFOHOOKS with them.
// Main thread only.
#pragma once

#include <cstdint>

#define SUPPORT_INFO_TEXT 4096u  // the report text, its terminator included
#define SUPPORT_INFO_LINE 64u    // each described line is cut to 63 characters
#define SUPPORT_INFO_AURAS 56u

// The active player as the report describes it.
struct SUPPORT_PLAYER {
  uint64_t guid;  // its name comes from the name cache
  int32_t level;
  uint32_t race;
  uint32_t gender;  // 0 male, 1 female, else none
  uint32_t classId;
  float position[3];
  float facing;
  uint32_t auras[SUPPORT_INFO_AURAS];  // spell ids by slot, 0 for an empty slot
  bool hasTarget;                      // the game UI's target names an existing object
  char targetName[SUPPORT_INFO_LINE];  // that object's unit name
};

// Every hook may be null: a null player hook means no player section, a null text
// hook no text; a text hook returns null for "no record".
struct SUPPORTINFOHOOKS {
  // True with the active player when the client is in the world and its object exists.
  bool (*getPlayer)(SUPPORT_PLAYER* player);
  const char* (*raceName)(uint32_t race);      // in the current locale
  const char* (*className)(uint32_t classId);  // in the current locale
  const char* (*mapName)(uint32_t mapId);      // the map table's name
  const char* (*spellName)(uint32_t spellId);  // the spell table's name
  const char* (*zoneText)();                   // the game UI's zone text, null or empty when unknown
  const char* (*subzoneText)();                // null or empty when none
};
// Installs the table (copied); null restores the empty one.
void SupportInfoSetHooks(const SUPPORTINFOHOOKS* hooks);
const SUPPORTINFOHOOKS& SupportInfoHooks();

// The map of the last world entry (0 before the first one). The world entry sets it.
uint32_t PlayerGetCurrentMapId();
void PlayerSetCurrentMapId(uint32_t mapId);

// A player's unit name: the name cache's record, else "Unknown Being".
const char* ClientServicesPlayerName(uint64_t guid);

// The "Processor speed:" line for a frequency in Hz.
void ClientSupportSpeedLine(uint64_t hz, char line[SUPPORT_INFO_LINE]);
// The description appended to text (at most SUPPORT_INFO_TEXT - 1 characters in all).
void ClientSupportBuildText(const char* text, char out[SUPPORT_INFO_TEXT]);

// Sends kind, text and the description (extra may be null: an empty text) as
// CMSG_BUG on the current connection: 1, or 0 and nothing sent when text is null or
// empty or there is no current connection, or it is not connected.
int32_t ClientServices_BuildSupportInfo(uint32_t kind, const char* text, const char* extra);
