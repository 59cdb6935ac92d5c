/*
 * Connects the unit and interface tables to the player, melee and spell functions. Most entries
 * point straight at a function; small lambdas adapt those whose arguments differ. Only the entries
 * named here are written, so the caller's other entries survive.
 */
#include "ClientPlayerHooks.h"

#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerObject.h"
#include "PlayerRequests.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"

void ClientPlayerUnitHooks(UNITCLIENTHOOKS* units) {
  units->unitCombatStopMelee = UnitCombatStopMelee;
  units->unitCombatEndVisuals = UnitCombatEndVisuals;
  units->spellTargetingPending = SpellIsTargetingActive;
  units->spellGetTargetingUnit = SpellGetTargetingUnit;
  // The table passes the two flags as integers, and any nonzero value becomes true; reason goes
  // through unchanged.
  units->spellCancelCurrent = [](uint32_t flags, uint32_t flags2, uint32_t reason) {
    SpellCancelCurrent(flags != 0, flags2 != 0, reason);
  };
  units->spellCancelAutoRepeat = SpellStopAutoRepeat;
  units->playerOnPlayerDeath = PlayerOnPlayerDeath;
  // The right click's deferred interaction and looting.
  units->interactWithUnit = PlayerInteractWithUnitOf;
  units->lootUnit = PlayerRequestLootOf;
  // A watched unit came into view: the view may switch to it.
  units->playerMaybeUpdateControlledUnit = [](uint64_t) {
    // The guid passed in is ignored: the update runs on the active player, and nothing happens
    // while that object can't be found.
    CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
    if (player && player->IsA(TYPEMASK_PLAYER)) CGPlayer_C::MaybeUpdateControlledUnit(static_cast<CGPlayer_C*>(player));
  };
}

void ClientPlayerUiHooks(GAMEUIWORLDHOOKS* ui) { ui->playerRepopRequest = CGPlayer_C::RepopRequest; }
