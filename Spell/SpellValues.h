// A spell's numbers for the player (or its pet) who would cast it: power cost, cast
// time, range, duration, effect points, grown with the caster level and changed by
// the spell modifiers the server sends; and the yes/no questions other code asks
// of spell records. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

struct SpellRec;
class CDataStore;

// Modifier kinds: 19 per modifier bit. Kinds 2, 3, 7, 9, 13, 15 and 16 are stored
// but applied nowhere.
#define MAX_SPELL_MODIFIER 19
#define NUM_SPELL_MODIFIER_BITS 32
enum SPELLMODIFIERKIND : int32_t {
  SPELLMOD_DAMAGE = 0,
  SPELLMOD_DURATION = 1,
  SPELLMOD_CHARGES = 4,
  SPELLMOD_RANGE = 5,
  SPELLMOD_RADIUS = 6,
  SPELLMOD_ALL_EFFECTS = 8,
  SPELLMOD_CAST_TIME = 10,
  SPELLMOD_COOLDOWN = 11,
  SPELLMOD_AURA_EFFECTS = 12,
  SPELLMOD_COST = 14,
  SPELLMOD_CHAIN_TARGETS = 17,
  SPELLMOD_PROC_CHANCE = 18,
};

// Zeroes the flat and percent modifier tables (the spell handlers' start-up).
void SpellModifiersClear();

// The caster's spell-skill value for the spell / 5; 0 without the caster unit.
int32_t SpellGetCasterLevel(uint32_t spellId, bool pet);
// -1 for a spell missing from the Spell table.
int32_t SpellGetPowerCost(uint32_t spellId, bool pet);
// Power per second of a channelled spell; -1 for a spell missing from the table.
int32_t SpellGetLevelScaledValue(uint32_t spellId, bool pet);
// Milliseconds.
int32_t SpellGetCastTime(uint32_t spellId, bool pet);
int32_t SpellGetDuration(const SpellRec* spell, bool pet, bool noModifiers);
// Yards; both 0 for a spell or range row that is missing.
void SpellGetRange(uint32_t spellId, float* minRange, float* maxRange);
// Effect effectIndex (0..2) at level (0: the caster level).
void SpellGetEffectPointsRange(const SpellRec* spell, uint32_t effectIndex, int32_t* minPoints, int32_t* maxPoints,
                               int32_t level, bool pet, bool noModifiers);
// The least points of the spell's first effect of a kind; 0 without a Spell row or
// without such an effect.
int32_t SpellGetEffectTypeMinPoints(uint32_t spellId, uint32_t effectType);

// The summed flat modifier and the percent multiplier of kind for the spell; false
// when both sums are 0. kind outside 0..18 is the program's own fault (fatal).
bool SpellGetModifiers(const SpellRec* spell, int32_t kind, int32_t* flat, float* multiplier);
void SpellApplyModifier(const SpellRec* spell, int32_t* value, int32_t kind);
void SpellApplyModifierFloat(const SpellRec* spell, float* value, int32_t kind);
// SMSG_SET_FLAT_SPELL_MODIFIER and SMSG_SET_PCT_SPELL_MODIFIER.
int32_t SpellOnSetSpellModifier(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The id of the first spell whose name (current locale) equals name without case;
// -1 (and a console line) when there is none.
int32_t SpellFindByName(const char* name);
int32_t SpellGetPowerDisplayDivisor(int32_t powerType);

bool SpellStartsMeleeAttack(const SpellRec* spell);
bool SpellAppliesAura(const SpellRec* spell);
bool SpellIsAutoRepeat(const SpellRec* spell);
bool SpellUsableWhileStunned(const SpellRec* spell);
bool SpellUsableWhileSilenced(const SpellRec* spell);
bool SpellUsableWhilePacified(const SpellRec* spell);
bool SpellUsableWhileFleeing(const SpellRec* spell);
bool SpellUsableWhileConfused(const SpellRec* spell);
