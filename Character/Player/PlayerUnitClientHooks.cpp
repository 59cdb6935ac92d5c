/*
 * Connects lower layers to the player code by writing function pointers into tables the caller
 * owns. Entries not assigned here keep whatever the caller put there, so a table should be
 * initialised before it is filled. Most entries point straight at a function; two are small
 * adapters that turn a guid into an object at call time.
 */
#include "PlayerUnitClientHooks.h"

#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerFarSight.h"
#include "PlayerMelee.h"
#include "PlayerObject.h"
#include "PlayerRequests.h"
#include "PlayerSpellHooks.h"
#include "PlayerVoice.h"
#include "Sound/SoundInterface.h"
#include "SpellPlayerHooks.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"
#include "UnitSpellHooks.h"

void PlayerFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->unitCombatStopMelee = UnitCombatStopMelee;
  hooks->unitCombatEndVisuals = UnitCombatEndVisuals;
  hooks->unitCombatEvent = UnitCombatOnCombatAnimEvent;
  hooks->playerOnPlayerDeath = PlayerOnPlayerDeath;
  // A watched unit came into view: the view may switch to it.
  hooks->playerMaybeUpdateControlledUnit = [](uint64_t) {
    // Looked up on every call because the player object may be gone or not yet created; the notice
    // is then dropped. The watched unit's guid is ignored, since the callee works from the player
    // alone.
    CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
    if (player && player->IsA(TYPEMASK_PLAYER)) PlayerMaybeUpdateControlledUnit(static_cast<CGPlayer_C*>(player));
  };
  // The right click's deferred interaction and looting.
  hooks->interactWithUnit = PlayerInteractWithUnitOf;
  hooks->lootUnit = PlayerRequestLootOf;
  hooks->playerOnStandStateChanged = PlayerMeleeStandStateChanged;
  hooks->playerOnLevelUp = PlayerOnLevelChanged;
  hooks->playerIsAttacking = PlayerIsAttacking;
  hooks->playerStopAttack = PlayerMeleeStopAttack;
}

void PlayerFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  // An aura gained or lost is a combat-log line.
  hooks->auraNotice = [](uint64_t guid, uint32_t spell, bool gained, uint32_t slot) {
    // The type check guards the cast: a guid that resolves to nothing, or to an object that is not
    // a unit, writes no line.
    CGObject_C* object = ClntObjMgrFindObject(guid);
    if (object && object->IsA(TYPEMASK_UNIT)) CombatLogWriteAura(static_cast<CGUnit_C*>(object), spell, gained, slot);
  };
}

void PlayerFillSpellPlayerHooks(SPELLPLAYERHOOKS* hooks) {
  hooks->combatLogSpellFailed = CombatLogWriteSpellFailed;
  hooks->playerAttackTarget = PlayerSpellAttackTarget;
  hooks->playerIsAttacking = PlayerIsAttacking;
  hooks->playerStartAttack = PlayerSpellStartAttack;
  hooks->playerStopAttack = PlayerSpellStopAttack;
  hooks->unitStartRangedReadyAnim = UnitCombatStartRangedReadyAnim;
  hooks->unitClearRangedReadyAnim = UnitCombatClearRangedReadyAnim;
  hooks->playerUpdateControlledUnit = PlayerSpellUpdateControlledUnit;
  hooks->tradeTargetItem = PlayerSpellTradeTargetItem;
}

void PlayerFillSoundWorldHooks(SOUNDWORLDHOOKS* hooks) { hooks->sendVocalCategory = PlayerSendVoiceMacro; }
