/*
 * Carries out clicks on the equipment, bag, bank and ammo slots and tells the scripts when those
 * slots change. A click function checks control and the bank, reads the cursor, and then either
 * fills the cursor or sends a player request; the kind of the cursor's contents picks the branch.
 * Items under way are locked, and locked ones are refused. Two field handlers, present between
 * entering and leaving the world, report talent-style point words and the ammo id, while
 * PaperDollUpdateItem maps a changed item to the event of the slot or bag holding it.
 */
#include "PaperDollInfoFrame.h"

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIFieldHandlers.h"
#include "GameUIModules.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"
#include "ScriptEvents.h"
#include "SpellTargeting.h"

namespace {

const uint32_t kItemClassProjectile = 6;
// Inclusive upper end of the range tested by IsBankSlot.
const uint32_t kBankLast = 68;

uint64_t s_handlerPlayer = 0;  // the player the field handlers were added on

CGPlayer_C* Player() { return ClntObjMgrGetActivePlayerObjectChecked(); }

void SignalPlayer(uint32_t eventId) { FrameScript_SignalEventArgs(eventId, "%s", "player"); }

uint32_t PlayerWord(const CGPlayer_C* player, uint32_t word) { return player->m_playerData[word]; }

int32_t OnCharacterPoints(uint64_t guid, uint32_t, const void* oldBytes) {
  CGPlayer_C* player = Player();
  if (!player || player->GetGUID() != guid) return 1;
  // The handler is registered for 8 bytes, so the old value holds both words. The event carries
  // differences: going from 5 to 3 reports -2. Subtracting as unsigned keeps an extreme change
  // from overflowing.
  const int32_t* old = static_cast<const int32_t*>(oldBytes);
  const int32_t now1 = int32_t(PlayerWord(player, PLAYER_CHARACTER_POINTS1));
  const int32_t now2 = int32_t(PlayerWord(player, PLAYER_CHARACTER_POINTS1 + 1));
  FrameScript_SignalEventArgs(EVENT_CHARACTER_POINTS_CHANGED, "%d%d", int32_t(uint32_t(now1) - uint32_t(old[0])),
                              int32_t(uint32_t(now2) - uint32_t(old[1])));
  return 1;
}

int32_t OnAmmoId(uint64_t, uint32_t, const void*) {
  // Ammo is held as an entry id, not as an item in a slot, so its change is announced as an
  // inventory change.
  SignalPlayer(EVENT_UNIT_INVENTORY_CHANGED);
  return 1;
}

uint32_t PlayerOffset(uint32_t word) { return word * 4; }

// The slot of the player's inventory holding guid; -2 for none.
int32_t InventorySlotOf(const CGPlayer_C* player, uint64_t guid) {
  // Searches every slot of the player's own bag, but not inside the bags it holds. The guid must
  // not be 0, which would match the first empty slot.
  const CGBag_C& bag = player->m_bag;
  for (uint32_t slot = 0; slot < bag.NumSlots(); ++slot)
    if (bag.SlotGUID(slot) == guid) return int32_t(slot);
  return -2;
}

// The vendor whose window is open (0: none).
uint64_t MerchantGetGuid() {
  // Asked through the module table, whose entry may be empty; that counts as no open merchant.
  const GAMEUIMODULEHOOKS& merchant = GameUIModule(GAMEUIMODULE_MERCHANT);
  return merchant.npcGuid ? merchant.npcGuid() : 0;
}

// The hook itself may be unset, so it is tested before it is called.
bool BankOpen() { return ItemClientHooks().bankerGUID && ItemClientHooks().bankerGUID(); }

bool IsBankSlot(int32_t slot) { return slot >= PAPERDOLL_BANK_FIRST && slot <= int32_t(kBankLast); }

bool IsBagSlot(int32_t slot) {
  return (slot >= PAPERDOLL_BAG_FIRST && slot <= PAPERDOLL_BAG_LAST) ||
         (slot >= PAPERDOLL_BANKBAG_FIRST && slot <= PAPERDOLL_BANKBAG_LAST);
}

uint64_t SlotItem(const CGPlayer_C* player, int32_t slot) {
  // A negative slot would become a huge index in the cast, so it answers 0 instead.
  return slot >= 0 ? player->m_bag.SlotGUID(uint32_t(slot)) : 0;
}

CGItem_C* ItemObject(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

// The bag of a bag slot; a server's non-container there leaves the slot empty.
uint64_t BagInSlot(const CGPlayer_C* player, int32_t slot) {
  CGItem_C* item = ItemObject(SlotItem(player, slot));
  return item && item->IsA(TYPEMASK_CONTAINER) ? item->GetGUID() : 0;
}

void PickupAmmoSlot(CGPlayer_C* player) {
  uint64_t item = 0, source = 0;
  uint32_t sourceSlot = 0;
  CursorGetItem(&item, &source, &sourceSlot);
  // A held projectile is not moved: its entry id becomes the ammo. Another kind of item dropped
  // here is equipped wherever it fits.
  if (CGItem_C* held = CursorGetKind() == CURSOR_ITEM ? ItemObject(item) : nullptr) {
    if (held->GetItemClass() == kItemClassProjectile)
      PlayerSetAmmo(held->GetEntryID());
    else
      PlayerAutoEquipCursorItem(player, false);
  } else if (CursorGetKind() == CURSOR_INVENTORY) {
    // The cursor already holds an ammo entry taken from this slot, so that id is set again.
    PlayerSetAmmo(CursorGetSlotValue());
  } else if (CursorGetKind() == CURSOR_EMPTY && PaperDollAmmoCount()) {
    const uint32_t ammo = PaperDollAmmoId();
    if (const ItemStats_C* record = g_itemCache.GetRecord(int32_t(ammo), nullptr, nullptr, 0))
      CursorPickupSlot(ammo, record->m_values[0], 0, CURSOR_INVENTORY);
    // The ammo word is emptied because the entry now hangs on the cursor. The early return skips
    // the clearing below, which would drop it at once.
    PlayerSetAmmo(0);
    return;
  }
  CursorClear(true);
}

}  // namespace

uint32_t PaperDollAmmoId() {
  CGPlayer_C* player = Player();
  return player ? PlayerWord(player, PLAYER_AMMO_ID) : 0;
}

uint32_t PaperDollAmmoCount() {
  CGPlayer_C* player = Player();
  const uint32_t ammo = PaperDollAmmoId();
  // An id of 0 means no ammo is set, so nothing is counted.
  return player && ammo ? player->m_bag.CountItems(int32_t(ammo), 0) : 0;
}

void PaperDollInfoFrameEnterWorld() {
  CGPlayer_C* player = Player();
  // A stored GUID means the handlers are in place, so entering twice adds no second pair. The
  // events below go out either way to refresh the windows.
  if (player && !s_handlerPlayer) {
    s_handlerPlayer = player->GetGUID();
    GameUIAddFieldHandler(s_handlerPlayer, GAMEUI_BLOCK_PLAYER, PlayerOffset(PLAYER_CHARACTER_POINTS1), 8,
                          OnCharacterPoints);
    GameUIAddFieldHandler(s_handlerPlayer, GAMEUI_BLOCK_PLAYER, PlayerOffset(PLAYER_AMMO_ID), 4, OnAmmoId);
  }
  SignalPlayer(EVENT_UNIT_NAME_UPDATE);
  SignalPlayer(EVENT_UNIT_PORTRAIT_UPDATE);
  SignalPlayer(EVENT_UNIT_INVENTORY_CHANGED);
  SignalPlayer(EVENT_PLAYERBANKSLOTS_CHANGED);
  SignalPlayer(EVENT_UNIT_PVP_UPDATE);
}

void PaperDollInfoFrameLeaveWorld() {
  // Uses the GUID stored on entry, because the active player may no longer be available when
  // leaving.
  if (s_handlerPlayer) {
    GameUIRemoveFieldHandler(s_handlerPlayer, GAMEUI_BLOCK_PLAYER, PlayerOffset(PLAYER_CHARACTER_POINTS1),
                             OnCharacterPoints);
    GameUIRemoveFieldHandler(s_handlerPlayer, GAMEUI_BLOCK_PLAYER, PlayerOffset(PLAYER_AMMO_ID), OnAmmoId);
  }
  s_handlerPlayer = 0;
}

void PaperDollUpdateItem(uint64_t guid) {
  CGPlayer_C* player = Player();
  if (!player) return;
  int32_t slot = InventorySlotOf(player, guid);
  CGItem_C* item = ItemObject(guid);
  // The item is not in a slot of the player itself, so the slot of the bag around it is tried. An
  // item directly in the player was already covered by the first search.
  if (slot < 0 && item && item->GetContainedGUID() != player->GetGUID())
    slot = InventorySlotOf(player, item->GetContainedGUID());
  // Equipment and carried bags share this event. Returning here keeps the ammo test below from
  // sending it a second time.
  if (slot >= 0 && slot <= PAPERDOLL_BAG_LAST) {
    SignalPlayer(EVENT_UNIT_INVENTORY_CHANGED);
    return;
  }
  if (IsBankSlot(slot)) SignalPlayer(EVENT_PLAYERBANKSLOTS_CHANGED);
  // Ammo lying in the backpack matches neither range above, yet a change of its stack alters the
  // count shown. The second test keeps an unset ammo id of 0 from matching.
  if (item && item->GetEntryID() == PaperDollAmmoId() && PaperDollAmmoId()) SignalPlayer(EVENT_UNIT_INVENTORY_CHANGED);
}

void PaperDollPickupInventoryItem(int32_t slot) {
  CGPlayer_C* player = Player();
  if (!player || !GameUIPlayerHasControl()) return;
  if (IsBankSlot(slot) && !BankOpen()) return;
  // Handled before the slot lookup, since ammo has an entry id and no item GUID of its own.
  if (slot == PAPERDOLL_AMMO) {
    PickupAmmoSlot(player);
    return;
  }
  const uint64_t self = player->GetGUID();
  const uint64_t inSlot = SlotItem(player, slot);
  CGItem_C* slotItem = ItemObject(inSlot);
  uint64_t held = 0, source = 0;
  uint32_t sourceSlot = 0;
  CursorGetItem(&held, &source, &sourceSlot);
  const uint32_t kind = CursorGetKind();
  if (kind == CURSOR_EMPTY) {
    if (!slotItem || slotItem->IsLocked()) return;
    // A spell waiting for an item takes the clicked one as its target, and nothing is picked up.
    if (SpellIsTargetingItem()) {
      GameUISpellTargetItem(inSlot);
      return;
    }
    CursorPickupItem(inSlot, self, uint32_t(slot), false, 1);
    ItemSetLock(inSlot);
    return;
  }
  // An item dropped on its own slot skips this branch and is released by the clearing at the end.
  if (kind == CURSOR_ITEM && held != inSlot) {
    if (slotItem && slotItem->IsLocked()) return;
    // The item at the target was found unlocked just above; it is locked after the request because
    // it will be displaced.
    if (PlayerCanItemGoInSlot(player, slot, held)) {
      PlayerPlaceCursorItem(player, held, source, sourceSlot, self, uint32_t(slot), false);
      ItemSetLock(inSlot);
      return;
    }
    // An item that does not fit here is equipped where it does. One that is already worn is
    // excepted and goes back to its slot.
    if (!(source == self && sourceSlot <= uint32_t(PAPERDOLL_EQUIP_LAST))) {
      PlayerAutoEquipCursorItem(player, false);
      return;
    }
  } else if (kind == CURSOR_MERCHANT && MerchantGetGuid()) {
    uint32_t value = 0, id = 0;
    CursorGetSlot(&value, &id);
    PlayerBuyItemInSlot(MerchantGetGuid(), value, self, uint8_t(slot), 1);
  }
  CursorClear(true);
}

// True tells the caller that the held item was dealt with. False covers an empty cursor, a
// purchase, and an empty bag slot, where the click is passed on as an ordinary slot click.
bool PaperDollPutItemInBag(int32_t slot) {
  CGPlayer_C* player = Player();
  if (!player || !GameUIPlayerHasControl()) return false;
  if (slot >= PAPERDOLL_BANKBAG_FIRST && !BankOpen()) return false;
  const uint64_t self = player->GetGUID();
  const bool backpack = slot == PAPERDOLL_BACKPACK;
  const uint64_t bag = backpack ? self : BagInSlot(player, slot);
  if (!bag) {
    PaperDollPickupInventoryItem(slot);
    return false;
  }
  uint64_t held = 0, source = 0;
  uint32_t sourceSlot = 0;
  CursorGetItem(&held, &source, &sourceSlot);
  const uint32_t kind = CursorGetKind();
  // A bag cannot be stored in itself, so it is put back.
  if (kind == CURSOR_ITEM && held == bag) {
    CursorClear(true);
    return true;
  }
  // The item already lies in this bag. For the backpack the source is the player, which also
  // covers worn items and bank slots, so the source slot must be within the pack range as well.
  if (kind == CURSOR_ITEM && source == bag &&
      (!backpack || (sourceSlot >= uint32_t(PAPERDOLL_PACK_FIRST) && sourceSlot <= uint32_t(PAPERDOLL_PACK_LAST)))) {
    CursorClear(true);
    return true;
  }
  if (kind == CURSOR_ITEM) {
    CGItem_C* item = ItemObject(held);
    const bool equippedBag =
        source == self && sourceSlot >= uint32_t(PAPERDOLL_BAG_FIRST) && sourceSlot <= uint32_t(PAPERDOLL_BAG_LAST);
    // A bag dropped on an occupied bag slot trades places with the bag there rather than going
    // inside it. The backpack cannot be exchanged, so bags are stored in it.
    if (!backpack && (equippedBag || (item && item->IsA(TYPEMASK_CONTAINER)))) {
      ItemSetLock(bag);
      PlayerPlaceCursorItem(player, held, source, sourceSlot, self, uint32_t(slot), false);
      return true;
    }
    const uint32_t split = CursorGetItemCount();
    // With 5 of a stack of 20 on the cursor a split is requested; a count of 0 or of the full 20
    // stores the whole stack.
    if (item && split && split < item->GetStackCount())
      PlayerSplitItem(player, source, sourceSlot, bag, PAPERDOLL_BACKPACK, split);
    else
      PlayerAutoStoreBagItem(player, source, sourceSlot, bag);
    CursorClear(false);
    return true;
  }
  if (kind == CURSOR_MERCHANT && MerchantGetGuid()) {
    uint32_t value = 0, id = 0;
    CursorGetSlot(&value, &id);
    PlayerBuyItemInSlot(MerchantGetGuid(), value, bag, uint8_t(PAPERDOLL_BACKPACK), 1);
  }
  CursorClear(true);
  return false;
}

void PaperDollPickupBagFromSlot(int32_t slot) {
  CGPlayer_C* player = Player();
  if (!player || !IsBagSlot(slot) || !GameUIPlayerHasControl()) return;
  if (slot >= PAPERDOLL_BANKBAG_FIRST && !BankOpen()) return;
  // The held item is let go first, so that the click below picks up the bag instead of placing
  // something.
  if (CursorGetKind() == CURSOR_ITEM) CursorClear(true);
  const uint64_t inSlot = BagInSlot(player, slot);
  if (!inSlot) {
    PaperDollPickupInventoryItem(slot);
    return;
  }
  // BagInSlot returned a GUID, which it does only for an item object it found, so this lookup
  // finds it again.
  if (ItemObject(inSlot)->IsLocked()) return;
  CursorPickupItem(inSlot, player->GetGUID(), uint32_t(slot), false, 1);
  ItemSetLock(inSlot);
}
