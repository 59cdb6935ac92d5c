/*
 * Gives the game interface its entries for combat, trades, pending item use and text emotes by
 * filling GAMEUIWORLDHOOKS with functions. The local helpers look up live objects at the time they
 * are called, so the table keeps no copy of the player's state.
 */
#include "PlayerGameUIHooks.h"

#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerDispatch.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerRequests.h"
#include "Trade.h"

namespace {

constexpr uint32_t kErrTradeBoundItem = 34;
constexpr uint32_t kErrTradeQuestItem = 35;
constexpr uint32_t kErrTradeBag = 37;

// Also answers null while there is no current object manager, so a lookup made outside the world
// finds nothing.
CGObject_C* Find(uint64_t guid, uint32_t typeMask) {
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(typeMask) ? object : nullptr;
}

// A bound item (a quest item when its record binds as one) or a bag that is not
// empty cannot be traded.
uint32_t CursorItemTradeError() {
  // A result of 0 means nothing stands against the trade, which includes a cursor that holds no
  // item.
  auto* item = static_cast<CGItem_C*>(Find(CursorGetItemGuid(), TYPEMASK_ITEM));
  if (!item) return 0;
  if (item->IsFlaggedOrEnchanted()) {
    const ItemStats_C* record = item->GetRecord();
    // Bonding 4 and 5 give the quest item error; other bonding, or no record, gives the bound item
    // error.
    return record && (record->m_bonding == 4 || record->m_bonding == 5) ? kErrTradeQuestItem : kErrTradeBoundItem;
  }
  if (const CGBag_C* bag = item->GetBag()) {
    for (uint32_t slot = 0; slot < bag->NumSlots(); ++slot)
      if (bag->SlotGUID(slot)) return kErrTradeBag;
  }
  return 0;
}

// Does nothing without an active player or a row for the emote.
void SendTextEmote(uint32_t emote, uint64_t target) {
  CGPlayer_C* player = ClntObjMgrGetCurrent() ? ClntObjMgrGetActivePlayerObject() : nullptr;
  const EmotesTextRec* row = g_emotesTextDB.GetRecord(int32_t(emote));
  if (player && row) UnitSendTextEmote(player, row, target);
}

}  // namespace

void PlayerFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks) {
  hooks->playerIsAttacking = PlayerIsAttacking;
  hooks->playerStartAttack = PlayerMeleeStartAttack;
  hooks->playerStopAttack = PlayerMeleeStopAttack;
  hooks->playerAttackTarget = PlayerMeleeAttackTarget;
  // A cursor's drop on another player starts a trade.
  hooks->tradePartner = TradeGetTargetGUID;
  hooks->playerInitiateTrade = [](uint64_t guid) { TradeSendInitiate(guid, true); };
  hooks->cursorItemTradeError = CursorItemTradeError;
  // Without a partner the trade state is not consulted and the answer is 0; otherwise it is the
  // last slot of side 1.
  hooks->tradeTargetItemEnchantment = [] {
    return TradeGetTargetGUID() ? TradeGetState().sides[1].items[TRADE_SLOTS - 1].enchantment : 0u;
  };
  hooks->tradeSendCancel = TradeSendCancel;
  hooks->playerHasPendingItemUse = PlayerHasPendingItemUse;
  hooks->playerCancelPendingItemUse = PlayerEndPendingItemUse;
  // A cinematic that came before the world was loaded keeps the zone channels still.
  hooks->cinematicWaiting = [] { return PlayerGetPendingCinematic() != 0; };
  hooks->playerSendTextEmote = SendTextEmote;
}
