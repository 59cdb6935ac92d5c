// What the unit script functions share: their argument checks and answers, the
// update-field words they read (by word within the unit or player level), the
// objects and party records behind a token, and the client-table texts.
//
// Script functions raise errors by a long jump: nothing here owns memory.
#pragma once

#include <cstdint>

#include "GameUIServices.h"

struct lua_State;

// Unit-level words.
#define UNITWORD_CHARMEDBY 4u
#define UNITWORD_HEALTH 14u
#define UNITWORD_POWER1 15u
#define UNITWORD_MAXHEALTH 20u
#define UNITWORD_MAXPOWER1 21u
#define UNITWORD_LEVEL 26u
#define UNITWORD_BYTES_0 28u  // byte 0 race, 1 class, 2 sex, 3 power type
#define UNITWORD_FLAGS 38u
#define UNITWORD_AURA 39u        // one spell id per aura slot
#define UNITWORD_AURAFLAGS 115u  // a nibble per aura slot
#define UNITWORD_BASEATTACKTIME 123u
#define UNITWORD_MINDAMAGE 130u
#define UNITWORD_MAXDAMAGE 131u
#define UNITWORD_DYNAMIC_FLAGS 137u
#define UNITWORD_STAT0 144u
#define UNITWORD_RESISTANCES 149u
#define UNITWORD_ATTACKPOWER 156u

// Player-level words.
#define PLAYERWORD_GUILDID 4u
#define PLAYERWORD_GUILDRANK 5u
#define PLAYERWORD_BYTES_2 7u
#define PLAYERWORD_BYTES_3 8u
#define PLAYERWORD_COMBO_TARGET 152u
#define PLAYERWORD_XP 154u
#define PLAYERWORD_NEXT_LEVEL_XP 155u
#define PLAYERWORD_CHARACTER_POINTS1 600u
#define PLAYERWORD_BLOCK_PERCENTAGE 605u
#define PLAYERWORD_DODGE_PERCENTAGE 606u
#define PLAYERWORD_PARRY_PERCENTAGE 607u
#define PLAYERWORD_COINAGE 642u
#define PLAYERWORD_POSSTAT0 643u
#define PLAYERWORD_NEGSTAT0 648u
#define PLAYERWORD_RESISTANCEBUFFMODSPOSITIVE 653u
#define PLAYERWORD_RESISTANCEBUFFMODSNEGATIVE 660u
#define PLAYERWORD_MOD_DAMAGE_DONE_POS 667u
#define PLAYERWORD_MOD_DAMAGE_DONE_NEG 674u
#define PLAYERWORD_MOD_DAMAGE_DONE_PCT 681u
#define PLAYERWORD_FIELD_BYTES 688u
#define PLAYERWORD_ATTACKPOWERMODPOS 689u
#define PLAYERWORD_ATTACKPOWERMODNEG 690u

#define OBJECT_LEVEL_OBJECT 0u
#define OBJECT_LEVEL_PLAYER 4u
#define OBJECT_LEVEL_CORPSE 7u
#define OBJECTWORD_ENTRY 3u

#define UNITFLAG_SCRIPT_PLAYER_CONTROLLED 0x8u
#define UNITFLAG_SCRIPT_PLUS_MOB 0x40u
#define UNITFLAG_SCRIPT_DEAD 0x4000u
#define UNITFLAG_SCRIPT_NO_CONTROL 0x100000u
#define UNITFLAG_SCRIPT_NOT_SELECTABLE 0x02000000u
#define UNITFLAG_SCRIPT_BUFFS_SHOWN 0x08000000u

#define GAMEUI_TYPEMASK_ITEM 0x2u
#define GAMEUI_TYPEMASK_GAMEOBJECT 0x20u
#define GAMEUI_TYPEMASK_CORPSE 0x80u

// Party member record words.
#define PARTYWORD_HEALTH 0u
#define PARTYWORD_MAXHEALTH 1u
#define PARTYWORD_POWERTYPE 2u
#define PARTYWORD_POWER 3u
#define PARTYWORD_MAXPOWER 4u
#define PARTYWORD_LEVEL 5u
#define PARTYWORD_FLAGS 11u
#define PARTYFLAG_CONNECTED 0x1u
#define PARTYFLAG_GHOST 0x4u
#define PARTYFLAG_PVP 0x8u

// The 60 unit rows in table order, and the 3 general ones.
#define UNITSCRIPT_UNIT_ROWS(X) \
  X(UnitExists)                 \
  X(UnitIsUnit)                 \
  X(UnitIsPlayer)               \
  X(UnitIsPartyLeader)          \
  X(UnitInParty)                \
  X(UnitPlayerControlled)       \
  X(UnitIsPVP)                  \
  X(UnitFactionGroup)           \
  X(UnitReaction)               \
  X(UnitIsEnemy)                \
  X(UnitIsFriend)               \
  X(UnitCanCooperate)           \
  X(UnitCanAssist)              \
  X(UnitCanAttack)              \
  X(UnitIsCharmed)              \
  X(UnitIsPlusMob)              \
  X(UnitClassification)         \
  X(UnitName)                   \
  X(UnitXP)                     \
  X(UnitXPMax)                  \
  X(UnitHealth)                 \
  X(UnitHealthMax)              \
  X(UnitMana)                   \
  X(UnitManaMax)                \
  X(UnitPowerType)              \
  X(UnitIsDead)                 \
  X(UnitIsGhost)                \
  X(UnitIsDeadOrGhost)          \
  X(UnitIsConnected)            \
  X(UnitSex)                    \
  X(UnitLevel)                  \
  X(GetMoney)                   \
  X(UnitRace)                   \
  X(UnitClass)                  \
  X(UnitResistance)             \
  X(UnitStat)                   \
  X(UnitAttackBothHands)        \
  X(UnitDamage)                 \
  X(UnitAttackSpeed)            \
  X(UnitAttackPower)            \
  X(UnitDefense)                \
  X(UnitArmor)                  \
  X(UnitCharacterPoints)        \
  X(UnitBuff)                   \
  X(UnitDebuff)                 \
  X(UnitIsTapped)               \
  X(UnitIsTappedByPlayer)       \
  X(UnitIsTrivial)              \
  X(SetPortraitTexture)         \
  X(HasFullControl)             \
  X(GetComboPoints)             \
  X(IsInGuild)                  \
  X(IsGuildLeader)              \
  X(IsResting)                  \
  X(GetDodgeChance)             \
  X(GetBlockChance)             \
  X(GetParryChance)             \
  X(UnitCreatureType)           \
  X(UnitCreatureFamily)         \
  X(UnitFacing)
#define UNITSCRIPT_GENERAL_ROWS(X) X(GetTime) X(GetGameTime) X(ConsoleExec)

#define UNITSCRIPT_DECLARE_ROW(name) int Script_##name(lua_State* L);
UNITSCRIPT_UNIT_ROWS(UNITSCRIPT_DECLARE_ROW)
UNITSCRIPT_GENERAL_ROWS(UNITSCRIPT_DECLARE_ROW)
#undef UNITSCRIPT_DECLARE_ROW

namespace unitscript {

// ---- Arguments and answers
// Argument index as a unit token; not a string raises usage.
const char* Token(lua_State* L, int index, const char* usage);
// Argument index as a unit token; anything else is the empty token.
const char* TokenOrEmpty(lua_State* L, int index);
// Argument index truncated towards zero; not a number raises usage.
int32_t Index(lua_State* L, int index, const char* usage);
int Number(lua_State* L, double value);

// ---- Objects and their words
const GAMEUIWORLDHOOKS& W();
uint32_t TypeMask(uint64_t guid);
bool IsUnit(uint64_t guid);
bool IsPlayer(uint64_t guid);
bool IsActivePlayer(uint64_t guid);
uint32_t UnitWord(uint64_t guid, uint32_t word);
uint64_t UnitGuidWord(uint64_t guid, uint32_t word);
uint32_t UnitByte(uint64_t guid, uint32_t word, uint32_t byte);
float UnitFloat(uint64_t guid, uint32_t word);
uint32_t PlayerWord(uint64_t guid, uint32_t word);
float PlayerFloat(uint64_t guid, uint32_t word);
uint32_t LevelWord(uint64_t guid, uint32_t level, uint32_t word);

// ---- The party
// The active player or one of the four members (never GUID 0).
bool IsPartyMemberOrSelf(uint64_t guid);
// The stored record of a party member, or null.
const uint32_t* PartyRecord(uint64_t guid);
uint64_t PartyLeader();

// ---- Tables and texts
// The current locale's slot of a localised column.
uint32_t Locale();
// Null for a null or empty text.
const char* NonEmpty(const char* text);

}  // namespace unitscript

// The divisor of a stored power (types 0 to 4); 0 for any other type.
uint32_t PowerTypeGetDivisor(uint32_t powerType);
// The active player's parts of a damage class's resistance; false for a class above 6
// or without an active player.
bool GetResistanceParts(uint32_t damageClass, int32_t* base, int32_t* total, int32_t* positive, int32_t* negative);
