// The combat log's lines for periodic aura ticks: heals, power gains and damage.
#include "ObjectClasses.h"
#include "SpellValues.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

// Room for the longest token built here, PERIODICAURADAMAGEABSORBED with OTHEROTHER: 36 characters
// and the null.
const uint32_t kTokenChars = 64;

// The spell's name when its record has one, else null.
const char* NamedSpell(uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  const char* name = rec ? CombatLogSpellName(rec) : nullptr;
  // An empty name is treated like a missing record, so callers have one null test and drop the
  // line.
  return name && *name ? name : nullptr;
}

// The token buffer is needed just for the lookup. What is returned is the text CombatLogFormat
// found, or null after its warning.
const char* FormFormat(const char* base, uint32_t form) {
  char token[kTokenChars];
  CombatLogFormToken(base, form, token, sizeof(token));
  return CombatLogFormat(token);
}

}  // namespace

void CombatLogWritePeriodicHeal(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t amount) {
  COMBATLOGPAIR p;
  // The target must be a unit, but the caster need not be. If the caster's name is needed and its
  // unit is absent, CombatLogUnitName gives the "UNKNOWN" text.
  if (!CombatLogPairInRange(casterGuid, targetGuid, p) || !p.target) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  const char* format = FormFormat("PERIODICAURAHEAL", form);
  const char* spellName = NamedSpell(spell);
  if (!format || !spellName) return;
  COMBATLOGARGS args;
  // The order is target, amount, caster, spell. Form 1, another's heal on the player, passes
  // amount, caster, spell.
  if (form & 2) args.S(CombatLogUnitName(p.target));
  args.I(amount);
  if (form & 1) args.S(CombatLogUnitName(p.source));
  args.S(spellName);
  CombatLogWriteArgs(CombatLogPeriodicBuffChatType(p.targetAff), format, args);
}

void CombatLogWritePowerGain(uint64_t targetGuid, uint32_t powerType, int32_t amount) {
  const char* power = CombatLogGetPowerName(powerType);
  if (!power || !amount) return;
  int32_t divisor = SpellGetPowerDisplayDivisor(int32_t(powerType));
  // Raw power is scaled for display with the fraction dropped, so 250 with a divisor of 10 is
  // shown as 25. A divisor of zero or below leaves the amount as it is.
  if (divisor > 0) amount /= divisor;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  if (!CombatLogInRange(targetGuid, &aff, &object, false) || !object->IsA(TYPEMASK_UNIT)) return;
  bool self = aff == AFFILIATION_SELF;
  COMBATLOGARGS args;
  if (!self) args.S(CombatLogUnitName(static_cast<CGUnit_C*>(object)));
  args.I(amount).S(power);
  CombatLogWriteToken(self ? "POWERGAIN_SELF" : "POWERGAIN_OTHER", CombatLogPeriodicBuffChatType(aff), args);
}

void CombatLogWritePeriodicDamage(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t damage,
                                  uint32_t school, int32_t absorbed) {
  const char* schoolName = CombatLogGetSchoolName(school);
  COMBATLOGPAIR p;
  // Damage ticks need both sides as units, which is stricter than the heal line above.
  if (!schoolName || !CombatLogPairInRange(casterGuid, targetGuid, p) || !p.source || !p.target) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // The player's own tick on itself has no line.
  if (!form) return;
  const char* format = FormFormat(absorbed ? "PERIODICAURADAMAGEABSORBED" : "PERIODICAURADAMAGE", form);
  const char* spellName = NamedSpell(spell);
  if (!format || !spellName) return;
  COMBATLOGARGS args;
  if (form & 2) args.S(CombatLogUnitName(p.target));
  args.I(damage).S(schoolName);
  if (form & 1) args.S(CombatLogUnitName(p.source));
  // The absorbed amount goes last and is passed even when it is 0, so both texts share one
  // argument list.
  args.S(spellName).I(absorbed);
  // The chat type follows the caster's side alone, whereas heals follow the target's.
  CombatLogWriteArgs(CombatLogPeriodicDamageChatType(p.sourceAff), format, args);
}
