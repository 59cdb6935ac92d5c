/*
 * Turns the player's item actions (moving, equipping, splitting, storing, wrapping, opening) into
 * requests to the server; the move itself comes back as the server's update. A move that needs a
 * bind confirmation or an item record not yet cached is kept by value in s_inventory.swaps. It
 * runs again through PlayerResolveItemSwap when the dialog is answered, or PlayerOnSwapItemRecord
 * when the record arrives. An auto-equip waiting for its record keeps no entry: the cursor still
 * holds the item and OnAutoEquipRecord tries again. The same state holds the item waiting for a
 * target and a bounded table of item expirations applied once their item exists.
 */
#include "PlayerInventory.h"

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterface.h"
#include "SpellCast.h"

namespace {

enum INVENTORYERROR : uint32_t {
  IERR_CANT_EQUIP_LEVEL_I = 1,
  IERR_CANT_EQUIP_EVER = 3,
  IERR_PROFICIENCY_NEEDED = 4,
  IERR_ITEM_NOT_FOUND = 17,
  IERR_CANT_USE_ITEM = 144,
  IERR_WRONG_BAG_TYPE_SUBCLASS = 269,
  // Success is 372, not 0, so a result has to be compared with IERR_NONE and cannot be tested as
  // true or false.
  IERR_NONE = 372,
};

// Serves two purposes: a lookup that found nothing, and, in messages, the player's own slots as
// opposed to a bag's. Code that gets 255 for a container therefore also compares the GUID with the
// player's before giving up.
#define NO_BAG 255u
#define LAST_EQUIPMENT_SLOT INVSLOT_BAGLAST  // equipment and equipped bags
#define BOND_ON_EQUIP 2u
#define ITEM_CLASS_PROJECTILE 6u
#define ITEM_CLASS_QUIVER 11u
#define CURSOR_OVERRIDE_ITEM_USE 1u
#define SOULSTONE_CANCEL_REASON 19u
#define NUM_ITEM_SPELLS 5u

// Item record words by the record's layout.
#define ITEMREC_ALLOWED_CLASSES 6u  // of m_values
#define ITEMREC_ALLOWED_RACES 7u
#define ITEMREC_REQUIRED_LEVEL 9u
#define ITEMREC_REQUIRED_SKILL 10u
#define ITEMREC_REQUIRED_SKILL_RANK 11u

// One instance serves the whole module. In swaps, an entry whose src is 0 is free. A pendingUse of
// 0 means no item waits for a target. Only the first expirationCount entries of expirations are
// live; what lies behind them is stale.
struct INVENTORYSTATE {
  TSGrowableArray<ITEMSWAP> swaps;
  uint64_t pendingUse;
  ITEMEXPIRATION expirations[MAX_ITEM_EXPIRATIONS];
  uint32_t expirationCount;
  uint32_t expirationSerial;
};
INVENTORYSTATE s_inventory;

// The zero src is what marks a record free. The slots of -1 become 0xFFFFFFFF when cast to
// unsigned, which ItemAt rejects as beyond the table.
const ITEMSWAP kFreeSwap = {0, 0, -1, -1, 0};

bool IsItemType(const CGObject_C* object) {
  return object && (object->GetTypeID() == ID_ITEM || object->GetTypeID() == ID_CONTAINER);
}

// Bags are items too, so both type ids pass before the downcast. Null for GUID 0, an object not
// present or one of another type, so callers test the result instead of the GUID.
CGItem_C* FindItem(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return IsItemType(object) ? static_cast<CGItem_C*>(object) : nullptr;
}

CGBag_C* BagOf(uint64_t container) {
  CGObject_C* object = container ? ClntObjMgrFindObject(container) : nullptr;
  return object ? object->GetBag() : nullptr;
}

// The item a container holds in a slot; 0 for none or a slot beyond its table.
uint64_t ItemAt(const CGBag_C* bag, uint32_t slot) { return bag && slot < bag->NumSlots() ? bag->SlotGUID(slot) : 0; }

// The body goes out byte by byte in the order given, after the 32-bit opcode. Callers range-check
// slots first, because a wider value would be cut to its low byte: 256 would name slot 0.
void SendBytes(NETMESSAGE msgId, const uint8_t* bytes, uint32_t count) {
  CDataStore request;
  request.Put32(uint32_t(msgId));
  for (uint32_t i = 0; i < count; ++i) request.Put8(bytes[i]);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

void SendGuid(NETMESSAGE msgId, uint64_t guid) {
  CDataStore request;
  request.Put32(uint32_t(msgId)).Put64(guid);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

void SendAmmo(uint32_t itemId) {
  CDataStore request;
  request.Put32(uint32_t(CMSG_SET_AMMO)).Put32(itemId);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// Fills a free swap record; its index.
uint32_t HoldMove(uint64_t src, uint64_t dst, uint32_t srcSlot, uint32_t dstSlot, uint32_t itemId) {
  // The record is filled right after it is found: until src is written it still counts as free,
  // and a second search would return the same one.
  uint32_t index = 0;
  ITEMSWAP* record = PlayerGetFreeSwapRecord(&index);
  *record = ITEMSWAP{src, dst, int32_t(srcSlot), int32_t(dstSlot), itemId};
  return index;
}

// The cursor still holds an item of the arrived record's id: equip it again.
int32_t OnAutoEquipRecord(uint32_t itemId, const uint64_t*, uintptr_t, int32_t found) {
  // The match is by item id, not GUID, so a different item of the same id picked up meanwhile is
  // equipped too. Confirmation is not skipped, so the bind check runs now that the record is
  // there.
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  CGItem_C* held = FindItem(CursorGetItemGuid());
  if (found && player && held && held->GetEntryID() == itemId) PlayerAutoEquipCursorItem(player, false);
  return 1;
}

// Where an item sits, as the inventory messages name it; false when it is in no
// slot of the player's containers.
bool ItemPosition(const CGPlayer_C* player, const CGItem_C* item, uint8_t* bagIndex, uint8_t* slot) {
  uint64_t container = item->GetContainedGUID();
  *bagIndex = NO_BAG;
  *slot = NO_BAG;
  // Directly on the player, the bag byte stays 255 and only the slot is looked up: slot 30 gives
  // (255, 30). An item at slot 4 of the bag in the player's slot 19 gives (19, 4).
  if (container == player->GetGUID()) {
    *slot = player->FindContainerIndex(item->GetGUID());
    return *slot != NO_BAG;
  }
  *bagIndex = player->FindContainerIndex(container);
  const CGBag_C* bag = BagOf(container);
  // Stopping before 255 keeps a found slot distinct from the value that means none.
  for (uint32_t i = 0; bag && i < bag->NumSlots() && i < NO_BAG; ++i) {
    if (bag->SlotGUID(i) == item->GetGUID()) {
      *slot = uint8_t(i);
      break;
    }
  }
  return *bagIndex != NO_BAG && *slot != NO_BAG;
}

bool IsBagSlot(int32_t slot) {
  return (slot >= int32_t(INVSLOT_BAGFIRST) && slot <= int32_t(INVSLOT_BAGLAST)) ||
         (slot >= int32_t(BANKBAG_FIRST) && slot <= int32_t(BANKBAG_LAST));
}

}  // namespace

// ---- the player's operations ----

void PlayerPlaceCursorItem(CGPlayer_C* player, uint64_t item, uint64_t src, uint32_t srcSlot, uint64_t dst,
                           uint32_t dstSlot, bool skipConfirmation) {
  // A slot a byte cannot carry names no slot.
  if (srcSlot > 0xFF || dstSlot > 0xFF) return;
  uint64_t self = player->GetGUID();
  // Without a source container the item lies outside any bag, so it is named by its GUID. This is
  // the only branch that uses item; callers that re-run a held move pass 0 for it.
  if (!src) {
    CDataStore request;
    request.Put32(uint32_t(CMSG_PICKUP_ITEM)).Put64(item).Put8(player->FindContainerIndex(dst)).Put8(uint8_t(dstSlot));
    request.Finalize();
    ClientServices_SendMessage(&request);
    CursorClear(false);
    return;
  }
  // Only a move that crosses between equipment and other slots can equip something. Swaps inside
  // the equipment, or between two bag slots, skip the bind check.
  bool srcEquipment = src == self && srcSlot <= LAST_EQUIPMENT_SLOT;
  bool dstEquipment = dst == self && dstSlot <= LAST_EQUIPMENT_SLOT;
  if (srcEquipment != dstEquipment) {
    // The item that would become equipped is the one on the other side.
    uint64_t other = srcEquipment ? dst : src;
    // Dragging a worn item from slot 15 onto bag slot 3 equips whatever lies in bag slot 3, so
    // that item is checked. If the slot is empty, entering is null and the move is sent without a
    // question.
    uint32_t otherSlot = srcEquipment ? dstSlot : srcSlot;
    const CGBag_C* bag = BagOf(other);
    if (!bag) return;
    CGItem_C* entering = FindItem(ItemAt(bag, otherSlot));
    if (entering && !entering->IsFlaggedOrEnchanted() && !skipConfirmation) {
      uint32_t itemId = entering->GetEntryID();
      uint64_t guid = entering->GetGUID();
      const ItemStats_C* record = g_itemCache.GetRecord(int32_t(itemId), &guid, PlayerOnSwapItemRecord, 0);
      uint32_t error = IERR_NONE;
      // Whether the item binds is unknown without its record, so the move is stored and
      // PlayerOnSwapItemRecord runs it again.
      if (!record) {
        HoldMove(src, dst, srcSlot, dstSlot, itemId);
        return;
      }
      // The dialog is only for an item the player could really wear. One that fails
      // PlayerCanUseItem is sent unasked, and the error is dropped here, leaving the answer to the
      // server.
      if (record->m_bonding == BOND_ON_EQUIP && PlayerCanUseItem(player, record, &error)) {
        uint32_t index = HoldMove(src, dst, srcSlot, dstSlot, itemId);
        FrameScript_SignalEventArgs(EVENT_EQUIP_BIND_CONFIRM, "%d", int32_t(index));
        return;
      }
    }
  }
  if (src == self && dst == self) {
    const uint8_t body[2] = {uint8_t(srcSlot), uint8_t(dstSlot)};
    SendBytes(CMSG_SWAP_INV_ITEM, body, 2);
  } else {
    // This message puts the destination pair before the source pair, while the two-byte one above
    // starts with the source. A destination index of 255 is accepted only for the player himself;
    // for another container it means the bag was not found.
    uint8_t dstIndex = player->FindContainerIndex(dst);
    if (dstIndex == NO_BAG && dst != self) return;
    const uint8_t body[4] = {dstIndex, uint8_t(dstSlot), player->FindContainerIndex(src), uint8_t(srcSlot)};
    SendBytes(CMSG_SWAP_ITEM, body, 4);
  }
  // The item stays locked until the server's update moves it.
  CursorClear(false);
}

// Returns true when the action was dealt with, including a question put to the player, and false
// when nothing was done or the item's record is still being fetched. CursorClear gets true where
// the item stays in its place, and false where a server update is to move it.
bool PlayerAutoEquipCursorItem(CGPlayer_C* player, bool skipConfirmation) {
  if (CursorGetKind() == CURSOR_INVENTORY && CursorGetSlotValue()) {
    SendAmmo(CursorGetSlotValue());
    CursorClear(true);
    return true;
  }
  uint64_t item = 0, src = 0;
  uint32_t slot = 0;
  CursorGetItem(&item, &src, &slot);
  if (!item || slot > 0xFF) return false;
  uint64_t self = player->GetGUID();
  // The item is already in an equipment or bag slot, so there is nothing to send and it is just
  // put back.
  if (src == self && slot < INVSLOT_PACKFIRST) {
    CursorClear(true);
    return true;
  }
  if (!src) {
    SendGuid(CMSG_AUTOEQUIP_GROUND_ITEM, item);
    CursorClear(false);
    return true;
  }
  CGItem_C* object = FindItem(item);
  if (!object) return false;
  uint32_t itemId = object->GetEntryID();
  if (!object->IsFlaggedOrEnchanted() && !skipConfirmation) {
    // On a miss the item stays on the cursor, which is all OnAutoEquipRecord needs to try again.
    const ItemStats_C* record = g_itemCache.GetRecord(int32_t(itemId), &item, OnAutoEquipRecord, 0);
    if (!record) return false;
    uint32_t error = IERR_NONE;
    if (record->m_bonding == BOND_ON_EQUIP && PlayerCanUseItem(player, record, &error)) {
      // A destination of 0 marks the held move as an auto-equip. PlayerResolveItemSwap chooses its
      // path by it, and PlayerOnSwapItemRecord leaves such entries alone.
      uint32_t index = HoldMove(src, 0, slot, 0, itemId);
      FrameScript_SignalEventArgs(EVENT_AUTOEQUIP_BIND_CONFIRM, "%d", int32_t(index));
      return true;
    }
  }
  // Ammunition is chosen by item id and the stack stays in its bag, hence the separate message and
  // the cursor cleared as for an item that does not move.
  if (object->GetItemClass() == ITEM_CLASS_PROJECTILE) {
    SendAmmo(itemId);
    CursorClear(true);
    return true;
  }
  const uint8_t body[2] = {player->FindContainerIndex(src), uint8_t(slot)};
  SendBytes(CMSG_AUTOEQUIP_ITEM, body, 2);
  CursorClear(false);
  return true;
}

// Puts the item on the cursor first, so that container clicks and accepted dialogs share the
// checks of PlayerAutoEquipCursorItem.
void PlayerAutoEquipContainerItem(CGPlayer_C* player, uint64_t container, uint32_t slot, bool skipConfirmation) {
  uint64_t item = ItemAt(BagOf(container), slot);
  if (!item) return;
  CursorPickupItem(item, container, slot, false, 1);
  PlayerAutoEquipCursorItem(player, skipConfirmation);
}

void PlayerSplitItem(CGPlayer_C* player, uint64_t src, uint32_t srcSlot, uint64_t dst, uint32_t dstSlot,
                     uint32_t quantity) {
  // The quantity travels as one byte, so 1 to 255 is accepted. A split of 256 would otherwise go
  // out as 0.
  if (srcSlot > 0xFF || dstSlot > 0xFF || quantity == 0 || quantity > 0xFF || !src) return;
  const uint8_t body[5] = {player->FindContainerIndex(src), uint8_t(srcSlot), player->FindContainerIndex(dst),
                           uint8_t(dstSlot), uint8_t(quantity)};
  SendBytes(CMSG_SPLIT_ITEM, body, 5);
}

// The body names no destination slot, only the container, so the server picks the place.
void PlayerAutoStoreBagItem(CGPlayer_C* player, uint64_t src, uint32_t srcSlot, uint64_t dst) {
  if (srcSlot > 0xFF || !src) return;
  uint8_t dstIndex = player->FindContainerIndex(dst);
  if (dstIndex == NO_BAG && dst != player->GetGUID()) return;
  const uint8_t body[3] = {player->FindContainerIndex(src), uint8_t(srcSlot), dstIndex};
  SendBytes(CMSG_AUTOSTORE_BAG_ITEM, body, 3);
}

void PlayerResolveItemSwap(CGPlayer_C* player, uint32_t index, bool accept) {
  const ITEMSWAP* held = PlayerGetSwapRecord(index);
  if (!held) return;
  // Copied because running the move again can add to the list, and a reallocation would leave held
  // pointing at freed memory. For the same reason the record is looked up by index again at the
  // end.
  ITEMSWAP move = *held;
  if (accept) {
    if (move.dst)
      PlayerPlaceCursorItem(player, 0, move.src, uint32_t(move.srcSlot), move.dst, uint32_t(move.dstSlot), true);
    else
      PlayerAutoEquipContainerItem(player, move.src, uint32_t(move.srcSlot), true);
  } else {
    // Declining gives back the locks on both ends. An auto-equip has no destination, so the second
    // lookup yields 0 and unlocks nothing.
    if (uint64_t item = ItemAt(BagOf(move.src), uint32_t(move.srcSlot))) ItemClearLock(item);
    if (uint64_t item = ItemAt(BagOf(move.dst), uint32_t(move.dstSlot))) ItemClearLock(item);
  }
  // The re-run move may have grown the list.
  if (ITEMSWAP* record = PlayerGetSwapRecord(index)) PlayerFreeSwapRecord(record);
}

// The first failed test decides the error: record, level, class and race, proficiency, then skill.
// Error may be null; otherwise it is written on success too, as IERR_NONE.
int32_t PlayerCanUseItem(const CGPlayer_C* player, const ItemStats_C* record, uint32_t* error) {
  uint32_t result = IERR_NONE;
  // The low byte is the race and the next one the class, both counted from 1. With 0x0102 the race
  // is 2 and tests bit 1, the class is 1 and tests bit 0.
  uint32_t bytes0 = player->m_obj[UNIT_FIELD_BYTES_0];
  // Class and race 0 wrap to bit 31 rather than shifting by -1.
  uint32_t classBit = ((bytes0 >> 8 & 0xFF) - 1u) & 31u;
  uint32_t raceBit = ((bytes0 & 0xFF) - 1u) & 31u;
  if (!record) {
    result = IERR_ITEM_NOT_FOUND;
  } else if (player->m_obj[UNIT_FIELD_LEVEL] < record->m_values[ITEMREC_REQUIRED_LEVEL]) {
    result = IERR_CANT_EQUIP_LEVEL_I;
  } else if (!(record->m_values[ITEMREC_ALLOWED_CLASSES] >> classBit & 1u) ||
             !(record->m_values[ITEMREC_ALLOWED_RACES] >> raceBit & 1u)) {
    result = IERR_CANT_EQUIP_EVER;
  } else {
    uint32_t mask = PlayerGetItemProficiency(record->m_class);
    // The range test comes first because shifting a 32-bit mask by 32 or more is undefined. An
    // empty mask skips the proficiency test altogether, even for such a subclass.
    bool lacks = record->m_subclass >= 32 || !(mask >> record->m_subclass & 1u);
    uint32_t skill = record->m_values[ITEMREC_REQUIRED_SKILL];
    if (mask && lacks)
      result = IERR_PROFICIENCY_NEEDED;
    else if (skill && player->GetSkillValue(skill) < int32_t(record->m_values[ITEMREC_REQUIRED_SKILL_RANK]))
      result = IERR_CANT_USE_ITEM;
  }
  if (error) *error = result;
  return result == IERR_NONE ? 1 : 0;
}

// Both checks must pass: a bag that still holds something is refused outside the equipped and bank
// bag slots, then the item itself decides whether the slot suits it.
bool PlayerCanItemGoInSlot(const CGPlayer_C* player, int32_t slot, uint64_t item) {
  CGItem_C* object = FindItem(item);
  if (!object) return false;
  if (object->GetTypeID() == ID_CONTAINER && !IsBagSlot(slot)) {
    // A bag with contents cannot be put where only items go.
    const CGBag_C* bag = object->GetBag();
    for (uint32_t i = 0; bag && i < bag->NumSlots(); ++i)
      if (bag->SlotGUID(i)) return false;
  }
  return object->CanGoInSlot(slot);
}

bool PlayerShowWrongBagType(const CGPlayer_C* player, uint32_t bagIndex) {
  if (bagIndex == NO_BAG) return false;
  CGItem_C* bag = FindItem(ItemAt(&player->m_bag, bagIndex));
  if (!bag || bag->GetItemClass() != ITEM_CLASS_QUIVER) return false;
  // The quiver's subclass number is looked up among the projectile subclasses, so the message
  // names the ammunition rather than the bag.
  const ItemSubClassRec* row = ClientDBGetItemSubClass(ITEM_CLASS_PROJECTILE, bag->GetItemSubClass());
  uint32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
  const char* name = row && row->m_col10[locale] ? row->m_col10[locale] : "";
  DisplayGameError(IERR_WRONG_BAG_TYPE_SUBCLASS, name);
  return true;
}

// Locks the item and switches the cursor until PlayerEndPendingItemUse undoes both, as
// PlayerWrapItem does after sending.
void PlayerBeginPendingItemUse(CGPlayer_C* player, CGItem_C* item) {
  if (!item) return;
  s_inventory.pendingUse = item->GetGUID();
  ItemSetLock(s_inventory.pendingUse);
  CursorSetOverrideMode(CURSOR_OVERRIDE_ITEM_USE);
}

void PlayerWrapItem(CGPlayer_C* player, CGItem_C* target) {
  CGItem_C* pending = FindItem(s_inventory.pendingUse);
  if (!s_inventory.pendingUse || !target) return;
  uint8_t body[4] = {NO_BAG, NO_BAG, NO_BAG, NO_BAG};
  if (pending) ItemPosition(player, pending, &body[0], &body[1]);
  ItemPosition(player, target, &body[2], &body[3]);
  SendBytes(CMSG_WRAP_ITEM, body, 4);
  PlayerEndPendingItemUse();
}

void PlayerOpenItem(CGPlayer_C* player, CGItem_C* item) {
  uint8_t body[2];
  if (!item || !ItemPosition(player, item, &body[0], &body[1])) return;
  // Remembers which item is being opened before the request leaves. PlayerUnwrapGift sends the
  // same message without setting it.
  player->m_objectInUse = item->GetGUID();
  SendBytes(CMSG_OPEN_ITEM, body, 2);
}

void PlayerUnwrapGift(CGPlayer_C* player, CGItem_C* item) {
  uint8_t body[2];
  if (!item || !ItemPosition(player, item, &body[0], &body[1])) return;
  SoundInterfacePlayUISound("UnwrapGift");
  SendBytes(CMSG_OPEN_ITEM, body, 2);
}

void PlayerUseSoulstone(CGPlayer_C* player) {
  CGItem_C* stone = player->FindSoulstone();
  if (!stone) return;
  // The stone is looked up first, so a player without one does not lose the current cast.
  SpellCancelCurrent(true, true, SOULSTONE_CANCEL_REASON);
  stone->Use();
}

// ---- the module's lists ----

ITEMSWAP* PlayerGetFreeSwapRecord(uint32_t* index) {
  TSGrowableArray<ITEMSWAP>& swaps = s_inventory.swaps;
  uint32_t i = 0;
  while (i < swaps.Count() && swaps[i].src) ++i;
  // Growing can move the array, so record pointers obtained earlier are no longer valid after this
  // call; an index stays good. With entries held, free, held, index 1 is reused and nothing grows.
  if (i == swaps.Count()) *swaps.New() = kFreeSwap;
  if (index) *index = i;
  return &swaps[i];
}

ITEMSWAP* PlayerGetSwapRecord(uint32_t index) {
  return index < s_inventory.swaps.Count() ? &s_inventory.swaps[index] : nullptr;
}

// The entry is blanked in place, not removed, so the indices already handed to open dialogs keep
// naming the same moves.
void PlayerFreeSwapRecord(ITEMSWAP* record) {
  if (record) *record = kFreeSwap;
}

int32_t PlayerOnSwapItemRecord(uint32_t itemId, const uint64_t*, uintptr_t, int32_t) {
  for (uint32_t i = 0; i < s_inventory.swaps.Count(); ++i) {
    // Moves without a destination wait for the dialog, not for a record.
    ITEMSWAP move = s_inventory.swaps[i];
    // Free entries are skipped here as well, since their dst is 0.
    if (move.itemId != itemId || !move.dst) continue;
    CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
    if (player && g_itemCache.GetRecord(int32_t(itemId), nullptr, nullptr, 0))
      PlayerPlaceCursorItem(player, 0, move.src, uint32_t(move.srcSlot), move.dst, uint32_t(move.dstSlot), false);
    // Freed whether or not the move ran, so a record that could not be had drops the move. It is
    // indexed afresh because the call above may have grown the list.
    PlayerFreeSwapRecord(&s_inventory.swaps[i]);
  }
  return 1;
}

bool PlayerHasPendingItemUse() { return s_inventory.pendingUse != 0; }
uint64_t PlayerGetPendingItemUse() { return s_inventory.pendingUse; }

void PlayerEndPendingItemUse() {
  if (!s_inventory.pendingUse) return;
  uint64_t item = s_inventory.pendingUse;
  // Cleared before the lock and the cursor are touched, so a call that came back here from either
  // would return at once.
  s_inventory.pendingUse = 0;
  ItemClearLock(item);
  CursorSetOverrideMode(0);
}

// Finding an existing entry does not renew its serial; age counts from when it was added. The
// pointer is good only until the table changes again, as entries are moved and overwritten.
ITEMEXPIRATION* PlayerFindOrAddItemExpiration(uint64_t guid) {
  ITEMEXPIRATION* oldest = nullptr;
  for (uint32_t i = 0; i < s_inventory.expirationCount; ++i) {
    ITEMEXPIRATION& entry = s_inventory.expirations[i];
    if (entry.guid == guid) return &entry;
    // Age has to come from the serial, because PlayerApplyItemExpiration fills gaps with the last
    // entry and so breaks the order of the array.
    if (!oldest || entry.serial < oldest->serial) oldest = &entry;
  }
  // A full table drops the entry that waited longest.
  ITEMEXPIRATION* entry = s_inventory.expirationCount < MAX_ITEM_EXPIRATIONS
                              ? &s_inventory.expirations[s_inventory.expirationCount++]
                              : oldest;
  *entry = ITEMEXPIRATION();
  entry->guid = guid;
  entry->serial = s_inventory.expirationSerial++;
  return entry;
}

void PlayerApplyItemExpiration(uint64_t guid) {
  for (uint32_t i = 0; i < s_inventory.expirationCount; ++i) {
    ITEMEXPIRATION& entry = s_inventory.expirations[i];
    if (entry.guid != guid) continue;
    CGItem_C* item = FindItem(guid);
    // The item's object does not exist yet, so the entry is kept for a later call.
    if (!item) return;
    if (entry.duration) item->SetExpiration(entry.duration);
    for (uint32_t slot = 0; slot < NUM_ITEM_ENCHANTMENTS; ++slot)
      if (entry.enchantments[slot]) item->SetEnchantExpiration(int32_t(slot), entry.enchantments[slot]);
    // The last live entry fills the gap: with four entries and the second applied, the fourth
    // moves to index 1 and three remain. The loop must end here, since index i now holds another
    // item's entry.
    entry = s_inventory.expirations[--s_inventory.expirationCount];
    return;
  }
}

uint32_t PlayerItemExpirationCount() { return s_inventory.expirationCount; }

// Setting the count to 0 is enough, because PlayerFindOrAddItemExpiration resets an entry before
// handing it out. The serial can restart as no older entry is left to compare with.
void PlayerClearItemExpirations() {
  s_inventory.expirationCount = 0;
  s_inventory.expirationSerial = 0;
}

void PlayerInventoryClear() {
  s_inventory.swaps.Clear();
  // Goes through the function instead of zeroing the field, so that the item's lock and the cursor
  // mode are released too.
  PlayerEndPendingItemUse();
  PlayerClearItemExpirations();
}
