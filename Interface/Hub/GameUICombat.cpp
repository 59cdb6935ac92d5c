/*
 * Turns combat results into interface events. A public function picks the action and kind words,
 * the unit's tokens are looked up, and one event is signalled for each token, so a unit without
 * tokens produces none. The functions keep no state between calls and can be called in any order.
 */
#include "GameUICombat.h"

#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ObjectCombat.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"

namespace {

const uint32_t kEnvironmentalKinds = 6;
const uint32_t kHitAbsorb = 0x10000;
const uint32_t kHitCritical = 0x8;
const uint32_t kHitGlancing = 0x80000;
const uint32_t kHitCrushing = 0x100000;
const uint32_t kHitBlock = 0x40000;

// UNIT_COMBAT's action word by victim state.
const char* const kMeleeActions[] = {"MISS",  "WOUND", "DODGE",  "PARRY",  "INTERRUPT",
                                     "WOUND", "EVADE", "IMMUNE", "DEFLECT"};
const char* const kMissWords[] = {"NONE",   "PHYSICAL", "RESIST",  "IMMUNE",     "EVADED",
                                  "DODGED", "PARRIED",  "BLOCKED", "TEMPIMMUNE", "DEFLECTED"};
// Indexed by the environmental kind, so it needs one entry for each kind below
// kEnvironmentalKinds. Kind 3 gives school 2 and kind 4 gives school 3.
const int32_t kEnvironmentalSchools[kEnvironmentalKinds] = {0, 0, 0, 2, 3, 2};

// The first matching bit wins, so hitInfo 0x10008 (absorb and critical) reads as ABSORB. The block
// bit has no word here.
const char* MeleeHitKind(uint32_t hitInfo) {
  if (hitInfo & kHitAbsorb) return "ABSORB";
  if (hitInfo & kHitCritical) return "CRITICAL";
  if (hitInfo & kHitGlancing) return "GLANCING";
  if (hitInfo & kHitCrushing) return "CRUSHING";
  return "";
}

// The count is 0 whenever the result is null, so callers can loop over it without testing the
// pointer.
const char* const* Tokens(uint64_t guid, uint32_t* count) {
  *count = 0;
  const char* const* tokens = ScriptEventsGetUnitTokens(guid, count);
  if (!tokens) *count = 0;
  return tokens;
}

void FireCombat(uint64_t guid, const char* action, const char* kind, int32_t amount, int32_t school) {
  uint32_t count = 0;
  const char* const* tokens = Tokens(guid, &count);
  for (uint32_t i = 0; i < count; ++i)
    FrameScript_SignalEventArgs(EVENT_UNIT_COMBAT, "%s%s%s%d%d", tokens[i], action, kind, amount, school);
}

}  // namespace

void GameUIFireUnitCombatMelee(const AttackerStateInfo& record) {
  // Victim states past the table come from the server: nothing is announced.
  if (record.newVictimState >= sizeof(kMeleeActions) / sizeof(kMeleeActions[0])) return;
  FireCombat(record.victim, kMeleeActions[record.newVictimState], MeleeHitKind(record.hitInfo), record.totalDamage,
             record.subDamage[0].school);
}

void GameUIFireUnitCombatWound(uint64_t guid, int32_t amount, int32_t school, uint32_t hitFlags) {
  // Block counts here while glancing and crushing do not. The order matters again: 0x40008 is a
  // CRITICAL, not a BLOCK.
  const char* kind = (hitFlags & kHitAbsorb)     ? "ABSORB"
                     : (hitFlags & kHitCritical) ? "CRITICAL"
                     : (hitFlags & kHitBlock)    ? "BLOCK"
                                                 : "";
  FireCombat(guid, "WOUND", kind, amount, school);
}

void GameUIFireEnvironmentalDamage(uint32_t kind, int32_t amount) {
  if (kind >= kEnvironmentalKinds) return;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // An amount of 0 is announced as absorbed. Kind 3 with amount 50 sends WOUND, an empty kind, 50
  // and school 2.
  FireCombat(player, "WOUND", amount ? "" : "ABSORB", amount, kEnvironmentalSchools[kind]);
}

void GameUIFireUnitSpellMiss(uint64_t guid, uint32_t kind) {
  // The bound comes from the table itself, so a word added there is accepted without another
  // change.
  if (kind >= sizeof(kMissWords) / sizeof(kMissWords[0])) return;
  uint32_t count = 0;
  const char* const* tokens = Tokens(guid, &count);
  for (uint32_t i = 0; i < count; ++i)
    FrameScript_SignalEventArgs(EVENT_UNIT_SPELLMISS, "%s%s", tokens[i], kMissWords[kind]);
}

// Sends its own event instead of using FireCombat because a heal carries no school: handlers get
// four values, not five.
void GameUIFireUnitCombatHeal(uint64_t guid, int32_t amount) {
  uint32_t count = 0;
  const char* const* tokens = Tokens(guid, &count);
  for (uint32_t i = 0; i < count; ++i)
    FrameScript_SignalEventArgs(EVENT_UNIT_COMBAT, "%s%s%s%d", tokens[i], "HEAL", "", amount);
}
