// Spell values and modifiers: the numbers of a spell for its caster, and the
// modifier tables the server writes.
#include "SpellValues.h"

#include <climits>
#include <cmath>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "SErr.h"
#include "SStr.h"
#include "SpellInternal.h"

#define UNIT_FIELD_BASE_MANA (6u + 157u)
#define NUM_SPELL_MODIFIERS (NUM_SPELL_MODIFIER_BITS * MAX_SPELL_MODIFIER)

// Flat and percent values by bit * MAX_SPELL_MODIFIER + kind.
static int32_t s_spellModifiers[2][NUM_SPELL_MODIFIERS];

// With all values 0, SpellGetModifiers returns false and spell values pass through unchanged.
void SpellModifiersClear() { memset(s_spellModifiers, 0, sizeof(s_spellModifiers)); }

// Five skill points make one level, rounded down: 300 and 304 both give 60. Without a caster unit
// the level is 0.
int32_t SpellGetCasterLevel(uint32_t spellId, bool pet) {
  const CGUnit_C* caster = SpellCasterUnit(pet);
  return caster ? caster->GetSpellSkillValue(spellId) / 5 : 0;
}

// The caster level above the spell's own level.
static int32_t LevelsAbove(const SpellRec* spell, bool pet) {
  // Not clamped: a caster below the spell's level gives a negative number, which lowers the values
  // scaled by it.
  return SpellGetCasterLevel(uint32_t(spell->m_ID), pet) - spell->m_col24;
}

int32_t SpellGetPowerCost(uint32_t spellId, bool pet) {
  const SpellRec* spell = SpellRecord(spellId);
  if (!spell) return -1;
  // A percentage of base mana replaces the flat cost and returns before level scaling and
  // modifiers. 15 percent of 1030 is 154.5, cut to 154. If no caster unit is found, the flat cost
  // below is used.
  if (spell->m_col147) {
    if (const CGUnit_C* caster = SpellCasterUnit(pet))
      return int32_t(float(spell->m_col147) * float(int32_t(caster->m_obj[UNIT_FIELD_BASE_MANA])) * 0.01f);
  }
  // A base of 20 with 2 per level costs 30 at five levels above the spell's own.
  int32_t cost = LevelsAbove(spell, pet) * spell->m_col29 + spell->m_col28;
  if (!pet) SpellApplyModifier(spell, &cost, SPELLMOD_COST);
  return cost;
}

// Scales like the flat power cost but takes no modifier; -1 means an unknown spell.
int32_t SpellGetLevelScaledValue(uint32_t spellId, bool pet) {
  const SpellRec* spell = SpellRecord(spellId);
  if (!spell) return -1;
  return LevelsAbove(spell, pet) * spell->m_col31 + spell->m_col30;
}

int32_t SpellGetCastTime(uint32_t spellId, bool pet) {
  const SpellRec* spell = SpellRecord(spellId);
  const SpellCastTimesRec* row = spell ? g_spellCastTimesDB.GetRecord(spell->m_col14) : nullptr;
  if (!row) return 0;
  int32_t time = row->m_col1 + LevelsAbove(spell, pet) * row->m_col2;
  // The floor comes before the modifier, so a modifier can still bring the time below it.
  if (time < row->m_col3) time = row->m_col3;
  if (!pet) SpellApplyModifier(spell, &time, SPELLMOD_CAST_TIME);
  return time;
}

int32_t SpellGetDuration(const SpellRec* spell, bool pet, bool noModifiers) {
  const SpellDurationRec* row = spell ? g_spellDurationDB.GetRecord(spell->m_col26) : nullptr;
  if (!row) return 0;
  int32_t duration = row->m_col1 + LevelsAbove(spell, pet) * row->m_col2;
  // The cap comes before the modifier: 10000 plus 5 levels of 1000 is cut from 15000 to a cap of
  // 12000, and a modifier may then lengthen it again.
  if (duration > row->m_col3) duration = row->m_col3;
  if (!pet && !noModifiers) SpellApplyModifier(spell, &duration, SPELLMOD_DURATION);
  return duration;
}

// Both outputs are set on every path, 0 when the spell or its range row is unknown. The range
// modifier touches the maximum alone.
void SpellGetRange(uint32_t spellId, float* minRange, float* maxRange) {
  *minRange = 0.0f;
  *maxRange = 0.0f;
  const SpellRec* spell = SpellRecord(spellId);
  const SpellRangeRec* row = spell ? g_spellRangeDB.GetRecord(spell->m_col32) : nullptr;
  if (!row) return;
  if (spell->m_col5 & 0x404) {
    // A next-swing spell.
    *maxRange = 100.0f;
  } else if (row->m_col3 & 0x1) {
    // Melee range: both reaches and the swing allowance.
    if (const CGUnit_C* player = SpellCasterUnit(false)) {
      // With reaches 1 and 1.5 on both sides the range is 2.5 + 1.33 + 2.5 = 6.33. Without a
      // victim, the row's m_col2 takes the place of the victim's reaches.
      float reach = SpellWordFloat(int32_t(player->m_obj[UNIT_FIELD_WEAPONREACH])) +
                    SpellWordFloat(int32_t(player->m_obj[UNIT_FIELD_COMBATREACH])) + 1.3333334f;
      if (const CGUnit_C* victim = SpellFindUnit(CombatGetVictim(player->m_combat)))
        reach += SpellWordFloat(int32_t(victim->m_obj[UNIT_FIELD_WEAPONREACH])) +
                 SpellWordFloat(int32_t(victim->m_obj[UNIT_FIELD_COMBATREACH]));
      else
        reach += SpellWordFloat(row->m_col2);
      *maxRange = reach;
    }
  } else {
    *minRange = SpellWordFloat(row->m_col1);
    *maxRange = SpellWordFloat(row->m_col2);
  }
  SpellApplyModifierFloat(spell, maxRange, SPELLMOD_RANGE);
}

// Builds the range from base points, dice and growth per level, then applies modifiers. Both
// outputs are 0 for a null spell or an effect index above 2.
void SpellGetEffectPointsRange(const SpellRec* spell, uint32_t effectIndex, int32_t* minPoints, int32_t* maxPoints,
                               int32_t level, bool pet, bool noModifiers) {
  *minPoints = 0;
  *maxPoints = 0;
  if (!spell || effectIndex > 2) return;
  uint32_t i = effectIndex;
  int32_t effect = spell->m_col56[i];
  int32_t aura = spell->m_col83[i];
  // Decides both how growth is rounded and whether the damage modifier applies.
  bool damage = effect == 2 || effect == 17 || effect == 31 || effect == 58 || aura == 3 || aura == 43;
  bool auraKind = aura == 31 || aura == 32 || aura == 33 || aura == 58;
  // Level 0 stands for the caster's own level. What counts below is the levels above the spell's
  // own, never less than 0: level 30 with m_col24 at 10 gives 20.
  if (!level) level = SpellGetCasterLevel(uint32_t(spell->m_ID), pet);
  if (spell->m_col24 > 0) level -= spell->m_col24;
  if (level < 0) level = 0;
  // The minimum takes 1 for each die and the maximum takes m_col59, the sides. Base 10 with 2 dice
  // of 6 gives 12 to 22 before growth.
  int32_t dice = spell->m_col65[i] * level + spell->m_col62[i];
  // Exact in double for every level; the two roundings differ by effect kind.
  double growth = double(SpellWordFloat(spell->m_col68[i])) * level;
  int32_t low, high;
  if (damage) {
    // Growth of 3.4 widens a damage range by 3 below and 4 above; for other effects it adds 3 to
    // both ends.
    low = int32_t(std::trunc(growth));
    high = int32_t(std::ceil(growth));
  } else {
    low = high = int32_t(std::nearbyint(float(growth)));
  }
  *minPoints = spell->m_col71[i] + dice + low;
  *maxPoints = spell->m_col71[i] + spell->m_col59[i] * dice + high;
  if (pet || noModifiers) return;
  SpellApplyModifier(spell, minPoints, SPELLMOD_ALL_EFFECTS);
  SpellApplyModifier(spell, maxPoints, SPELLMOD_ALL_EFFECTS);
  if (damage) {
    // Compounds on the result above: 100 with 10 percent from each kind becomes 110, then 121.
    SpellApplyModifier(spell, minPoints, SPELLMOD_DAMAGE);
    SpellApplyModifier(spell, maxPoints, SPELLMOD_DAMAGE);
  }
  if (auraKind) {
    SpellApplyModifier(spell, minPoints, SPELLMOD_AURA_EFFECTS);
    SpellApplyModifier(spell, maxPoints, SPELLMOD_AURA_EFFECTS);
  }
}

// Takes the first effect of the type, at the player's level and with modifiers. A result of 0 may
// mean no such effect or a true minimum of 0.
int32_t SpellGetEffectTypeMinPoints(uint32_t spellId, uint32_t effectType) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(spellId));
  if (!row) return 0;
  for (uint32_t effect = 0; effect < 3; ++effect) {
    if (uint32_t(row->m_col56[effect]) != effectType) continue;
    int32_t minPoints = 0, maxPoints = 0;
    SpellGetEffectPointsRange(row, effect, &minPoints, &maxPoints, 0, false, false);
    return minPoints;
  }
  return 0;
}

// Server values may sum past 32 bits: sums are wide and results saturate.
static int32_t Saturated(double value) {
  // The negated comparison also catches a NaN, and the limits keep the cast below from
  // overflowing, which would be undefined.
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (!(value < 2147483647.0)) return INT32_MAX;
  return int32_t(value);
}

// Sums the values of every modifier bit in the spell's mask. When it returns false the outputs are
// left unset, so callers must not read them.
bool SpellGetModifiers(const SpellRec* spell, int32_t kind, int32_t* flat, float* multiplier) {
  BRASK_ASSERT(kind >= 0);
  BRASK_ASSERT(kind < MAX_SPELL_MODIFIER);
  int64_t flatSum = 0;
  int64_t percentSum = 0;
  uint32_t mask = spell ? uint32_t(spell->m_col151) : 0;
  for (uint32_t bit = 0; bit < NUM_SPELL_MODIFIER_BITS; ++bit) {
    if (!(mask >> bit & 1)) continue;
    flatSum += s_spellModifiers[0][bit * MAX_SPELL_MODIFIER + uint32_t(kind)];
    percentSum += s_spellModifiers[1][bit * MAX_SPELL_MODIFIER + uint32_t(kind)];
  }
  // Sums that cancel out to 0 count as no modifier.
  if (!flatSum && !percentSum) return false;
  // Percentages add up rather than multiply: -30 and +10 give 80, a multiplier of 0.8. Totals
  // below 0 become 0, so a value cannot change sign through the multiplier.
  int64_t percent = 100 + percentSum;
  *flat = Saturated(double(flatSum));
  *multiplier = 0.01f * float(percent > 0 ? percent : 0);
  return true;
}

void SpellApplyModifier(const SpellRec* spell, int32_t* value, int32_t kind) {
  int32_t flat;
  float multiplier;
  if (!SpellGetModifiers(spell, kind, &flat, &multiplier)) return;
  // Flat goes in before the multiplier: (100 + 20) * 0.9 = 108. The 64-bit sum keeps two large
  // values from overflowing.
  float product = float(int64_t(*value) + flat) * multiplier;
  *value = Saturated(std::nearbyint(product));
}

void SpellApplyModifierFloat(const SpellRec* spell, float* value, int32_t kind) {
  int32_t flat;
  float multiplier;
  if (!SpellGetModifiers(spell, kind, &flat, &multiplier)) return;
  *value = (*value + float(flat)) * multiplier;
}

// Stores the value in place of the former one rather than adding to it. Each path returns 1,
// including the ones that drop the message.
int32_t SpellOnSetSpellModifier(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint8_t bit = 0;
  uint8_t kind = 0;
  int32_t value = 0;
  msg->Get8(bit).Get8(kind).Get32(value);
  if (msg->m_read > msg->m_size) {
    ObjectClientLogProtocol("spell modifier message %u: short", uint32_t(msg->m_size));
    // The position is put back to the end, so the message no longer reads as overrun.
    msg->m_read = msg->m_size;
    return 1;
  }
  // Both numbers come from the message and form the array index, so they must be checked before
  // the write.
  if (bit >= NUM_SPELL_MODIFIER_BITS || kind >= MAX_SPELL_MODIFIER) return 1;
  s_spellModifiers[msgId == SMSG_SET_FLAT_SPELL_MODIFIER ? 0 : 1][bit * MAX_SPELL_MODIFIER + kind] = value;
  return 1;
}

int32_t SpellFindByName(const char* name) {
  // A locale outside the table falls back to column 0 rather than indexing past the names.
  uint32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
  for (int32_t i = 0; i < g_spellDB.GetNumRecords(); ++i) {
    const SpellRec* spell = g_spellDB.GetRecordByIndex(i);
    const char* text = spell->m_col111[locale];
    // The first match in record order wins when several spells share a name; a null name matches
    // nothing.
    if (text && name && !SStrCmpI(text, name)) return spell->m_ID;
  }
  ConsoleWriteFormat("Unknown Spell '%s'", name ? name : "");
  return -1;
}

// The stored power is divided by this for display: 450 of type 1 shows as 45.
int32_t SpellGetPowerDisplayDivisor(int32_t powerType) {
  switch (powerType) {
    case 1: return 10;
    case 4: return 1000;
    default: return 1;
  }
}

bool SpellStartsMeleeAttack(const SpellRec* spell) { return (spell->m_col5 & 0x404) || (spell->m_col6 & 0x200); }

bool SpellAppliesAura(const SpellRec* spell) {
  for (uint32_t i = 0; i < 3; ++i)
    if (spell->m_col56[i] == 6 || spell->m_col56[i] == 35) return true;
  return false;
}

bool SpellIsAutoRepeat(const SpellRec* spell) { return spell->m_col7 & 0x20; }

// Usable under a control effect: an effect that breaks it (an aura 39, or an
// effect 38 of one of the mechanics).
static bool UsableWhile(const SpellRec* spell, int32_t mechanicA, int32_t mechanicB) {
  // Without this bit no effect counts, whatever it breaks.
  if (!(spell->m_col6 & 0x8000)) return false;
  for (uint32_t i = 0; i < 3; ++i) {
    if (spell->m_col56[i] == 6 && spell->m_col83[i] == 39) return true;
    int32_t mechanic = spell->m_effectMiscValue[i];
    // The misc value is taken as a mechanic for effect 38 alone. Callers with a single mechanic
    // pass it twice.
    if (spell->m_col56[i] == 38 && (mechanic == mechanicA || mechanic == mechanicB)) return true;
  }
  return false;
}

bool SpellUsableWhileStunned(const SpellRec* spell) { return UsableWhile(spell, 12, 12); }
bool SpellUsableWhileSilenced(const SpellRec* spell) { return UsableWhile(spell, 27, 60); }
bool SpellUsableWhilePacified(const SpellRec* spell) { return UsableWhile(spell, 25, 60); }
bool SpellUsableWhileFleeing(const SpellRec* spell) { return UsableWhile(spell, 7, 7); }
bool SpellUsableWhileConfused(const SpellRec* spell) { return UsableWhile(spell, 5, 5); }
