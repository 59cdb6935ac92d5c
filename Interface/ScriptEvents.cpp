/*
 * Turns unit tokens into GUIDs and objects, and GUIDs back into tokens, so that a change of a
 * unit's fields reaches scripts as one event per token that names the unit. Watching a unit
 * installs field handlers; when a field changes, its handler works out the event and
 * ScriptEventsSignalUnitEvent fires it for the tokens valid at that moment. g_scriptEventNames
 * must be filled before a unit is watched, because only named words get a handler.
 */
#include "ScriptEvents.h"
#include "ObjectMgrClient.h"

#include <cstring>

#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFieldHandlers.h"
#include "GameUIHubFuncs.h"
#include "GameUIItem.h"
#include "GameUIServices.h"
#include "SStr.h"

namespace {

// Words of the unit block and byte offsets of the player block.
const uint32_t kUnitFieldCharm = 0;
// A GUID takes two 32-bit words: charm has words 0 and 1, so summon starts at 2.
const uint32_t kUnitFieldSummon = 2;
const uint32_t kPlayerInvSlotHead = 48;
const uint32_t kPlayerInvSlots = 23;
const uint32_t kPlayerXP = 616;
const uint32_t kPlayerNextLevelXP = 620;

// The texts and the pointers to them; both are overwritten whenever tokens are looked up.
char s_tokens[SCRIPT_MAX_TOKENS][SCRIPT_TOKEN_SIZE];
const char* s_tokenList[SCRIPT_MAX_TOKENS];

// The lower word comes first, the upper half follows in the next word.
uint64_t UnitGuid(const CGObject_C* unit, uint32_t word) {
  return uint64_t(GameUIObjectUnitField(unit, word)) | (uint64_t(GameUIObjectUnitField(unit, word + 1)) << 32);
}

uint32_t TypeMask(uint64_t guid) { return GameUIObjectTypeMask(guid); }

// Null for a GUID whose object is not a unit.
CGObject_C* UnitOf(uint64_t guid) { return (TypeMask(guid) & GAMEUI_TYPEMASK_UNIT) ? GameUIObject(guid) : nullptr; }

// Of the player's object, looked up once for both its fields' words.
uint64_t PetGuidOf(const CGObject_C* player) {
  // A charmed unit goes before a summoned one, so "pet" names the charmed unit while there is one.
  uint64_t charm = UnitGuid(player, kUnitFieldCharm);
  return charm ? charm : UnitGuid(player, kUnitFieldSummon);
}

uint64_t PetGuid(uint64_t player) { return player ? PetGuidOf(GameUIObject(player)) : 0; }

uint64_t Selection(uint64_t (*get)()) { return get ? get() : 0; }

uint64_t PartyGuid(uint32_t slot) {
  return GameUIWorld().partyMemberGuid && slot < 4 ? GameUIWorld().partyMemberGuid(slot) : 0;
}

// The party slot a "party" token names by its last character, or -1: only '1'..'4'
// name a slot; the bare prefix and any other final character name none.
int32_t PartySlot(const char* token) {
  // Needs a token that is not empty, which the "party" prefix test ensures. "party3" has length 6
  // and ends in '3', giving slot 2; "party" and "party9" give -1. Only the last character counts,
  // so "party12" gives slot 1.
  uint32_t length = SStrLen(token);
  char last = token[length - 1];
  return length > 5 && last >= '1' && last <= '4' ? last - '1' : -1;
}

bool IsPartyToken(const char* token) { return SStrCmpI(token, "party", 5) == 0; }

// Every watch of a unit: the named unit words; a player's inventory slots; the
// active player's experience words.
void ForEachWatch(uint64_t guid, bool add) {
  auto apply = [&](uint32_t block, uint32_t offset, uint32_t bytes, GAMEUIFIELDHANDLER handler) {
    if (add)
      GameUIAddFieldHandler(guid, block, offset, bytes, handler);
    else
      GameUIRemoveFieldHandler(guid, block, offset, handler);
  };
  // Adding a watch also fires each event at once, so scripts get the current state without waiting
  // for a change.
  for (uint32_t id = 0; id < SCRIPT_EVENT_UNIT_WORDS; ++id) {
    if (!g_scriptEventNames[id]) continue;
    // Word id becomes byte offset 4 * id; the handler divides by 4 to get the event id back.
    apply(GAMEUI_BLOCK_UNIT, 4 * id, 4, ScriptEventsOnUnitFieldChanged);
    if (add) ScriptEventsSignalUnitEvent(guid, id);
  }
  // Removal repeats these tests, so the unit's type and the active player must be the same as when
  // the watch was added, or handlers stay behind.
  if (TypeMask(guid) & GAMEUI_TYPEMASK_PLAYER) {
    for (uint32_t slot = 0; slot < kPlayerInvSlots; ++slot)
      apply(GAMEUI_BLOCK_PLAYER, kPlayerInvSlotHead + 8 * slot, 8, ScriptEventsOnInventorySlotChanged);
    if (add) ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_INVENTORY_CHANGED);
  }
  if (guid == ClntObjMgrGetActivePlayerIfPresent()) {
    apply(GAMEUI_BLOCK_PLAYER, kPlayerXP, 4, ScriptEventsOnPlayerXPChanged);
    apply(GAMEUI_BLOCK_PLAYER, kPlayerNextLevelXP, 4, ScriptEventsOnPlayerXPChanged);
    if (add) FrameScript_SignalEvent(EVENT_PLAYER_XP_UPDATE);
  }
}

}  // namespace

uint64_t GetGUIDFromName(const char* token) {
  if (!token || !*token) return 0;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!SStrCmpI(token, "player")) return player;
  if (!SStrCmpI(token, "pet")) return PetGuid(player);
  if (!SStrCmpI(token, "target")) return Selection(w.targetGuid);
  // Every token that starts with "party" ends here: one without a valid slot gives 0, not the
  // script error.
  if (IsPartyToken(token)) {
    int32_t slot = PartySlot(token);
    return slot < 0 ? 0 : PartyGuid(uint32_t(slot));
  }
  if (!SStrCmpI(token, "npc")) return Selection(w.npcGuid);
  if (!SStrCmpI(token, "mouseover")) {
    // The mouse may be over something that is not a unit; the token then names nothing.
    uint64_t guid = Selection(w.mouseoverGuid);
    return UnitOf(guid) ? guid : 0;
  }
  // No return follows: the function relies on the raised error not coming back.
  FrameScript_RaiseError("Unknown unit name: %s", token);
}

CGObject_C* GetUnitFromName(const char* token) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // Without an active player every token gives null, even an unknown one, which then raises no
  // error.
  if (!player || !token || !*token) return nullptr;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  if (!SStrCmpI(token, "player")) return GameUIObject(player);
  if (!SStrCmpI(token, "pet")) return UnitOf(PetGuid(player));
  if (!SStrCmpI(token, "target")) return UnitOf(Selection(w.targetGuid));
  if (!SStrCmpI(token, "npc")) return UnitOf(Selection(w.npcGuid));
  if (!SStrCmpI(token, "mouseover")) return UnitOf(Selection(w.mouseoverGuid));
  if (IsPartyToken(token)) {
    int32_t slot = PartySlot(token);
    return slot < 0 ? nullptr : GameUIObject(PartyGuid(uint32_t(slot)));
  }
  FrameScript_RaiseError("Unknown unit name: %s", token);
}

const char* const* ScriptEventsGetUnitTokens(uint64_t guid, uint32_t* count) {
  *count = 0;
  // The active player's object serves both its own token and its pet's.
  const CGObject_C* playerObject = ClntObjMgrGetActivePlayerObjectIfPresent();
  uint64_t player = playerObject ? ClntObjMgrGetActivePlayer() : 0;
  if (!guid || !player) return nullptr;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint32_t n = 0;
  // Does not check for room itself; n must be below SCRIPT_MAX_TOKENS. The first call needs no
  // test, since n is still 0.
  auto add = [&](const char* text) {
    SStrCopy(s_tokens[n], text, SCRIPT_TOKEN_SIZE);
    s_tokenList[n] = s_tokens[n];
    ++n;
  };
  if (guid == player) add("player");
  // A missing pet has GUID 0 and cannot match, as guid 0 has already returned.
  if (guid == PetGuidOf(playerObject) && n < SCRIPT_MAX_TOKENS) add("pet");
  if (guid == Selection(w.targetGuid) && n < SCRIPT_MAX_TOKENS) add("target");
  for (uint32_t slot = 0; slot < 4 && n < SCRIPT_MAX_TOKENS; ++slot) {
    // Slots count from 0 and tokens from 1: a match in slot 2 gives "party3". The first match ends
    // the search.
    if (PartyGuid(slot) != guid) continue;
    SStrPrintf(s_tokens[n], SCRIPT_TOKEN_SIZE, "party%u", slot + 1);
    s_tokenList[n] = s_tokens[n];
    ++n;
    break;
  }
  // Six kinds of token share four places, so the last ones tested are the ones dropped when the
  // list is full.
  if (guid == Selection(w.npcGuid) && n < SCRIPT_MAX_TOKENS) add("npc");
  if (guid == Selection(w.mouseoverGuid) && n < SCRIPT_MAX_TOKENS) add("mouseover");
  *count = n;
  return n ? s_tokenList : nullptr;
}

void ScriptEventsSignalUnitEvent(uint64_t guid, uint32_t eventId) {
  uint32_t count = 0;
  const char* const* tokens = ScriptEventsGetUnitTokens(guid, &count);
  // Copied first: a handler may ask for tokens again and overwrite the list.
  char copies[SCRIPT_MAX_TOKENS][SCRIPT_TOKEN_SIZE];
  for (uint32_t i = 0; i < count; ++i) SStrCopy(copies[i], tokens[i], SCRIPT_TOKEN_SIZE);
  // A GUID without tokens has count 0 and fires nothing.
  for (uint32_t i = 0; i < count; ++i) FrameScript_SignalEventArgs(eventId, "%s", copies[i]);
}

void GameUIRefreshUnitFrame(uint64_t guid) {
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_NAME_UPDATE);
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_PORTRAIT_UPDATE);
}

void ScriptEventsWatchUnit(uint64_t guid) { ForEachWatch(guid, true); }

void ScriptEventsUnwatchUnit(uint64_t guid) { ForEachWatch(guid, false); }

int32_t ScriptEventsOnUnitFieldChanged(uint64_t guid, uint32_t offset, const void* oldBytes) {
  // Offset 56 is word 14, the event UNIT_HEALTH.
  ScriptEventsSignalUnitEvent(guid, offset / 4);
  return 1;
}

int32_t ScriptEventsOnInventorySlotChanged(uint64_t guid, uint32_t offset, const void* oldBytes) {
  if (!GameUIObject(guid)) return 1;
  if (guid == ClntObjMgrGetActivePlayerIfPresent()) {
    // Slots are 8 bytes each from offset 48 on, so offset 64 is slot 2.
    uint64_t item = GameUIInventorySlotItem((offset - kPlayerInvSlotHead) / 8);
    // Without old bytes the previous item counts as 0, so an item now in the slot is taken as new.
    uint64_t previous = 0;
    if (oldBytes) memcpy(&previous, oldBytes, sizeof(previous));
    // A slot written again with the same item keeps that item's lock as it is.
    if (item != previous) GameUIItemSetLock(item, false);
  }
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_INVENTORY_CHANGED);
  return 1;
}

int32_t ScriptEventsOnPlayerXPChanged(uint64_t guid, uint32_t offset, const void* oldBytes) {
  // Serves both experience words; the event carries no token because only the active player's are
  // watched.
  FrameScript_SignalEvent(EVENT_PLAYER_XP_UPDATE);
  return 1;
}

// The unit functions live in the hub.
void ScriptEventsRegisterScriptFunctions() {
  // The hub's entry may be empty; then nothing is registered.
  if (GameUIHubFuncs().registerUnitFunctions) GameUIHubFuncs().registerUnitFunctions();
}

void ScriptEventsUnregisterScriptFunctions() {
  if (GameUIHubFuncs().unregisterUnitFunctions) GameUIHubFuncs().unregisterUnitFunctions();
}
