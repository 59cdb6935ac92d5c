// What the world server sends back about spells: the result of the player's cast
// request, the start and release of every visible cast, failures, delays,
// channels and visual kits; and the registration of every spell message handler
// while the player is in the world. A message not read to its exact end, or a
// cast whose caster is not a unit, is a protocol error: one connection.log line,
// nothing acted on. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// The cast flags of SMSG_SPELL_START and SMSG_SPELL_GO.
#define SPELL_CAST_FLAG_NO_PRECAST 0x1u      // no precast visual; at release the animation ends at once
#define SPELL_CAST_FLAG_OBJECT_VISUAL 0x10u  // passed to a game object's visuals
#define SPELL_CAST_FLAG_AMMO 0x20u           // the ammunition display id and inventory type follow
#define SPELL_CAST_FLAG_MISSES_FIRST 0x800u  // the missed targets are listed before the hit ones

// Registers the 18 spell handlers (after entering the world) and resets the cast
// state and the spell modifiers; the shutdown removes them in the same order and
// empties the cooldown histories.
void SpellClientInitialize();
void SpellClientShutdown();

// SMSG_CAST_RESULT's body: a failure (status 2) carries its code and up to two
// details, -1 where the message ends before them.
struct SPELLCASTRESULT {
  uint32_t spellId;
  uint8_t status;
  uint8_t code;
  int32_t first;
  int32_t second;
};
// False when the body is not read to its exact end.
bool SpellReadCastResult(CDataStore* msg, SPELLCASTRESULT* result);
int32_t SpellOnCastResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_SPELL_START (303) and SMSG_SPELL_GO (304).
int32_t SpellOnSpellStartOrGo(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnSpellFailure(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnSpellDelayed(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnChannelStart(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnChannelUpdate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnAddDynamicTarget(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnPlaySpellVisual(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The resist log's body.
struct SPELLRESISTLOG {
  uint64_t attacker;
  uint64_t victim;
  uint32_t spellId;
  float values[2];
  uint32_t words[2];
};
// Reads the body into record; false (a protocol error, logged) for a short body
// or a zero attacker or victim.
bool SpellReadResistLog(SPELLRESISTLOG* record, CDataStore* msg);
