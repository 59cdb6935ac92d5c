// The combat log: combat events as chat lines. Each line is a global string of the
// interface chosen by a base token and whether the source and the target are the
// active player (SELF) or not (OTHER); the string is used as a format only when its
// conversions take the kinds of arguments the line supplies. Events far from the
// player are dropped by ranges per affiliation (CombatLogRange* variables). While
// the combat-log file is on, every line also goes to Logs\PlayerCombatLog.txt.
//
// Main thread only.
#pragma once

#include <cstdint>

class CGObject_C;
class CGUnit_C;
struct AttackerStateInfo;

// Affiliation of a GUID to the active player (CGPlayer_C::GetRelationClass).
enum COMBATLOGAFFILIATION : uint32_t {
  AFFILIATION_SELF = 0,
  AFFILIATION_PET = 1,
  AFFILIATION_PARTY = 2,
  AFFILIATION_PARTY_PET = 3,
  AFFILIATION_FRIENDLY_PLAYER = 4,
  AFFILIATION_FRIENDLY_PLAYER_PET = 5,
  AFFILIATION_HOSTILE_PLAYER = 6,
  AFFILIATION_HOSTILE_PLAYER_PET = 7,
  AFFILIATION_CREATURE = 8,
  AFFILIATION_NONE = 9,
  NUMAFFILIATION_NUMAFFILIATIONS = 10,
};

// The chat type that suppresses a line.
#define COMBATLOG_NO_CHAT_TYPE 79u
#define COMBATLOG_LINE_SIZE 512u

// Registers ToggleCombatLogFileWrite, then the range variables (once per world
// entry; the variables stay registered). Shutdown removes the script function.
void CombatLogInitialize();
void CombatLogShutdown();

// ---- Shared functions
// kinds names the arguments as GameUIFormat takes them ('S' string, 'I' integer).
void CombatLogWrite(uint32_t chatType, const char* format, const char* kinds, ...);
void CombatLogMissingString(const char* token);
float CombatLogGetRange(uint32_t affiliation);
bool CombatLogInRange(uint64_t guid, uint32_t* affiliation, CGObject_C** object, bool deathRange);
bool CombatLogPairInRange(uint64_t sourceGuid, uint32_t* sourceAffiliation, CGObject_C** sourceObject,
                          CGUnit_C** sourceUnit, uint64_t targetGuid, uint32_t* targetAffiliation,
                          CGObject_C** targetObject, CGUnit_C** targetUnit);
// The same for sides the caller has already looked up (null where absent).
bool CombatLogFoundPairInRange(uint64_t sourceGuid, CGObject_C* sourceObject, uint32_t* sourceAffiliation,
                               CGUnit_C** sourceUnit, uint64_t targetGuid, CGObject_C* targetObject,
                               uint32_t* targetAffiliation, CGUnit_C** targetUnit);
const char* CombatLogGetObjectName(uint64_t guid);
// Null for a school or power type without a name.
const char* CombatLogGetSchoolName(uint32_t school);
const char* CombatLogGetPowerName(uint32_t powerType);
void CombatLogSetFileWrite(bool on);
bool CombatLogFileIsOpen();

// ---- Chat types by affiliation
uint32_t CombatLogHitChatType(uint32_t source, uint32_t target);
uint32_t CombatLogMissChatType(uint32_t source, uint32_t target);
uint32_t CombatLogSpellDamageChatType(uint32_t source, uint32_t target);
uint32_t CombatLogSpellBuffChatType(uint32_t source, uint32_t target);
uint32_t CombatLogSpellChatType(uint32_t source, uint32_t target, uint32_t spell);
uint32_t CombatLogPeriodicDamageChatType(uint32_t affiliation);
uint32_t CombatLogPeriodicBuffChatType(uint32_t affiliation);
uint32_t CombatLogDeathChatType(uint32_t affiliation);
uint32_t CombatLogAuraGoneChatType(int32_t affiliation);
uint32_t CombatLogDamageShieldChatType(uint32_t sourceAffiliation);
// 0 neither, 1 helpful, 2 harmful (from the Spell record).
uint32_t CombatLogGetSpellKind(uint32_t spell);

// ---- Line makers
// The swing's line; attacker and victim are its sides as the handler found them.
void CombatLogOnAttackerStateUpdate(const AttackerStateInfo& info, CGObject_C* attacker, CGObject_C* victim);
void CombatLogWriteSpellInterrupt(uint64_t interrupterGuid, uint64_t victimGuid, uint32_t spell);
void CombatLogWriteSpellGo(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell);
void CombatLogWriteSpellCastOn(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell);
void CombatLogWriteSpellCast(uint64_t casterGuid, uint32_t spell);
void CombatLogWriteSpellStart(uint32_t spell, uint64_t casterGuid);
void CombatLogWriteSpellFailed(CGUnit_C* unit, uint32_t spell, const char* reasonText);
void CombatLogWriteSpellMiss(uint32_t missKind, uint32_t spell, uint64_t casterGuid, uint64_t targetGuid);
void CombatLogWriteSpellDamage(uint64_t targetGuid, uint64_t casterGuid, uint32_t spell, int32_t damage,
                               uint32_t school, int32_t absorbed, int32_t blocked, uint32_t hitFlags);
void CombatLogWriteHeal(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t amount);
void CombatLogWriteGenericPowerGain(uint64_t guid, int32_t amount, uint32_t powerType);
void CombatLogWriteDamageShield(uint64_t ownerGuid, uint64_t damagedGuid, int32_t damage, uint32_t school);
void CombatLogWriteAuraDispel(uint64_t guid, uint32_t spell);
void CombatLogWriteSpellImmune(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, bool periodic);
void CombatLogWriteAura(CGUnit_C* unit, uint32_t spell, bool added, uint32_t slot);
void CombatLogWritePetLoyalty(bool gain);
void CombatLogWriteUnitDies(uint64_t guid);
void CombatLogWriteEnvironmental(uint64_t guid, uint32_t type, int32_t damage);

// ---- Periodic, enchantment and experience lines
void CombatLogWritePeriodicHeal(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t amount);
void CombatLogWritePowerGain(uint64_t targetGuid, uint32_t powerType, int32_t amount);
void CombatLogWritePeriodicDamage(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t damage,
                                  uint32_t school, int32_t absorbed);
// An item's enchantment gone or gained; without the item record the line waits for
// it (retry false) or is dropped (retry true: the record's answer itself).
void CombatLogWriteEnchantRemoved(uint32_t item, uint64_t ownerGuid, uint32_t enchantment, bool retry);
void CombatLogWriteEnchantAdded(uint32_t item, uint64_t ownerGuid, uint64_t casterGuid, uint32_t enchantment,
                                bool spellFlag, bool retry);
// The experience lost by the player's death, an unnamed gain, and a kill's gain at
// the victim's death animation (the rested line when the rest state has a bonus).
void CombatLogWriteXpLoss(int32_t amount);
void CombatLogWriteXpGain(int32_t amount);
void CombatLogWriteKillExperience(uint64_t unitGuid, uint32_t amount, uint32_t baseAmount);
