/*
 * Fills the items' hook table with entries that take GUIDs, turns those GUIDs into objects where
 * the inventory calls need them, and passes the rest straight on. Open, unwrap and gift wrap go
 * through one shared helper, which drops the call when either object is missing.
 */
#include "PlayerItemClientHooks.h"

#include "ItemClientHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"

namespace {

// The active player's object when guid is it.
CGPlayer_C* InventoryPlayer(uint64_t guid) {
  // The type is checked before the cast, so a caller gets null for GUID 0, for another player, or
  // for an object not found.
  CGObject_C* object = guid && guid == ClntObjMgrGetActivePlayer() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void InventoryItemCall(uint64_t item, void (*call)(CGPlayer_C*, CGItem_C*)) {
  CGPlayer_C* player = InventoryPlayer(ClntObjMgrGetActivePlayer());
  CGObject_C* object = ClntObjMgrFindObject(item);
  if (player && object && object->IsA(TYPEMASK_ITEM)) call(player, static_cast<CGItem_C*>(object));
}

// 372: nothing forbids the use.
uint32_t CanUseItem(uint64_t player, uint64_t item) {
  // This value stands when the player or the item cannot be resolved, because PlayerCanUseItem is
  // then not called to overwrite it.
  uint32_t error = 372;
  CGPlayer_C* self = InventoryPlayer(player);
  CGObject_C* object = ClntObjMgrFindObject(item);
  if (self && object && object->IsA(TYPEMASK_ITEM))
    PlayerCanUseItem(self, static_cast<CGItem_C*>(object)->GetRecord(), &error);
  return error;
}

}  // namespace

void PlayerFillItemHooks(ITEMCLIENTHOOKS* hooks) {
  // The item is the quest's giver.
  hooks->questGiverQueryQuest = [](uint64_t, uint64_t item, uint32_t quest) {
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_QUERY_QUEST, item, quest);
  };
  hooks->playerApplyItemExpiration = [](uint64_t, uint64_t item) { PlayerApplyItemExpiration(item); };
  hooks->playerCanUseItem = CanUseItem;
  hooks->playerOpenItem = [](uint64_t item) { InventoryItemCall(item, PlayerOpenItem); };
  hooks->playerUnwrapGift = [](uint64_t item) { InventoryItemCall(item, PlayerUnwrapGift); };
  hooks->playerStartGiftWrap = [](uint64_t item) { InventoryItemCall(item, PlayerBeginPendingItemUse); };
  hooks->playerShowPetitionSignatures = PlayerShowPetitionSignatures;
}
