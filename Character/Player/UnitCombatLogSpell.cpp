// The combat log's lines for spells: casts, starts, failures, misses, damage,
// heals and immunity.
#include "ConsoleVar.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "SpellValues.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

const uint32_t kTokenChars = 64;
// Limit for the start and failure lines, passed to CombatLogWriteToken in place of its default
// size.
const uint32_t kStartChars = 256;
// Limit for the block trailer alone; the whole line is still bounded by COMBATLOG_LINE_SIZE.
const uint32_t kTrailerChars = 128;
const uint32_t kHitCritical = 0x2;
// Effects whose casts the log leaves to other lines.
const int32_t kEffectOpenLock = 33;
const int32_t kEffectTradeSkill = 59;
const int32_t kEffectLearnSpell = 36;

// A record that is there and not hidden from the log.
const SpellRec* Shown(uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  // Hidden spells and unknown ones both come back as null, so a caller needs a single test for
  // either.
  return rec && !CombatLogSpellHidden(rec) ? rec : nullptr;
}

// The format of base in form, or null (form 0 without a self form gives none).
const char* FormFormat(const char* base, uint32_t form, bool hasSelfForm) {
  // Returns before the lookup, so a base known to lack a self text does not raise the
  // missing-string warning.
  if (!form && !hasSelfForm) return nullptr;
  char token[kTokenChars];
  CombatLogFormToken(base, form, token, sizeof(token));
  return CombatLogFormat(token);
}

bool IsSelf(uint32_t affiliation) { return affiliation == AFFILIATION_SELF; }

// The first-person text takes just the spell, and the third-person one takes the unit and then the
// spell. The unit is not touched for the player.
void WriteTradeSkill(uint32_t affiliation, const CGUnit_C* unit, const SpellRec* rec) {
  COMBATLOGARGS args;
  if (IsSelf(affiliation)) {
    args.S(CombatLogSpellName(rec));
    CombatLogWriteToken("TRADESKILL_LOG_FIRSTPERSON", 61, args);
  } else {
    args.S(CombatLogUnitName(unit)).S(CombatLogSpellName(rec));
    CombatLogWriteToken("TRADESKILL_LOG_THIRDPERSON", 61, args);
  }
}

}  // namespace

void CombatLogWriteSpellInterrupt(uint64_t interrupterGuid, uint64_t victimGuid, uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  COMBATLOGPAIR p;
  // The spell test comes first, so nothing is resolved for an unknown spell; after that both sides
  // must be units.
  if (!rec || !CombatLogPairInRange(interrupterGuid, victimGuid, p) || !p.source || !p.target) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // Interrupting oneself has no text, so form 0 ends at the null test.
  const char* format = FormFormat("SPELLINTERRUPT", form, false);
  if (!format) return;
  COMBATLOGARGS args;
  if (form & 1) args.S(CombatLogUnitName(p.source));
  if (form & 2) args.S(CombatLogUnitName(p.target));
  args.S(CombatLogSpellName(rec));
  CombatLogWriteArgs(CombatLogSpellDamageChatType(p.sourceAff, p.targetAff), format, args);
}

void CombatLogWriteSpellGo(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  // Spells with any of the three effects, and hidden ones, get no line from this entry point.
  // CombatLogWriteSpellCastOn and CombatLogWriteSpellCast do not repeat the effect tests, so
  // calling them directly skips that filter.
  if (!rec || CombatLogSpellHasEffect(rec, kEffectOpenLock) || CombatLogSpellHasEffect(rec, kEffectTradeSkill) ||
      CombatLogSpellHidden(rec) || CombatLogSpellHasEffect(rec, kEffectLearnSpell))
    return;
  // A zero target GUID selects the line without a target. A nonzero one whose unit is absent or
  // out of range gives no line; it does not fall back to the short one.
  if (targetGuid)
    CombatLogWriteSpellCastOn(casterGuid, targetGuid, spell);
  else
    CombatLogWriteSpellCast(casterGuid, spell);
}

void CombatLogWriteSpellCastOn(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell) {
  COMBATLOGPAIR p;
  if (!CombatLogPairInRange(casterGuid, targetGuid, p) || !p.source || !p.target) return;
  const SpellRec* rec = Shown(spell);
  if (!rec) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // Abilities use the "perform" wording. An ability used by the player on another unit has form 2
  // and looks up SIMPLEPERFORMSELFOTHER.
  const char* format = FormFormat(CombatLogSpellIsAbility(rec) ? "SIMPLEPERFORM" : "SIMPLECAST", form, true);
  if (!format) return;
  COMBATLOGARGS args;
  if (form & 1) args.S(CombatLogUnitName(p.source));
  args.S(CombatLogSpellName(rec));
  if (form & 2) args.S(CombatLogUnitName(p.target));
  CombatLogWriteArgs(CombatLogSpellChatType(p.sourceAff, p.targetAff, spell), format, args);
}

void CombatLogWriteSpellCast(uint64_t casterGuid, uint32_t spell) {
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  if (!CombatLogInRange(casterGuid, &aff, &object, false) || !object->IsA(TYPEMASK_UNIT)) return;
  const CGUnit_C* caster = static_cast<const CGUnit_C*>(object);
  const SpellRec* rec = Shown(spell);
  if (!rec) return;
  // Crafts leave here with their own text and chat type, ahead of the choice between ability and
  // cast.
  if (CombatLogSpellIsCraft(rec)) {
    WriteTradeSkill(aff, caster, rec);
    return;
  }
  bool ability = CombatLogSpellIsAbility(rec);
  COMBATLOGARGS args;
  const char* token;
  if (IsSelf(aff)) {
    token = ability ? "SPELLTERSEPERFORM_SELF" : "SPELLTERSE_SELF";
  } else {
    token = ability ? "SPELLTERSEPERFORM_OTHER" : "SPELLTERSE_OTHER";
    args.S(CombatLogUnitName(caster));
  }
  args.S(CombatLogSpellName(rec));
  // With no target, the caster's affiliation stands in for both sides when the chat type is
  // chosen.
  CombatLogWriteToken(token, CombatLogSpellChatType(aff, aff, spell), args);
}

// The spell comes first and the caster second, unlike in the cast functions above; both are
// integers, so swapped arguments would still compile.
void CombatLogWriteSpellStart(uint32_t spell, uint64_t casterGuid) {
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  if (!CombatLogInRange(casterGuid, &aff, &object, false) || !object->IsA(TYPEMASK_UNIT)) return;
  const SpellRec* rec = Shown(spell);
  // Spells that teach another spell announce no start, matching the filter in
  // CombatLogWriteSpellGo.
  if (!rec || CombatLogSpellHasEffect(rec, kEffectLearnSpell)) return;
  // The player's side announces only the casts that leave an aura.
  if (aff <= AFFILIATION_PARTY_PET && !SpellAppliesAura(rec)) return;
  bool ability = CombatLogSpellIsAbility(rec);
  COMBATLOGARGS args;
  const char* token;
  if (IsSelf(aff)) {
    token = ability ? "SPELLPERFORMSELFSTART" : "SPELLCASTSELFSTART";
  } else {
    token = ability ? "SPELLPERFORMOTHERSTART" : "SPELLCASTOTHERSTART";
    args.S(CombatLogUnitName(static_cast<const CGUnit_C*>(object)));
  }
  args.S(CombatLogSpellName(rec));
  CombatLogWriteToken(token, CombatLogSpellChatType(aff, aff, spell), args, kStartChars);
}

void CombatLogWriteSpellFailed(CGUnit_C* unit, uint32_t spell, const char* reasonText) {
  if (!unit || !spell) return;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* object = nullptr;
  // The caller already has the unit, so this call serves for the range test and the affiliation;
  // the object it fills in is not used.
  if (!CombatLogInRange(unit->GetGUID(), &aff, &object, false)) return;
  const SpellRec* rec = Shown(spell);
  if (!rec) return;
  bool ability = CombatLogSpellIsAbility(rec);
  COMBATLOGARGS args;
  const char* token;
  if (IsSelf(aff)) {
    token = ability ? "SPELLFAILPERFORMSELF" : "SPELLFAILCASTSELF";
  } else {
    token = ability ? "SPELLFAILPERFORMOTHER" : "SPELLFAILCASTOTHER";
    args.S(CombatLogUnitName(unit));
  }
  // The reason follows the spell name as the last argument. A null reason becomes an empty string,
  // so the line is still written without one.
  args.S(CombatLogSpellName(rec)).S(reasonText ? reasonText : "");
  CombatLogWriteToken(token, CombatLogSpellChatType(aff, aff, spell), args, kStartChars);
}

// The miss kind is an index into kBases. Kinds 3 and 8 share SPELLIMMUNE, and kinds from 10 up
// fall back to SPELLMISS. Kind 0 returns at once, so the null in the first slot is not used as a
// base.
void CombatLogWriteSpellMiss(uint32_t missKind, uint32_t spell, uint64_t casterGuid, uint64_t targetGuid) {
  static const char* const kBases[10] = {nullptr,       "SPELLMISS",     "SPELLRESIST",  "SPELLIMMUNE",
                                         "SPELLEVADED", "SPELLDODGED",   "SPELLPARRIED", "SPELLBLOCKED",
                                         "SPELLIMMUNE", "SPELLDEFLECTED"};
  if (!missKind) return;
  COMBATLOGPAIR p;
  if (!CombatLogPairInRange(casterGuid, targetGuid, p) || !p.source || !p.target) return;
  const SpellRec* rec = Shown(spell);
  if (!rec) return;
  const char* spellName = CombatLogSpellName(rec);
  const char* casterName = CombatLogUnitName(p.source);
  const char* targetName = CombatLogUnitName(p.target);
  // A line with an empty name is dropped whole, even when the chosen form would not have shown
  // that name.
  if (!*spellName || !casterName || !*casterName || !targetName || !*targetName) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // Kind 6 by another unit against the player has form 1 and gives SPELLPARRIEDOTHERSELF. A miss
  // of the player on itself has no text.
  const char* format = FormFormat(missKind < 10 ? kBases[missKind] : "SPELLMISS", form, false);
  if (!format) return;
  COMBATLOGARGS args;
  if (form & 1) args.S(casterName);
  args.S(spellName);
  if (form & 2) args.S(targetName);
  CombatLogWriteArgs(CombatLogSpellChatType(p.sourceAff, p.targetAff, spell), format, args);
}

// The target comes before the caster here, the reverse of the heal and immunity functions.
void CombatLogWriteSpellDamage(uint64_t targetGuid, uint64_t casterGuid, uint32_t spell, int32_t damage,
                               uint32_t school, int32_t absorbed, int32_t blocked, uint32_t hitFlags) {
  // The school is checked for being known, but its name is not among the arguments of the line.
  if (!CombatLogGetSchoolName(school)) return;
  const SpellRec* rec = Shown(spell);
  COMBATLOGPAIR p;
  if (!rec || !CombatLogPairInRange(casterGuid, targetGuid, p)) return;
  // The plate flashes before the text and chat type are settled, so real damage shows on it even
  // if no line follows.
  if (damage && p.target) p.target->FlashNamePlate();
  // A hit blocked in full is written as an avoidance line. A partial block keeps the damage line
  // and gets a trailer further down.
  if (!damage && blocked) {
    CombatLogWriteAvoidance("VSBLOCK", p.sourceAff, casterGuid, p.targetAff, targetGuid);
    return;
  }
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // Absorption wins over a critical hit: a critical with 20 absorbed uses SPELLLOGABSORB and not
  // SPELLLOGCRIT.
  const char* base = absorbed ? "SPELLLOGABSORB" : (hitFlags & kHitCritical) ? "SPELLLOGCRIT" : "SPELLLOG";
  const char* format = FormFormat(base, form, true);
  uint32_t chatType = CombatLogSpellDamageChatType(p.sourceAff, p.targetAff);
  if (!format || chatType == COMBATLOG_NO_CHAT_TYPE) return;
  COMBATLOGARGS args;
  if (form & 1) args.S(CombatLogGetObjectName(casterGuid));
  args.S(CombatLogSpellName(rec));
  if (form & 2) args.S(CombatLogGetObjectName(targetGuid));
  // Both numbers are passed for the three bases, damage first, so the absorbed amount is there
  // whether or not the text uses it.
  args.I(damage).I(absorbed);
  char line[COMBATLOG_LINE_SIZE];
  // The line is built in a local buffer and not through CombatLogWriteArgs, because the block
  // trailer has to be joined to it before it is written.
  CombatLogFormatArgs(line, sizeof(line), format, args);
  if (blocked) CombatLogAppendBlockTrailer(line, sizeof(line), blocked, kTrailerChars);
  CombatLogWriteText(chatType, line);
}

void CombatLogWriteHeal(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, int32_t amount) {
  COMBATLOGPAIR p;
  if (!CombatLogPairInRange(casterGuid, targetGuid, p) || !p.source || !p.target) return;
  const SpellRec* rec = Shown(spell);
  if (!rec) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  // Healing oneself does have a text, so form 0 is allowed here.
  const char* format = FormFormat("HEALED", form, true);
  if (!format) return;
  COMBATLOGARGS args;
  if (form & 1) args.S(CombatLogUnitName(p.source));
  args.S(CombatLogSpellName(rec));
  if (form & 2) args.S(CombatLogUnitName(p.target));
  // The amount comes last, after the names. The player healing another passes spell, target,
  // amount.
  args.I(amount);
  CombatLogWriteArgs(CombatLogSpellBuffChatType(p.sourceAff, p.targetAff), format, args);
}

void CombatLogWriteSpellImmune(uint64_t casterGuid, uint64_t targetGuid, uint32_t spell, bool periodic) {
  if (periodic) {
    const CVar* var = CVar_Lookup("CombatLogPeriodicSpells");
    // Only a variable that exists and is zero hides the line, so a missing one lets it through.
    // The periodic aura handler takes a missing variable as off.
    if (var && var->m_intValue == 0) return;
  }
  // The plain record is used and not Shown, so immunity to a spell hidden from the log is still
  // reported.
  const SpellRec* rec = CombatLogSpell(spell);
  COMBATLOGPAIR p;
  if (!rec || !CombatLogPairInRange(casterGuid, targetGuid, p)) return;
  uint32_t form = CombatLogForm(p.sourceAff, p.targetAff);
  const char* format = FormFormat("IMMUNESPELL", form, true);
  if (!format) return;
  const char* spellName = CombatLogSpellName(rec);
  COMBATLOGARGS args;
  // The target is named before the caster.
  if (form & 2) args.S(CombatLogGetObjectName(targetGuid));
  // Form 3 passes target, caster, spell. The texts fix this order, so it must not be brought in
  // line with the caster-first functions above.
  if (form & 1) args.S(CombatLogGetObjectName(casterGuid));
  args.S(spellName);
  CombatLogWriteArgs(CombatLogSpellDamageChatType(p.sourceAff, p.targetAff), format, args);
}
