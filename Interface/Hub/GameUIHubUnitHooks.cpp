/*
 * Fills the units' hook table with the hub's target and item-unlock functions, fixing the second
 * argument that the table's callers do not pass.
 */
#include "GameUIHubUnitHooks.h"

#include "CursorContents.h"
#include "GameUITarget.h"
#include "UnitClientHooks.h"

void GameUIHubFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->gameUIGetTarget = GameUIGetTarget;
  hooks->gameUISetTarget = [](uint64_t guid) { GameUISetTarget(guid, false); };
  hooks->gameUIClearTargetIfGuid = [](uint64_t guid) { GameUIClearTargetIfGuid(guid, true); };
  // The active player restored to life.
  hooks->gameUIUnlockAllItems = GameUIUnlockAllItems;
}
