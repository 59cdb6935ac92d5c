// The combat log's lines for melee swings.
#include <algorithm>
#include <cstdint>

#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "SStr.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

// Turns one melee swing report into at most one combat log line. The entry point drops silenced
// swings, resolves both sides to affiliations and units, then tests miss, block, full absorb,
// damaging hit and the remaining avoidance states in that order, stopping at the first match. The
// writers join a base with the pair's form to get a text token, and give up when the form is 0 or
// the text is missing. The same form decides which names are passed, so text and arguments stay in
// step.
const uint32_t kHitMiss = 0x1;
const uint32_t kHitCritical = 0x8;
const uint32_t kHitOffHand = 0x200;
const uint32_t kHitNoLog = 0x4000;
// Silences a miss only when kHitOffHand is set too.
const uint32_t kHitMissNoLog = 0x8000;
const uint32_t kHitAbsorbed = 0x10000;
const uint32_t kTrailerChars = 64;
// The longest base in these tables, COMBATHITABSORB, plus OTHEROTHER and the terminator takes 26
// characters.
const uint32_t kTokenChars = 64;

// The victim states that have an avoidance line of their own.
const char* AvoidanceBase(uint32_t state) {
  switch (state) {
    case 2: return "VSDODGE";
    case 3: return "VSPARRY";
    case 6: return "VSEVADE";
    case 7: return "VSIMMUNE";
    case 8: return "VSDEFLECT";
    // Reached by state 1 with no damage and no absorb flag, for example, which then writes
    // nothing.
    default: return nullptr;
  }
}

// The names of a two-party line of the given form.
COMBATLOGARGS PairNames(uint32_t form, const char* source, const char* target) {
  COMBATLOGARGS args;
  // Form 1 passes the source alone, form 2 the target alone, form 3 both with the source first.
  if (form & 1) args.S(source);
  if (form & 2) args.S(target);
  return args;
}

// A line of a pair named by unit names ("UNKNOWN" for a missing attacker).
void WriteUnitPair(const char* base, uint32_t chatType, uint32_t form, const CGUnit_C* source, const CGUnit_C* target) {
  // Form 0 means both sides have affiliation 0, and such a pair gets no line.
  if (!form) return;
  char token[kTokenChars];
  CombatLogFormToken(base, form, token, sizeof(token));
  const char* format = CombatLogFormat(token);
  if (!format) return;
  CombatLogWriteArgs(chatType, format, PairNames(form, CombatLogUnitName(source), CombatLogUnitName(target)));
}

// Summed wide and held to 32 bits: the parts are the server's numbers.
int32_t AbsorbedSum(const AttackerStateInfo& info) {
  int64_t sum = 0;
  for (const auto& part : info.subDamage) {
    // A negative school ends the list, so later entries are not added.
    if (part.school < 0) break;
    sum += part.absorbed;
  }
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void WriteHit(const AttackerStateInfo& info, uint32_t sourceAff, uint32_t targetAff, const CGUnit_C* attacker,
              const CGUnit_C* victim) {
  if (info.specialValue) return;
  uint32_t form = CombatLogForm(sourceAff, targetAff);
  if (!form) return;
  int32_t absorbed = AbsorbedSum(info);
  // Absorption outranks a critical: a critical hit with 30 absorbed uses COMBATHITABSORB.
  const char* base = absorbed ? "COMBATHITABSORB" : (info.hitInfo & kHitCritical) ? "COMBATHITCRIT" : "COMBATHIT";
  char token[kTokenChars];
  CombatLogFormToken(base, form, token, sizeof(token));
  const char* format = CombatLogFormat(token);
  if (!format) return;
  // A partly absorbed hit goes to the miss channel, so a source of affiliation 0 gets 28 instead
  // of 27.
  uint32_t chatType =
      absorbed ? CombatLogMissChatType(sourceAff, targetAff) : CombatLogHitChatType(sourceAff, targetAff);
  // Needed here because the line goes straight to CombatLogWriteText, past the same test in
  // CombatLogWriteArgs.
  if (chatType == COMBATLOG_NO_CHAT_TYPE) return;
  COMBATLOGARGS args = PairNames(form, CombatLogUnitName(attacker), CombatLogUnitName(victim));
  args.I(info.totalDamage).I(absorbed);
  char line[COMBATLOG_LINE_SIZE];
  CombatLogFormatArgs(line, sizeof(line), format, args);
  // The trailer joins the finished text, which is why this method formats into its own buffer.
  if (info.blocked) CombatLogAppendBlockTrailer(line, sizeof(line), info.blocked, kTrailerChars);
  CombatLogWriteText(chatType, line);
}

}  // namespace

// Works from guids alone, so it can name a side that has no unit pointer at hand.
void CombatLogWriteAvoidance(const char* base, uint32_t sourceAffiliation, uint64_t sourceGuid,
                             uint32_t targetAffiliation, uint64_t targetGuid) {
  uint32_t form = CombatLogForm(sourceAffiliation, targetAffiliation);
  if (!form) return;
  char token[kTokenChars];
  CombatLogFormToken(base, form, token, sizeof(token));
  const char* format = CombatLogFormat(token);
  if (!format) return;
  CombatLogWriteArgs(CombatLogMissChatType(sourceAffiliation, targetAffiliation), format,
                     PairNames(form, CombatLogGetObjectName(sourceGuid), CombatLogGetObjectName(targetGuid)));
}

void CombatLogOnAttackerStateUpdate(const AttackerStateInfo& info, CGObject_C* attackerObject,
                                    CGObject_C* victimObject) {
  if (info.hitInfo & kHitNoLog) return;
  uint32_t sourceAff = 0, targetAff = 0;
  CGUnit_C *attacker = nullptr, *victim = nullptr;
  // The victim must resolve to a unit; the attacker may still be null after this.
  if (!CombatLogFoundPairInRange(info.attacker, attackerObject, &sourceAff, &attacker, info.victim, victimObject,
                                 &targetAff, &victim) ||
      !victim)
    return;
  uint32_t form = CombatLogForm(sourceAff, targetAff);
  if (info.hitInfo & kHitMiss) {
    // Flags 0x8201 write nothing, while 0x8001, without the off-hand bit, still logs the miss.
    if ((info.hitInfo & kHitMissNoLog) && (info.hitInfo & kHitOffHand)) return;
    WriteUnitPair("MISSED", CombatLogMissChatType(sourceAff, targetAff), form, attacker, victim);
    return;
  }
  if (info.newVictimState == 5) {
    CombatLogWriteAvoidance("VSBLOCK", sourceAff, info.attacker, targetAff, info.victim);
    return;
  }
  // Only a swing with no damage left counts as absorbed here; a partial absorb goes on to
  // WriteHit.
  if (info.totalDamage == 0 && (info.hitInfo & kHitAbsorbed)) {
    CombatLogWriteAvoidance("VSABSORB", sourceAff, info.attacker, targetAff, info.victim);
    return;
  }
  if (info.newVictimState == 1 && info.totalDamage) {
    WriteHit(info, sourceAff, targetAff, attacker, victim);
    return;
  }
  const char* base = AvoidanceBase(info.newVictimState);
  // Unlike a miss, these lines are dropped when the attacker is null.
  if (base && attacker) WriteUnitPair(base, CombatLogMissChatType(sourceAff, targetAff), form, attacker, victim);
}
