// What the player's-action rows share: their argument checks, the active player,
// the object words they read and the messages they send.
//
// Script functions raise errors by a long jump: nothing here owns memory.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"
#include "ScriptUsage.h"

struct lua_State;

namespace scriptaction {

// ---- Arguments and answers
// Argument index as a string (a number reads as one); anything else raises usage.
const char* String(lua_State* L, int index, SCRIPTUSAGE usage);
// Argument index truncated towards zero (saturating); not a number raises usage.
int32_t Int(lua_State* L, int index, SCRIPTUSAGE usage);
// The GUID of the unit token at index; not a string raises usage.
uint64_t UnitGuid(lua_State* L, int index, SCRIPTUSAGE usage);
int Number(lua_State* L, double value);
int Text(lua_State* L, const char* text);

// ---- Objects
bool Present(uint64_t guid);
bool IsPlayer(uint64_t guid);
// A word of an object's update fields by level and word within the level.
uint32_t LevelWord(uint64_t guid, uint32_t level, uint32_t word);
bool Position(uint64_t guid, float xyz[3]);
// The current locale's slot of a localised column.
uint32_t Locale();

// ---- Messages: the opcode, then the fields given.
void Send(NETMESSAGE opcode);
void SendString(NETMESSAGE opcode, const char* text);
void SendGuid(NETMESSAGE opcode, uint64_t guid);

}  // namespace scriptaction

// Update-field words (within their level) the rows read.
#define SCRIPTACTION_LEVEL_UNIT 3u
#define SCRIPTACTION_LEVEL_PLAYER 4u
#define SCRIPTACTION_UNITWORD_CHARM 0u
#define SCRIPTACTION_UNITWORD_SUMMON 2u
#define SCRIPTACTION_UNITWORD_HEALTH 14u
#define SCRIPTACTION_UNITWORD_BYTES_0 28u   // byte 1 the class
#define SCRIPTACTION_PLAYERWORD_BYTES_2 7u  // bit 0x10 ghost, byte 3 the rest state
#define SCRIPTACTION_PLAYERWORD_REST_STATE_EXPERIENCE 641u
#define SCRIPTACTION_PLAYERWORD_COINAGE 642u
#define SCRIPTACTION_GHOST_BIT 0x10u
