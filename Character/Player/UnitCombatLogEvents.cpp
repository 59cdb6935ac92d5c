// The combat log's lines for power gains, damage shields, dispels, auras, pet
// loyalty, deaths and environmental damage.
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "SStr.h"
#include "SpellValues.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

const uint32_t kTokenChars = 128;
const uint32_t kAuraChars = 128;
// Tested against m_col5 of the spell record; a spell with this bit gets neither a gained nor a
// removed line.
const int32_t kAttrNoAuraLine = 0x40;
// Slots 32 to 39, both ends included, count as harmful in CombatLogWriteAura; other slots count as
// helpful.
const uint32_t kHarmfulSlotFirst = 32;
const uint32_t kHarmfulSlotLast = 39;
// Both the array length and the bound that CombatLogWriteEnvironmental checks its type against, so
// a new kind needs the name and this count changed together.
const uint32_t kEnvironmentalKinds = 6;
const char* const kEnvironmentalNames[kEnvironmentalKinds] = {"FATIGUE", "DROWNING", "FALLING",
                                                              "LAVA",    "SLIME",    "FIRE"};

// The unit of a GUID within range, with its affiliation.
CGUnit_C* UnitInRange(uint64_t guid, uint32_t* affiliation, bool deathRange) {
  CGObject_C* object = nullptr;
  // The type test must come before the cast below, as an object in range need not be a unit. On
  // failure the affiliation may already have been written, so callers test the returned pointer.
  if (!CombatLogInRange(guid, affiliation, &object, deathRange) || !object->IsA(TYPEMASK_UNIT)) return nullptr;
  return static_cast<CGUnit_C*>(object);
}

const char* SelfOrOther(uint32_t affiliation, const char* self, const char* other) {
  return affiliation == AFFILIATION_SELF ? self : other;
}

}  // namespace

void CombatLogWriteGenericPowerGain(uint64_t guid, int32_t amount, uint32_t powerType) {
  const char* power = CombatLogGetPowerName(powerType);
  if (!power) return;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  if (!CombatLogInRange(guid, &aff, &object, false)) return;
  int32_t divisor = SpellGetPowerDisplayDivisor(int32_t(powerType));
  // Integer division drops the fraction: an amount of 57 with a divisor of 10 is shown as 5. The
  // test above zero also keeps a zero divisor out of the division.
  if (divisor > 0) amount /= divisor;
  COMBATLOGARGS args;
  // An object that is not a unit still gets a line; passing null makes CombatLogUnitName supply
  // the "UNKNOWN" text.
  if (aff != AFFILIATION_SELF)
    args.S(CombatLogUnitName(object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr));
  args.I(amount).S(power);
  CombatLogWriteToken(SelfOrOther(aff, "GENERICPOWERGAIN_SELF", "GENERICPOWERGAIN_OTHER"),
                      CombatLogSpellBuffChatType(aff, aff), args);
}

// The shield's owner is the source side and the unit that took the damage is the target side. Both
// must be present as units.
void CombatLogWriteDamageShield(uint64_t ownerGuid, uint64_t damagedGuid, int32_t damage, uint32_t school) {
  const char* schoolName = CombatLogGetSchoolName(school);
  if (!schoolName || !damage) return;
  uint32_t ownerAff = AFFILIATION_NONE, damagedAff = AFFILIATION_NONE;
  CGObject_C *ownerObject = nullptr, *damagedObject = nullptr;
  CGUnit_C *owner = nullptr, *damaged = nullptr;
  if (!CombatLogPairInRange(ownerGuid, &ownerAff, &ownerObject, &owner, damagedGuid, &damagedAff, &damagedObject,
                            &damaged) ||
      !owner || !damaged)
    return;
  uint32_t form = CombatLogForm(ownerAff, damagedAff);
  // Form 0 means the player on both sides, which has no text here. Leaving now avoids a
  // missing-string warning.
  if (!form) return;
  char token[kTokenChars];
  CombatLogFormToken("DAMAGESHIELD", form, token, sizeof(token));
  const char* format = CombatLogFormat(token);
  if (!format) return;
  COMBATLOGARGS args;
  // Bit 1 says the owner needs a name and bit 2 says the damaged unit does. Form 3 therefore
  // passes owner, damage, school, damaged unit, while form 1 stops after the school.
  if (form & 1) args.S(CombatLogUnitName(owner));
  args.I(damage).S(schoolName);
  if (form & 2) args.S(CombatLogUnitName(damaged));
  CombatLogWriteArgs(CombatLogDamageShieldChatType(ownerAff), format, args);
}

void CombatLogWriteAuraDispel(uint64_t guid, uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  uint32_t aff = AFFILIATION_NONE;
  // An unknown spell skips the range lookup and falls out through the same null test.
  CGUnit_C* unit = rec ? UnitInRange(guid, &aff, false) : nullptr;
  if (!unit) return;
  COMBATLOGARGS args;
  if (aff != AFFILIATION_SELF) args.S(CombatLogUnitName(unit));
  args.S(CombatLogSpellName(rec));
  CombatLogWriteToken(SelfOrOther(aff, "AURADISPELSELF", "AURADISPELOTHER"), 68, args);
}

void CombatLogWriteAura(CGUnit_C* unit, uint32_t spell, bool added, uint32_t slot) {
  const SpellRec* rec = unit ? CombatLogSpell(spell) : nullptr;
  if (!rec || CombatLogSpellHidden(rec) || (rec->m_col5 & kAttrNoAuraLine)) return;
  // Auras that fall off a unit without health are not announced, so a death does not bring a list
  // of faded auras. Gains are not held to this test.
  if (!added && int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) <= 0) return;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  if (!CombatLogInRange(unit->GetGUID(), &aff, &object, false)) return;
  bool self = aff == AFFILIATION_SELF;
  const char* spellName = CombatLogSpellName(rec);
  COMBATLOGARGS args;
  if (added) {
    // The slot matters for gains alone: slot 31 reads as helpful, 32 and 39 as harmful, 40 as
    // helpful again.
    bool harmful = slot >= kHarmfulSlotFirst && slot <= kHarmfulSlotLast;
    const char* token = self ? (harmful ? "AURAADDEDSELFHARMFUL" : "AURAADDEDSELFHELPFUL")
                             : (harmful ? "AURAADDEDOTHERHARMFUL" : "AURAADDEDOTHERHELPFUL");
    if (!self) args.S(CombatLogUnitName(unit));
    args.S(spellName);
    CombatLogWriteToken(token, CombatLogSpellChatType(aff, aff, spell), args, kAuraChars);
    return;
  }
  // The removed text takes the spell first and then the unit, the reverse of the gained text
  // above, so the two argument lists can't be merged.
  args.S(spellName);
  if (!self) args.S(CombatLogUnitName(unit));
  CombatLogWriteToken(self ? "AURAREMOVEDSELF" : "AURAREMOVEDOTHER", CombatLogAuraGoneChatType(int32_t(aff)), args,
                      kAuraChars);
}

void CombatLogWritePetLoyalty(bool gain) {
  CombatLogWriteToken(gain ? "PET_LOYALTY_GAIN" : "PET_LOYALTY_LOSS", 27, COMBATLOGARGS());
}

void CombatLogWriteUnitDies(uint64_t guid) {
  uint32_t aff = AFFILIATION_NONE;
  CGUnit_C* unit = UnitInRange(guid, &aff, true);
  // Units are looked up with the death range, and one flagged UNITFLAG_PENDING_EXPERIENCE gets no
  // line from this call.
  if (!unit || (unit->m_unitFlags & UNITFLAG_PENDING_EXPERIENCE)) return;
  COMBATLOGARGS args;
  // The name is passed for the player too, unlike in the other lines here that omit it for the
  // self text.
  args.S(CombatLogUnitName(unit));
  CombatLogWriteToken(SelfOrOther(aff, "UNITDIESSELF", "UNITDIESOTHER"), CombatLogDeathChatType(aff), args);
}

void CombatLogWriteEnvironmental(uint64_t guid, uint32_t type, int32_t damage) {
  // The bound on type protects the index into kEnvironmentalNames below.
  if (!guid || type >= kEnvironmentalKinds || !damage) return;
  uint32_t aff = AFFILIATION_NONE;
  CGUnit_C* unit = UnitInRange(guid, &aff, false);
  if (!unit) return;
  // The name plate flashes before any text is chosen, so it does so even when the chat type
  // suppresses the line.
  unit->FlashNamePlate();
  char token[kTokenChars];
  // Type 2 on the player gives VSENVIRONMENTALDAMAGE_FALLING_SELF.
  SStrPrintf(token, sizeof(token), "VSENVIRONMENTALDAMAGE_%s_%s", kEnvironmentalNames[type],
             SelfOrOther(aff, "SELF", "OTHER"));
  COMBATLOGARGS args;
  if (aff != AFFILIATION_SELF) args.S(CombatLogUnitName(unit));
  args.I(damage);
  CombatLogWriteToken(token, CombatLogHitChatType(aff, aff), args);
}
