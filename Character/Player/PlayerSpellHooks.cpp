// Each user of the table fills its entries in a block of its own.
#include "PlayerSpellHooks.h"

#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "SpellPlayerHooks.h"
#include "Trade.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"

namespace {

// ---- Casting: the attack spell toggles the attack on the selection, a
// next-swing spell starts it, an auto-repeat spell stops it.
void AttackTarget() {
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) PlayerAttackTarget(player);
}

bool StartAttack() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  uint64_t target = GameUIGetTarget();
  if (!player || !target) return false;
  PlayerStartAttack(player, target);
  return PlayerIsAttacking();
}

void StopAttack() {
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) PlayerStopAttack(player);
}

}  // namespace

const SPELLPLAYERHOOKS* PlayerSpellHooks() {
  static const SPELLPLAYERHOOKS kHooks = [] {
    SPELLPLAYERHOOKS hooks = {};
    // Failure reporting: the failure line of the combat log.
    hooks.combatLogSpellFailed = CombatLogWriteSpellFailed;
    // Casting.
    hooks.playerAttackTarget = AttackTarget;
    hooks.playerIsAttacking = PlayerIsAttacking;
    hooks.playerStartAttack = StartAttack;
    hooks.playerStopAttack = StopAttack;
    // Spell messages: a ranged spell's caster holds its ranged weapon ready.
    hooks.unitStartRangedReadyAnim = UnitCombatStartRangedReadyAnim;
    hooks.unitClearRangedReadyAnim = UnitCombatClearRangedReadyAnim;
    // Auras: a controlled unit given up.
    hooks.playerUpdateControlledUnit = [] { CGPlayer_C::UpdateControlledUnit(ClntObjMgrGetActivePlayerObject()); };
    // Trade: the other player's item in the untraded slot.
    hooks.tradeTargetItem = [] {
      return TradeGetTargetGUID() ? TradeGetState().sides[1].items[TRADE_SLOTS - 1].itemId : 0u;
    };
    return hooks;
  }();
  return &kHooks;
}
