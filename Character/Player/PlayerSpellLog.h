// The spell-log messages: misses, executed effects, damage shields, non-melee spell
// damage, dispels, immunities and the aura-proc debug line. Each writes its
// combat-log line, raises the unit frames' events and shows floating combat text.
// Misses and damage of a swing or a spell in flight are held back until its impact
// (PlayerFlushPendingSpellLog) or, for a delayed miss, until its due time
// (PlayerProcessDeferredSpellMisses, every frame).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// SMSG_SPELLLOGMISS (585), SMSG_SPELLLOGEXECUTE (586), SMSG_DEBUGAURAPROC (587),
// SMSG_SPELLDAMAGESHIELD (589), SMSG_SPELLNONMELEEDAMAGELOG (590),
// SMSG_SPELLORDAMAGE_IMMUNE (609), SMSG_SPELLDISPELLOG (633).
int32_t PlayerOnSpellLogMiss(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSpellLogExecute(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnDebugAuraProc(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSpellDamageShield(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSpellNonMeleeDamageLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSpellOrDamageImmune(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnSpellDispelLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// True with *isSelf 1 for the active player; true with *isSelf 0 for a unit
// charmed (or else created) by it; false otherwise.
bool PlayerIsSelfOrOwnedUnit(uint64_t guid, int32_t* isSelf);
// Shows the held miss, then the held damage, and clears both.
void PlayerFlushPendingSpellLog();
// Shows and frees the deferred misses that are due.
void PlayerProcessDeferredSpellMisses();
// Drops the held entries and the deferred misses (leaving the world).
void PlayerSpellLogClear();
// The deferred misses waiting (at most 256: the oldest is shown early).
uint32_t PlayerDeferredSpellMissCount();
// The proc kind's name for the debug line ("Unknown" for others).
const char* ProcKindName(uint32_t kind);
