// The client's record of the cooldowns of the active player's (table 0) and its
// pet's (table 1) spells and items: spell, category and start-recovery parts, held
// cooldowns that wait for the server, items whose record is not cached yet. Times
// are ticks of the wrapping 32-bit millisecond clock; an end counts as reached by
// the signed difference. Every change fires the cooldown events. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Net/Opcodes.h"

struct SpellRec;
class CDataStore;

#define SPELLHISTORY_PLAYER 0u
#define SPELLHISTORY_PET 1u
#define NUM_SPELLHISTORY_TABLES 2u

struct SPELLHISTORY : TSLinkedNode<SPELLHISTORY> {
  uint32_t spellId;
  uint32_t itemId;  // 0 for a spell not cast from an item
  uint32_t start;
  uint32_t duration;
  uint32_t category;
  uint32_t categoryStart;
  uint32_t categoryDuration;
  uint8_t held;  // waits for the spell's effect to end
  uint32_t startRecoveryCategory;
  uint32_t startRecoveryDuration;
};

// Nothing when the three durations are 0 and the entry is not held.
void SpellHistoryAdd(uint32_t table, uint32_t spell, uint32_t item, uint32_t start, uint32_t duration,
                     uint32_t category, uint32_t categoryStart, uint32_t categoryDuration, bool held,
                     uint32_t startRecoveryCategory, uint32_t startRecoveryDuration);
// Whether a cooldown applies; duration and start in ms. Each out may be null.
bool SpellHistoryGetCooldown(uint32_t table, uint32_t spell, uint32_t item, uint32_t* duration, uint32_t* start,
                             int32_t* enabled);
bool SpellGetCooldown(uint32_t spell, bool pet, uint32_t* duration, uint32_t* start, int32_t* enabled);
// The item's first use spell on the player's table; false (and the record
// requested) while the item record is not cached.
bool ItemGetCooldown(uint32_t itemId, uint32_t* duration, uint32_t* start, int32_t* enabled);
bool SpellHistoryIsHeld(uint32_t table, uint32_t spell, uint32_t item);
bool SpellIsCooldownHeld(const SpellRec* spell, bool pet);
bool ItemIsCooldownHeld(uint32_t itemId);

// Starts the held entries of the spell at time, or (clear) removes all of them.
void SpellHistoryCooldownEvent(uint32_t table, uint32_t spell, uint32_t time, bool clear);
void SpellCooldownEvent(uint32_t spell, uint32_t time, bool pet, bool clear);
void SpellHistoryClear(uint32_t table);
void SpellClearAllCooldowns(bool pet);
// Both tables and the pending item casts, without events.
void SpellClearAllHistory();
// Drops the entries not held whose spell and category parts have ended.
void SpellHistoryPurge(uint32_t table, uint32_t now);
void SpellHistoryClearStartRecovery(uint32_t table, uint32_t spell);

// The remaining times of the initial spell lists.
void SpellSetInitialCooldown(uint32_t spell, uint32_t item, uint32_t category, int32_t spellRemaining,
                             int32_t categoryRemaining, bool held, bool pet);
// A category cooldown scaled by the weapons and (unless noModifiers) modified.
int32_t SpellAdjustCategoryCooldown(int32_t value, const SpellRec* spell, bool noModifiers);
// The cooldowns a spell release starts: caster and source (item or caster) GUIDs.
void SpellHistoryOnSpellGo(const SpellRec* spell, uint64_t casterGuid, uint64_t sourceGuid, uint32_t now);

// An item cast waiting for the item's record.
void ItemCooldownPendingAdd(uint32_t itemId, uint32_t spell, uint32_t time, bool held);
// The item record's callback (DBCACHECALLBACKFUNC).
int32_t ItemCooldownOnItemRecord(uint32_t itemId, const uint64_t* guid, uintptr_t userArg, int32_t found);

// SMSG_SPELL_COOLDOWN, SMSG_ITEM_COOLDOWN, SMSG_COOLDOWN_EVENT / SMSG_CLEAR_COOLDOWN,
// SMSG_COOLDOWN_CHEAT.
int32_t SpellOnSpellCooldown(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnItemCooldown(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnCooldownEvent(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnCooldownCheat(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
