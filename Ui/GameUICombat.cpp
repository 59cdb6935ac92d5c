/*
 * Turns a swing or environmental damage into UNIT_COMBAT events. Both entry points check their
 * table index, pick the action, kind and school words, and hand them to FireCombat, which signals
 * once for each unit token of the victim.
 */
#include "GameUICombat.h"

#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ScriptEvents.h"

namespace {

const uint32_t kEventUnitCombat = 158;
const uint32_t kEnvironmentalKinds = 6;

// UNIT_COMBAT's action word by victim state.
const char* const kMeleeActions[9] = {"MISS",  "WOUND", "DODGE",  "PARRY",  "INTERRUPT",
                                      "WOUND", "EVADE", "IMMUNE", "DEFLECT"};
const int32_t kEnvironmentalSchools[kEnvironmentalKinds] = {0, 0, 0, 2, 3, 2};

// The first matching flag wins, so 0x10008 gives ABSORB although the critical bit is set too.
const char* MeleeHitKind(uint32_t hitInfo) {
  if (hitInfo & 0x10000) return "ABSORB";
  if (hitInfo & 0x8) return "CRITICAL";
  if (hitInfo & 0x80000) return "GLANCING";
  if (hitInfo & 0x100000) return "CRUSHING";
  return "";
}

// A unit with two tokens, such as player and target, gets two events; one without tokens gets
// none.
void FireCombat(uint64_t guid, const char* action, const char* kind, int32_t amount, int32_t school) {
  uint32_t count = 0;
  const char* const* tokens = ScriptEventsGetUnitTokens(guid, &count);
  for (uint32_t i = 0; i < count; ++i)
    FrameScript_SignalEventArgs(kEventUnitCombat, "%s%s%s%d%d", tokens[i], action, kind, amount, school);
}

}  // namespace

void GameUIFireUnitCombatAttack(uint64_t victim, uint32_t victimState, uint32_t hitInfo, int32_t totalDamage,
                                int32_t school) {
  // The state indexes kMeleeActions, which has nine entries.
  if (victimState >= 9) return;
  FireCombat(victim, kMeleeActions[victimState], MeleeHitKind(hitInfo), totalDamage, school);
}

void GameUIFireEnvironmentalDamage(uint32_t kind, int32_t amount) {
  if (kind >= kEnvironmentalKinds) return;
  uint64_t player = GameUIWorld().activePlayer ? GameUIWorld().activePlayer() : 0;
  // Zero damage counts as absorbed: kind 3 with amount 0 sends WOUND, ABSORB, 0 and school 2.
  FireCombat(player, "WOUND", amount ? "" : "ABSORB", amount, kEnvironmentalSchools[kind]);
}

void LootReleaseCurrent(bool /*send*/, bool /*keepItemLoot*/) {
  if (GameUIWorld().playerClearLootGuid) GameUIWorld().playerClearLootGuid();
}
