/*
 * Looks up the active player anew on each call and hands the request to the attack, control or
 * trade code, keeping no state of its own.
 */
#include "PlayerSpellHooks.h"

#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerFarSight.h"
#include "PlayerMelee.h"
#include "Trade.h"

void PlayerSpellAttackTarget() {
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) PlayerAttackTarget(player);
}

bool PlayerSpellStartAttack() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  uint64_t target = GameUIGetTarget();
  if (!player || !target) return false;
  PlayerStartAttack(player, target);
  // The attack state is read back, so a start that did not take effect answers false.
  return PlayerIsAttacking();
}

void PlayerSpellStopAttack() {
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) PlayerStopAttack(player);
}

void PlayerSpellUpdateControlledUnit() { PlayerUpdateControlledUnit(ClntObjMgrGetActivePlayerObject()); }

uint32_t PlayerSpellTradeTargetItem() {
  return TradeGetTargetGUID() ? TradeGetState().sides[1].items[TRADE_SLOTS - 1].itemId : 0u;
}
