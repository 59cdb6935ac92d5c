// Game events and unit tokens: the table of the 458 game-event ids (381 named),
// the tokens by which scripts name units ("player", "pet", "target", "party1" to
// "party4", "npc", "mouseover", compared without case) and their resolution, the
// firing of a unit event once per token that names the unit, and the update-field
// watches that turn a watched unit's field changes into unit events.
//
// Main thread only. The token list is one static array reused by every call.
#pragma once

#include <cstdint>

#include "ScriptEventIds.h"

class CGObject_C;

#define NUM_NAMED_SCRIPT_EVENTS 381u
#define SCRIPT_TOKEN_SIZE 32u
#define SCRIPT_MAX_TOKENS 4u

// Indexed by event id; null where an id has no name. Filled by ScriptEventNames.
extern const char* g_scriptEventNames[NUM_SCRIPT_EVENTS];
// Fills g_scriptEventNames; called once by the game initialisation.
void ScriptEventNames();
// The id of a chat type's CHAT_MSG_ event (type 0..78), or 0 when it has none.
uint32_t ScriptEventChatId(uint32_t chatType);

// The GUID a token names: 0 for none, for a null or empty token and where the
// table's rule gives none. A token outside the table raises the script error
// "Unknown unit name: %s" (call only from a script function).
uint64_t GetGUIDFromName(const char* token);
// The object a token names, or null. Same script error for an unknown token.
CGObject_C* GetUnitFromName(const char* token);
// The tokens that name the GUID now (0 to 4); null with count 0 for GUID 0 or
// without an active player. Valid until the next call.
const char* const* ScriptEventsGetUnitTokens(uint64_t guid, uint32_t* count);
// Fires the event once per token of the GUID with the token as arg1.
void ScriptEventsSignalUnitEvent(uint64_t guid, uint32_t eventId);
// The unit frames that show the GUID are drawn anew: each of its tokens gets
// UNIT_NAME_UPDATE (a frame's whole update) and then UNIT_PORTRAIT_UPDATE.
void GameUIRefreshUnitFrame(uint64_t guid);

// Called through the unit's watch count only.
void ScriptEventsWatchUnit(uint64_t guid);
void ScriptEventsUnwatchUnit(uint64_t guid);

// The change handlers, as the object manager calls them.
int32_t ScriptEventsOnUnitFieldChanged(uint64_t guid, uint32_t offset, const void* oldBytes);
int32_t ScriptEventsOnInventorySlotChanged(uint64_t guid, uint32_t offset, const void* oldBytes);
int32_t ScriptEventsOnPlayerXPChanged(uint64_t guid, uint32_t offset, const void* oldBytes);

// The unit script functions (UnitExists, UnitName, UnitHealth …, the hub's),
// registered and removed with the interface.
void ScriptEventsRegisterScriptFunctions();
void ScriptEventsUnregisterScriptFunctions();
