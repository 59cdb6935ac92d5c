/*
 * Fills the two function tables through which unit code reaches the spell code. Entries whose
 * signatures agree are assigned directly; the others are captureless lambdas that adapt arguments.
 * Nothing is called while filling.
 */
#include "SpellUnitClientHooks.h"

#include "ObjectMgrClient.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellTable.h"
#include "SpellTargeting.h"
#include "SpellUnitHooks.h"
#include "SpellValues.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"

void SpellFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->spellTargetingPending = SpellIsTargetingActive;
  hooks->spellGetTargetingUnit = SpellGetTargetingUnit;
  // The table passes integers; any nonzero flag becomes true.
  hooks->spellCancelCurrent = [](uint32_t flags, uint32_t flags2, uint32_t reason) {
    SpellCancelCurrent(flags != 0, flags2 != 0, reason);
  };
  hooks->spellCancelAutoRepeat = SpellStopAutoRepeat;
  // Arrived in range: a selected target's cast starts anew; a target given in
  // targeting mode sends the pending cast.
  hooks->spellCastSpell = [](uint32_t spell, uint64_t target, uint64_t item) {
    // Item GUID 0 means no item and becomes null without a lookup.
    SpellCastSpell(spell, item ? ClntObjMgrFindObject(item) : nullptr, target);
  };
  // Target and item are ignored: the resend names just the spell, as the pending cast has its own
  // targets.
  hooks->spellStartItemSpell = [](uint32_t spell, uint64_t, uint64_t) { SpellResendPendingCast(spell); };
}

void SpellFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  hooks->reportCastFailure = [](uint32_t spell, uint32_t code) { SpellReportFailure(spell, code, -1, -1); };
  hooks->spellCooldownRunning = [](uint32_t spell) {
    return SpellGetCooldown(spell, false, nullptr, nullptr, nullptr);
  };
  hooks->itemCooldownRunning = [](uint32_t entry) { return ItemGetCooldown(entry, nullptr, nullptr, nullptr); };
  // False asks for the player's cost, with modifiers where they apply, not the pet's.
  hooks->spellPowerCost = [](uint32_t spell) { return SpellGetPowerCost(spell, false); };
  hooks->spellUsableWhile = SpellUsableWhile;
  hooks->petTameFailure = SpellShowPetTameFailure;
  hooks->skillLineAbilityByRace = SpellTableGetSkillLineAbility;
  hooks->skillLineAbilityInLine = SpellTableFindSkillLineAbility;
}
