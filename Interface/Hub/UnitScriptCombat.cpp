// Resistances, statistics, weapon skills, damage, attack speed and power, and the
// auras' icons.
#include "CGItem_C.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUIItem.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "ScriptEvents.h"
#include "UnitReaction.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

namespace {

#define NUM_DAMAGE_CLASSES_SCRIPT 7
#define NUM_STATS_SCRIPT 5
#define BUFF_SLOTS 32u
#define DEBUFF_SLOTS 8u
#define OFF_HAND_SLOT 16u
#define ITEM_CLASS_WEAPON 2
#define SKILL_DEFENSE 2u

// GUID 0 stands both for a token that names nothing and for an object that is not a unit, so
// callers have one value to test.
uint64_t UnitOf(lua_State* L, const char* usage) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, usage));
  return IsUnit(guid) ? guid : 0;
}

// Pushes in array order and returns the count, which the script engine takes as the number of
// results.
int Numbers(lua_State* L, const double* values, int count) {
  for (int i = 0; i < count; ++i) FrameScriptApi_PushNumber(L, values[i]);
  return count;
}

// Answers base, total floored at 0, raw total, positive and negative part. GUID 0 still answers
// five zeros, so scripts can unpack a fixed number of results.
int Resistance(lua_State* L, uint64_t guid, uint32_t damageClass) {
  double out[5] = {};
  if (guid) {
    int32_t base = 0, total = 0, positive = 0, negative = 0;
    // The split into parts exists for the active player alone. When it can't be had, the unit's
    // own word serves as both base and total: a total of -15 answers -15, 0, -15, 0, 0.
    if (IsActivePlayer(guid) && GetResistanceParts(damageClass, &base, &total, &positive, &negative)) {
      out[0] = base, out[3] = positive, out[4] = negative;
    } else {
      total = int32_t(UnitWord(guid, UNITWORD_RESISTANCES + damageClass));
      out[0] = total;
    }
    out[1] = total > 0 ? total : 0;
    out[2] = total;
  }
  return Numbers(L, out, 5);
}

// A skill's rank and modifier: a player's own weapon skill of a hand (0 main, 1
// off) or its defense skill (SKILL_DEFENSE), five per level for other units; the
// modifier never takes the sum below 0.
void Skill(uint64_t guid, uint32_t which, double* out) {
  int32_t rank = 0, modifier = 0;
  if (IsPlayer(guid)) {
    uint32_t value = 0, bonus = 0;
    // Without a unit object both values stay 0, and the player answers rank 0 and modifier 0.
    if (const CGUnit_C* unit = GameUIUnit(guid)) {
      if (which == SKILL_DEFENSE)
        unit->GetCurrentSpellSkillInfo(&value, &bonus);
      else
        unit->GetSpellSkillInfo(which, &value, &bonus);
    }
    rank = int32_t(value);
    // The cast brings back the sign of a penalty, which the clamp below depends on.
    modifier = int32_t(bonus);
  } else if (guid) {
    // A level 60 creature gets 300, with no modifier.
    rank = 5 * int32_t(UnitWord(guid, UNITWORD_LEVEL));
  }
  // Rank 5 with modifier -8 would sum to -3, so the modifier becomes -5 and the sum 0.
  if (rank + modifier < 0) modifier = -rank;
  out[0] = rank;
  out[1] = modifier;
}

// The n-th (from 1) aura slot of [first, first + count) that shows an icon.
const SpellRec* NthAura(uint64_t guid, uint32_t first, uint32_t count, int32_t n) {
  for (uint32_t slot = first; slot < first + count; ++slot) {
    uint32_t spell = UnitWord(guid, UNITWORD_AURA + slot);
    // Each flag word covers eight slots, two to a byte, with the even slot in the low nibble. Slot
    // 37 is in word 115 + 4, byte 18 % 4 = 2, high nibble.
    uint32_t flagByte = UnitByte(guid, UNITWORD_AURAFLAGS + slot / 8, (slot / 2) % 4);
    uint32_t flags = (slot % 2 ? flagByte >> 4 : flagByte) & 0xF;
    // Empty slots, and slots whose nibble has none of its upper three bits set, are passed over
    // without using up n.
    if (int32_t(spell) <= 0 || !(flags & 0xE)) continue;
    const SpellRec* record = g_spellDB.GetRecord(int32_t(spell));
    // A spell without a record, or with either of these attribute bits, doesn't count either, so
    // script indexes have no gaps: if slots 0 and 2 qualify and slot 1 doesn't, n = 2 finds slot
    // 2.
    if (!record || (record->m_col5 & 0x80) || ((uint32_t(record->m_col6) >> 24) & 0x10)) continue;
    // Relies on n being at least 1, which AuraIcon checks; from 0 the countdown would step past
    // the match.
    if (--n == 0) return record;
  }
  return nullptr;
}

int AuraIcon(lua_State* L, const char* usage, uint32_t first, uint32_t count, bool buffs) {
  const char* token = Token(L, 1, usage);
  int32_t n = Index(L, 2, usage);
  uint64_t guid = GetGUIDFromName(token);
  // The n < 1 test must come before the cast, which would turn a negative index into a huge
  // unsigned one.
  if (!IsUnit(guid) || n < 1 || uint32_t(n) > count) return FrameScriptApi_PushNils(L, 1);
  // Buffs are readable when the unit carries the flag or the active player can assist it. Debuffs
  // skip this test and are readable on every unit.
  if (buffs && !(UnitWord(guid, UNITWORD_FLAGS) & UNITFLAG_SCRIPT_BUFFS_SHOWN)) {
    uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
    if (!player || !UnitCanAssist(player, guid)) return FrameScriptApi_PushNils(L, 1);
  }
  const SpellRec* spell = NthAura(guid, first, count, n);
  // A missing aura, a missing icon record and a null icon path all end as one nil.
  const SpellIconRec* icon = spell ? g_spellIconDB.GetRecord(spell->m_col108) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, icon ? icon->m_col1 : nullptr);
}

}  // namespace

int Script_UnitResistance(lua_State* L) {
  const char* usage = "Usage: UnitResistance(\"unit\", resistanceIndex)";
  const char* token = Token(L, 1, usage);
  int32_t index = Index(L, 2, usage);
  // Indexes here count from 0 to 6, unlike those of UnitStat. The raise jumps out of the function,
  // so the cast below sees a valid class.
  if (index < 0 || index >= NUM_DAMAGE_CLASSES_SCRIPT)
    FrameScript_RaiseError("Invalid resistance index in UnitResistance");
  uint64_t guid = GetGUIDFromName(token);
  return Resistance(L, IsUnit(guid) ? guid : 0, uint32_t(index));
}

int Script_UnitArmor(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitArmor(\"unit\")");
  // Armor is the resistance to the physical damage class, whose index comes from the client
  // tables, so it has the same five results as UnitResistance.
  return Resistance(L, guid, ClientDBGetPhysicalDamageClass());
}

int Script_UnitStat(lua_State* L) {
  const char* usage = "Usage: UnitStat(\"unit\", statIndex)";
  const char* token = Token(L, 1, usage);
  int32_t index = Index(L, 2, usage);
  // Scripts count statistics from 1, the field words from 0: index 3 reads word 144 + 2 = 146.
  if (index < 1 || index > NUM_STATS_SCRIPT) FrameScript_RaiseError("Invalid stat index in UnitStat");
  uint32_t i = uint32_t(index - 1);
  uint64_t guid = GetGUIDFromName(token);
  double out[4] = {};
  if (IsUnit(guid)) {
    int32_t stat = int32_t(UnitWord(guid, UNITWORD_STAT0 + i));
    out[0] = stat;
    out[1] = stat > 0 ? stat : 0;
    // The positive and negative modifiers are player words read for the active player alone; other
    // units answer 0 for both.
    if (IsActivePlayer(guid)) {
      out[2] = int32_t(PlayerWord(guid, PLAYERWORD_POSSTAT0 + i));
      out[3] = int32_t(PlayerWord(guid, PLAYERWORD_NEGSTAT0 + i));
    }
  }
  return Numbers(L, out, 4);
}

int Script_UnitAttackBothHands(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitAttackBothHands(\"unit\")");
  double out[4] = {};
  if (guid) {
    Skill(guid, 0, out);
    // The off hand fills the second pair, giving main rank, main modifier, off rank, off modifier.
    Skill(guid, 1, out + 2);
  }
  return Numbers(L, out, 4);
}

int Script_UnitDefense(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitDefense(\"unit\")");
  double out[2] = {};
  if (guid) Skill(guid, SKILL_DEFENSE, out);
  return Numbers(L, out, 2);
}

int Script_UnitDamage(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitDamage(\"unit\")");
  double out[5] = {};
  if (guid) {
    out[0] = UnitFloat(guid, UNITWORD_MINDAMAGE);
    out[1] = UnitFloat(guid, UNITWORD_MAXDAMAGE);
    // Minimum and maximum damage are read for every unit, the bonus words just for the active
    // player.
    if (IsActivePlayer(guid)) {
      out[2] = int32_t(PlayerWord(guid, PLAYERWORD_MOD_DAMAGE_DONE_POS));
      out[3] = int32_t(PlayerWord(guid, PLAYERWORD_MOD_DAMAGE_DONE_NEG));
      out[4] = PlayerFloat(guid, PLAYERWORD_MOD_DAMAGE_DONE_PCT);
    } else if (!IsPlayer(guid)) {
      out[4] = 1.0;
    }
  }
  return Numbers(L, out, 5);
}

// The item class of a player's item in an inventory slot (the player's own list of
// them); -1 for none.
int32_t InventoryItemClass(uint64_t player, uint32_t slot) {
  // A slot holds a 64-bit GUID in two words, low half first, so slot 16 starts 32 words after the
  // head.
  const uint32_t word = PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot;
  const uint64_t item = uint64_t(LevelWord(player, OBJECT_LEVEL_PLAYER, word)) |
                        uint64_t(LevelWord(player, OBJECT_LEVEL_PLAYER, word + 1)) << 32;
  const CGItem_C* object = GameUIItem(item);
  return object ? int32_t(object->GetItemClass()) : -1;
}

int Script_UnitAttackSpeed(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitAttackSpeed(\"unit\")");
  // Two results are pushed here too, 0 and nil, so the count is the same on every path.
  if (!guid) {
    Number(L, 0);
    return FrameScriptApi_PushNils(L, 1) + 1;
  }
  // Attack times are stored in milliseconds: 2600 answers 2.6 seconds. The + 1 in the returns
  // below counts this push.
  Number(L, UnitWord(guid, UNITWORD_BASEATTACKTIME) * 0.001);
  // An off-hand item of another class, such as a shield, has no swing time, so the second result
  // is nil.
  bool offHand = IsPlayer(guid) && InventoryItemClass(guid, OFF_HAND_SLOT) == ITEM_CLASS_WEAPON;
  if (offHand) return Number(L, UnitWord(guid, UNITWORD_BASEATTACKTIME + 1) * 0.001) + 1;
  return FrameScriptApi_PushNils(L, 1) + 1;
}

int Script_UnitAttackPower(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitAttackPower(\"unit\")");
  double out[3] = {};
  if (guid) {
    out[0] = int32_t(UnitWord(guid, UNITWORD_ATTACKPOWER));
    if (IsActivePlayer(guid)) {
      out[1] = int32_t(PlayerWord(guid, PLAYERWORD_ATTACKPOWERMODPOS));
      out[2] = int32_t(PlayerWord(guid, PLAYERWORD_ATTACKPOWERMODNEG));
    }
  }
  return Numbers(L, out, 3);
}

int Script_UnitCharacterPoints(lua_State* L) {
  uint64_t guid = UnitOf(L, "Usage: UnitCharacterPoints(\"unit\")");
  double out[2] = {};
  // Both counts sit in adjacent words; anyone but the active player answers two zeros.
  if (IsActivePlayer(guid)) {
    out[0] = PlayerWord(guid, PLAYERWORD_CHARACTER_POINTS1);
    out[1] = PlayerWord(guid, PLAYERWORD_CHARACTER_POINTS1 + 1);
  }
  return Numbers(L, out, 2);
}

// Buffs occupy aura slots 0 to 31.
int Script_UnitBuff(lua_State* L) { return AuraIcon(L, "Usage: UnitBuff(\"unit\", index)", 0, BUFF_SLOTS, true); }

// Debuffs occupy the slots right after the buffs, 32 to 39, so index 1 starts at slot 32.
int Script_UnitDebuff(lua_State* L) {
  return AuraIcon(L, "Usage: UnitDebuff(\"unit\", index)", BUFF_SLOTS, DEBUFF_SLOTS, false);
}
