// Spell cast preconditions and the unit's known spells. The first rule that fails
// reports its failure code through the spell code, and the cast is not sent.
#include <cstdio>

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameTime.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectPresentation.h"
#include "UnitSpellHooks.h"

// Answers whether a unit may cast a spell, which spells it knows and which skill line a spell
// belongs to. CanCastSpell tests its rules in a fixed order, so the order decides which reason is
// given when several apply. The rules compare columns of the spell record with the unit's field
// words and movement flags, while cooldowns, costs and known spells come from the UnitSpellHooks
// table. GetSkillLineAbility supplies the records that KnowsSpellOrHigherRank follows from rank to
// rank, asking HasSpell at each one.
#define UNIT_FIELD_POWER1 (6u + 15u)
#define UNIT_FIELD_AURASTATE (6u + 122u)
#define PLAYER_FIELD_BYTES_IN_LEVEL 688u

// Unit flags the checks read.
#define UNIT_FLAG_SILENCED 0x2000u
#define UNIT_FLAG_PACIFIED 0x20000u
#define UNIT_FLAG_STUNNED 0x40000u
#define UNIT_FLAG_IN_COMBAT 0x80000u
#define UNIT_FLAG_CONFUSED 0x400000u
#define UNIT_FLAG_FLEEING 0x800000u
#define UNIT_FLAG_SHEATHED 0x40000000u

// The spell code's usable-while conditions.
enum { USABLE_STUNNED = 0, USABLE_SILENCED = 1, USABLE_PACIFIED = 2, USABLE_FLEEING = 3, USABLE_CONFUSED = 4 };

static bool Fail(const SpellRec* spell, uint32_t code) {
  if (UnitSpellHooks().reportCastFailure) UnitSpellHooks().reportCastFailure(uint32_t(spell->m_ID), code);
  return false;
}

bool GameTimeIsDaytime() {
  // The day is a half-open range of minutes: 330 (5:30) counts as day, 1260 (21:00) already as
  // night. The daytime and nighttime rules share this test, so no minute satisfies both.
  const int32_t minutes = GameTimeGetMinutes();
  return minutes >= 5 * 60 + 30 && minutes < 21 * 60;
}

bool SpellIsMountSpell(const SpellRec* spell) {
  if (!spell) return false;
  for (uint32_t i = 0; i < 3; ++i)
    if (spell->m_col56[i] == 6 && spell->m_col83[i] == 78) return true;
  return false;
}

// A player inside a building's group is refused mounts unless the group's flags
// have 0x8000.
bool CGUnit_C::MountsAllowedHere() const {
  if (!IsA(TYPEMASK_PLAYER) || !m_worldEntity) return true;
  return ObjectEntityOutsideFlaggedGroup(m_worldEntity);
}

bool CGUnit_C::IsShapeshifted() const {
  uint32_t form = m_obj[UNIT_FIELD_BYTES_1] >> 16 & 0xFF;
  if (!form) return false;
  // A form the tables lack (server data) counts as none.
  const SpellShapeshiftFormRec* rec = g_spellShapeshiftFormDB.GetRecord(int32_t(form));
  if (!rec) {
    ObjectClientLogProtocol("unit 0x%016llX: shapeshift form %u has no record", (unsigned long long)m_guid, form);
    return false;
  }
  // A form whose record has bit 0x1 in m_col11 is reported as not shapeshifted, although the form
  // byte is set.
  return !(rec->m_col11 & 0x1);
}

bool CGUnit_C::CheckShapeshiftRequirement(const SpellRec* spell, uint32_t* failure) const {
  uint32_t mask = uint32_t(spell->m_col8);
  uint32_t form = m_obj[UNIT_FIELD_BYTES_1] >> 16 & 0xFF;
  // Form n is bit n - 1: form 5 tests 0x10. With no form, 0 - 1 masked to 31 gives the top bit;
  // the masking also keeps the shift count below 32.
  uint32_t bit = 1u << ((form - 1) & 31);
  bool shifted = IsShapeshifted();
  if (mask && !(mask & bit)) {
    // With 0x80000 in m_col7 the spell also works outside its forms, as long as IsShapeshifted
    // says no.
    if ((spell->m_col7 & 0x80000) && !shifted) return true;
    *failure = SPELL_FAILED_ONLY_SHAPESHIFT;
    return false;
  }
  // Only an empty mask gets this far without a match, so this refuses a spell that names no form,
  // and only when m_col5 has 0x10000.
  if (shifted && !(mask & bit) && (spell->m_col5 & 0x10000)) {
    *failure = SPELL_FAILED_NOT_SHAPESHIFT;
    return false;
  }
  return true;
}

// A state bit of column 18, or of column 19 when column 6 has 0x4 or 0x40.
static bool StateBit(const SpellRec* spell, uint32_t bit) {
  return (spell->m_col18 & bit) || ((spell->m_col6 & 0x44) && (spell->m_col19 & bit));
}

// A null item means the unit casts by itself and must pay; with an item, the spell's own cooldown
// and the power cost are not looked at. A refusal calls hooks that may show a message, so this is
// no silent query; a null spell is the one case refused without them.
bool CGUnit_C::CanCastSpell(const SpellRec* spell, const CGObject_C* item) {
  if (!spell) return false;
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  uint32_t id = uint32_t(spell->m_ID);
  if (item) {
    if (h.itemCooldownRunning && h.itemCooldownRunning(item->m_obj[OBJECT_FIELD_ENTRY]))
      return Fail(spell, SPELL_FAILED_ITEM_NOT_READY);
  } else {
    if (h.spellCooldownRunning && h.spellCooldownRunning(id)) return Fail(spell, SPELL_FAILED_NOT_READY);
    int32_t cost = h.spellPowerCost ? h.spellPowerCost(id) : 0;
    // Power types beyond the five words pay with nothing the unit has.
    int32_t type = spell->m_col27;
    // A negative type is paid from health, types 0 to 4 from the power words: type 1 reads word
    // 22. Having exactly the cost is enough, and an unknown type still passes when the cost is
    // zero.
    int64_t available = type < 0    ? int32_t(m_obj[UNIT_FIELD_HEALTH])
                        : type <= 4 ? int32_t(m_obj[UNIT_FIELD_POWER1 + uint32_t(type)])
                                    : 0;
    if (available < cost) return Fail(spell, SPELL_FAILED_NO_POWER);
  }
  bool charm = m_obj[UNIT_FIELD_CHARM] || m_obj[UNIT_FIELD_CHARM + 1];
  bool summon = m_obj[UNIT_FIELD_SUMMON] || m_obj[UNIT_FIELD_SUMMON + 1];
  for (uint32_t i = 0; i < 3; ++i) {
    if (spell->m_col56[i] == 36 && IsA(TYPEMASK_PLAYER) && HasSpell(uint32_t(spell->m_col101[i]))) {
      const SpellRec* taught = g_spellDB.GetRecord(spell->m_col101[i]);
      const char* name = taught && taught->m_col111[0] ? taught->m_col111[0] : "UNKNOWN";
      if (h.displayGameError) h.displayGameError(44, name);
      return false;
    }
    if ((spell->m_col56[i] == 28 || spell->m_col83[i] == 6 || spell->m_col83[i] == 2) && (charm || summon) &&
        !(spell->m_col6 & 0x1))
      return Fail(spell, charm ? SPELL_FAILED_ALREADY_HAVE_CHARM : SPELL_FAILED_ALREADY_HAVE_SUMMON);
    if ((spell->m_col74[i] == 5 || spell->m_col77[i] == 5) && !charm && !summon)
      return Fail(spell, SPELL_FAILED_NO_PET);
  }
  uint32_t flags = m_obj[UNIT_FIELD_FLAGS];
  if (StateBit(spell, 0x200) && (flags & UNIT_FLAG_SHEATHED)) return Fail(spell, SPELL_FAILED_NOT_UNSHEATHED);
  int32_t mount = int32_t(m_obj[UNIT_FIELD_MOUNTDISPLAYID]);
  // A spell that demands a mount needs 0x1000000 in m_col5 too, or the next rule refuses it for
  // being mounted.
  if (StateBit(spell, 0x40) && mount <= 0) return Fail(spell, SPELL_FAILED_ONLY_MOUNTED);
  if (!(spell->m_col5 & 0x1000000) && mount > 0) return Fail(spell, SPELL_FAILED_NOT_MOUNTED);
  if (!(spell->m_col5 & 0x8000000) && (m_obj[UNIT_FIELD_BYTES_1] & 0xFF)) return Fail(spell, SPELL_FAILED_NOT_STANDING);
  if ((spell->m_col5 & 0x1000) && !GameTimeIsDaytime()) return Fail(spell, SPELL_FAILED_ONLY_DAYTIME);
  if ((spell->m_col5 & 0x2000) && GameTimeIsDaytime()) return Fail(spell, SPELL_FAILED_ONLY_NIGHTTIME);
  bool swimming = m_move.m_flags & MOVEFLAG_SWIMMING;
  if (StateBit(spell, 0x100) && !swimming) return Fail(spell, SPELL_FAILED_ONLY_UNDERWATER);
  if (StateBit(spell, 0x80) && swimming) return Fail(spell, SPELL_FAILED_ONLY_ABOVEWATER);
  if ((spell->m_col17 & 0x1) && (m_move.m_flags & 0x100F) && !(spell->m_col7 & 0x20))
    return Fail(spell, SPELL_FAILED_MOVING);
  uint32_t shapeFailure = 0;
  if (!CheckShapeshiftRequirement(spell, &shapeFailure)) return Fail(spell, shapeFailure);
  if ((spell->m_col5 & 0x20000) && !(m_obj[UNIT_FIELD_BYTES_1] >> 24 & 0x2))
    return Fail(spell, SPELL_FAILED_ONLY_STEALTHED);
  if ((spell->m_col5 & 0x10000000) && (flags & UNIT_FLAG_IN_COMBAT)) return Fail(spell, SPELL_FAILED_AFFECTING_COMBAT);
  uint32_t auraState = uint32_t(spell->m_col12);
  // Aura states count from 1: state 3 tests bit 2. Zero asks for nothing, and a value above 32,
  // which a negative column becomes, is refused before it could shift too far.
  if (auraState && (auraState > 32 || !(m_obj[UNIT_FIELD_AURASTATE] >> (auraState - 1) & 1)))
    return Fail(spell, SPELL_FAILED_CASTER_AURASTATE);
  if (SpellIsMountSpell(spell) && !MountsAllowedHere()) return Fail(spell, SPELL_FAILED_NO_MOUNTS_ALLOWED);
  if ((spell->m_col7 & 0x10000) && IsA(TYPEMASK_PLAYER) && IsActivePlayer()) {
    uint32_t word = ObjectLevelWords(0) + ObjectLevelWords(3) + PLAYER_FIELD_BYTES_IN_LEVEL;
    if (word < ObjectTotalFields(4, true) && (m_obj[word] >> 16 & 0x1)) {
      if (h.petTameFailure) h.petTameFailure(2);
      return Fail(spell, SPELL_FAILED_DONT_REPORT);
    }
  }
  // A unit without health skips the control flags altogether. For the rest, a missing
  // spellUsableWhile hook counts as not usable, so the flag refuses the cast.
  if (int32_t(m_obj[UNIT_FIELD_HEALTH]) > 0) {
    auto usable = [&](uint32_t condition) { return h.spellUsableWhile && h.spellUsableWhile(id, condition); };
    if ((flags & UNIT_FLAG_STUNNED) && !usable(USABLE_STUNNED)) return Fail(spell, SPELL_FAILED_STUNNED);
    if (spell->m_col154 == 1 && (flags & UNIT_FLAG_SILENCED) && !usable(USABLE_SILENCED))
      return Fail(spell, SPELL_FAILED_SILENCED);
    if (spell->m_col154 == 2 && (flags & UNIT_FLAG_PACIFIED) && !usable(USABLE_PACIFIED))
      return Fail(spell, SPELL_FAILED_PACIFIED);
    if ((flags & UNIT_FLAG_FLEEING) && !usable(USABLE_FLEEING)) return Fail(spell, SPELL_FAILED_FLEEING);
    if ((flags & UNIT_FLAG_CONFUSED) && !usable(USABLE_CONFUSED)) return Fail(spell, SPELL_FAILED_CONFUSED);
  }
  return true;
}

bool CGUnit_C::HasSpell(uint32_t spell) const {
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (IsActivePlayer()) return h.activePlayerKnowsSpell && h.activePlayerKnowsSpell(spell);
  // The m_guid test keeps a unit without a GUID from matching should the hook answer 0.
  if (h.activePetGuid && m_guid && h.activePetGuid() == m_guid) return h.petKnowsSpell && h.petKnowsSpell(spell);
  return false;
}

const SkillLineAbilityRec* CGUnit_C::GetSkillLineAbility(uint32_t spell) const {
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  const CreatureStats_C* creature =
      IsA(TYPEMASK_PLAYER) ? nullptr
                           : g_creatureCache.GetRecord(int32_t(m_obj[OBJECT_FIELD_ENTRY]), nullptr, nullptr, 0);
  // Players come here, and so does a creature the cache gives no record for: both are looked up by
  // race (lowest byte) and class (next byte).
  if (!creature) {
    uint32_t bytes = m_obj[UNIT_FIELD_BYTES_0];
    return h.skillLineAbilityByRace ? h.skillLineAbilityByRace(bytes & 0xFF, bytes >> 8 & 0xFF, spell) : nullptr;
  }
  const CreatureFamilyRec* family = g_creatureFamilyDB.GetRecord(int32_t(creature->m_family));
  if (!family || !h.skillLineAbilityInLine) return nullptr;
  for (int32_t line : family->m_col5)
    if (const SkillLineAbilityRec* ability = h.skillLineAbilityInLine(uint32_t(line), spell)) return ability;
  return nullptr;
}

uint32_t CGUnit_C::GetSpellSkillLine(uint32_t spell) const {
  const SkillLineAbilityRec* ability = GetSkillLineAbility(spell);
  return ability ? uint32_t(ability->m_col1) : 0;
}

bool CGPlayer_C::KnowsSpellOrHigherRank(const CGUnit_C* unit, uint32_t spell) {
  if (!unit) return false;
  // The search begins at the rank after the given spell, which is itself not tested. With a chain
  // 10, 20, 30 linked by m_col8, a call with 10 asks HasSpell for 20 and then 30.
  const SkillLineAbilityRec* ability = unit->GetSkillLineAbility(spell);
  // A rank chain is short; the bound stops a chain the tables loop.
  for (uint32_t step = 0; ability && ability->m_col8 > 0 && step < 64; ++step) {
    uint32_t next = uint32_t(ability->m_col8);
    if (unit->HasSpell(next)) return true;
    ability = unit->GetSkillLineAbility(next);
  }
  return false;
}
