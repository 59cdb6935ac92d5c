/*
 * Remembers which bags sit in the player's ten bag slots and turns changes of object fields into
 * script events. Entering the world puts field handlers on the player, then compares the
 * remembered GUIDs with the current ones and moves the per-slot handlers from old bags to new. A
 * handler that fires ends in SlotChanged for an item slot, or in a fresh comparison for a bag
 * slot. Script functions reach the same state through ContainerFrameResolve. Handlers are removed
 * by the remembered GUIDs and counts, so s_bags may be cleared only once they are gone.
 */
#include "ContainerFrame.h"

#include "BankFrame.h"
#include "CGBag_C.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "ContainerFrameInternal.h"
#include "CursorContents.h"
#include "FrameScriptEvents.h"
#include "ItemClientHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "PlayerWords.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kGuidBytes = 8;
const uint32_t kFirstBankBag = 4;  // index of container id 5
// PACKLAST is itself a slot, hence the 1 added; the bank's count below needs none, as its bag
// slots start right after its last item slot.
const uint32_t kBackpackSlots = INVSLOT_PACKLAST - INVSLOT_PACKFIRST + 1;
const uint32_t kBankSlots = BANKBAG_FIRST - BANKSLOT_FIRST;

// A GUID of 0 in bags marks an empty slot. watchedSlots holds the number of handlers really added,
// which Unwatch needs when the bag object can no longer be asked.
struct CONTAINERBAGS {
  uint64_t player;  // the player whose fields are watched
  uint64_t bags[CONTAINERFRAME_BAGS];
  uint32_t watchedSlots[CONTAINERFRAME_BAGS];
};
CONTAINERBAGS s_bags;

// Byte offset of an inventory slot's GUID within the player level.
uint32_t InventoryOffset(uint32_t slot) { return (PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot) * 4; }
// A GUID fills two 32-bit words, so slot 3 starts 6 words, or 24 bytes, after slot 0.
uint32_t ContainerOffset(uint32_t slot) { return (CONTAINER_WORD_SLOT_1 + 2 * slot) * 4; }
// Joins two separate inventory ranges into one index: 0..3 are the carried bags, and index 4 lands
// on BANKBAG_FIRST itself.
uint32_t InventorySlotOfBag(uint32_t index) {
  return index < kFirstBankBag ? INVSLOT_BAGFIRST + index : BANKBAG_FIRST + index - kFirstBankBag;
}

// A player object without its field block counts as no player, so callers may read the inventory
// without a further test.
CGPlayer_C* Player() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  return player && player->m_playerData ? player : nullptr;
}

// Assembled byte by byte, lowest first, so the field bytes need no alignment.
uint64_t Guid(const void* bytes) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  uint64_t guid = 0;
  for (uint32_t i = 0; i < kGuidBytes; ++i) guid |= uint64_t(b[i]) << (8 * i);
  return guid;
}

// A container object, or null for a GUID of no object or of an item that is none:
// a server may name anything in a bag slot.
CGContainer_C* ContainerOf(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  // The whole mask is compared, since a type mask may hold several bits and sharing just one of
  // them is not enough.
  if (!object || (object->GetTypeMask() & TYPEMASK_CONTAINER) != TYPEMASK_CONTAINER) return nullptr;
  return static_cast<CGContainer_C*>(object);
}

CGItem_C* ItemOf(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && (object->GetTypeMask() & TYPEMASK_ITEM) == TYPEMASK_ITEM ? static_cast<CGItem_C*>(object) : nullptr;
}

// Either hook may be unset, in which case that list is skipped.
void RefreshLists() {
  const ITEMCLIENTHOOKS& hooks = ItemClientHooks();
  if (hooks.tradeSkillUpdateList) hooks.tradeSkillUpdateList(0);
  if (hooks.craftUpdateList) hooks.craftUpdateList();
}

// A slot of a bag or the backpack now holds newItem instead of oldItem.
void SlotChanged(uint64_t container, uint64_t newItem, uint64_t oldItem) {
  // The update goes out even if the GUID stayed the same; the lock and count work below is for a
  // real exchange. The arriving item is unlocked here, which ends the lock set when it was picked
  // up or placed.
  ContainerFrameSignalBagUpdate(container);
  if (newItem == oldItem) return;
  ItemClearLock(newItem);
  const ITEMCLIENTHOOKS& hooks = ItemClientHooks();
  // The entry id is read from the old item's object, so an item already gone gives no count
  // update.
  if (CGItem_C* old = ItemOf(oldItem))
    if (hooks.actionBarUpdateItemCount) hooks.actionBarUpdateItemCount(old->GetEntryID());
  RefreshLists();
}

int32_t OnBagSlotChanged(uint64_t bag, uint32_t offset, uint32_t, const void* oldBytes, void*) {
  CGContainer_C* container = ContainerOf(bag);
  // Reverses ContainerOffset: for slot 3 the word is CONTAINER_WORD_SLOT_1 + 6, which gives 6 / 2
  // = 3.
  uint32_t slot = (offset / 4 - CONTAINER_WORD_SLOT_1) / 2;
  SlotChanged(bag, container ? container->GetBag()->SlotGUID(slot) : 0, Guid(oldBytes));
  return 1;
}

int32_t OnBackpackSlotChanged(uint64_t player, uint32_t offset, uint32_t, const void* oldBytes, void*) {
  CGPlayer_C* self = Player();
  // This is an inventory slot counted from the head of the player's slots, not a backpack slot
  // counted from 0, and m_bag is indexed the same way.
  uint32_t slot = (offset / 4 - PLAYER_FIELD_INV_SLOT_HEAD) / 2;
  SlotChanged(player, self ? self->m_bag.SlotGUID(slot) : 0, Guid(oldBytes));
  return 1;
}

int32_t OnBagListChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  ContainerFrameUpdateBags();
  RefreshLists();
  return 1;
}

void Unwatch(uint32_t index) {
  // Works from the stored GUID and count alone, because the bag object may have left the world
  // before its handlers are removed.
  for (uint32_t slot = 0; slot < s_bags.watchedSlots[index]; ++slot)
    ClntObjMgrRemoveObjectFieldHandler(s_bags.bags[index], LEVEL_CONTAINER, ContainerOffset(slot), OnBagSlotChanged,
                                       nullptr);
  s_bags.watchedSlots[index] = 0;
}

void Watch(uint32_t index, CGContainer_C* bag) {
  uint32_t slots = bag->GetBag()->NumSlots();
  // Caps a count that comes from the object's data, so no handler is added past the container's
  // slot fields.
  if (slots > CONTAINER_MAX_SLOTS) slots = CONTAINER_MAX_SLOTS;
  for (uint32_t slot = 0; slot < slots; ++slot)
    ClntObjMgrAddObjectFieldHandler(bag->GetGUID(), LEVEL_CONTAINER, ContainerOffset(slot), kGuidBytes,
                                    OnBagSlotChanged, nullptr, 0);
  s_bags.watchedSlots[index] = slots;
}

// Adds or removes the same set of handlers, so both branches must keep to the same offsets and
// functions. One handler spans the four carried bags and another the six bank bags; the backpack
// gets one per slot.
void WatchPlayer(bool add) {
  const uint64_t player = s_bags.player;
  const uint32_t bagsOffset = InventoryOffset(INVSLOT_BAGFIRST), bankBagsOffset = InventoryOffset(BANKBAG_FIRST);
  if (add) {
    ClntObjMgrAddObjectFieldHandler(player, LEVEL_PLAYER, bagsOffset, 4 * kGuidBytes, OnBagListChanged, nullptr, 0);
    ClntObjMgrAddObjectFieldHandler(player, LEVEL_PLAYER, bankBagsOffset, 6 * kGuidBytes, OnBagListChanged, nullptr, 0);
  } else {
    ClntObjMgrRemoveObjectFieldHandler(player, LEVEL_PLAYER, bagsOffset, OnBagListChanged, nullptr);
    ClntObjMgrRemoveObjectFieldHandler(player, LEVEL_PLAYER, bankBagsOffset, OnBagListChanged, nullptr);
  }
  for (uint32_t slot = INVSLOT_PACKFIRST; slot <= INVSLOT_PACKLAST; ++slot) {
    if (add)
      ClntObjMgrAddObjectFieldHandler(player, LEVEL_PLAYER, InventoryOffset(slot), kGuidBytes, OnBackpackSlotChanged,
                                      nullptr, 0);
    else
      ClntObjMgrRemoveObjectFieldHandler(player, LEVEL_PLAYER, InventoryOffset(slot), OnBackpackSlotChanged, nullptr);
  }
}

bool BankOpen() { return BankFrameGetNpc() != 0; }

}  // namespace

// Compares slot by slot and touches only those that changed, so repeated calls with the same bags
// signal nothing.
void ContainerFrameUpdateBags() {
  CGPlayer_C* player = Player();
  for (uint32_t index = 0; index < CONTAINERFRAME_BAGS; ++index) {
    uint64_t now = player ? player->m_bag.SlotGUID(InventorySlotOfBag(index)) : 0;
    if (now == s_bags.bags[index]) continue;
    if (s_bags.bags[index]) {
      Unwatch(index);
      FrameScript_SignalEventArgs(EVENT_BAG_CLOSED, "%d", int32_t(index + 1));
    }
    // The GUID is recorded even when it yields no container; watchedSlots is then 0 and a later
    // Unwatch has nothing to remove.
    s_bags.bags[index] = now;
    if (CGContainer_C* bag = ContainerOf(now)) Watch(index, bag);
  }
}

void ContainerFrameSignalBagUpdate(uint64_t container) {
  // Sent even for container 0, since usability may change without a known bag being involved.
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_USABLE);
  if (!container) return;
  // Items in the player's own slots name the player as their container, so the player's GUID
  // stands for container id 0.
  if (CGPlayer_C* player = Player(); player && player->GetGUID() == container) {
    FrameScript_SignalEventArgs(EVENT_BAG_UPDATE, "%d", 0);
    return;
  }
  for (uint32_t index = 0; index < CONTAINERFRAME_BAGS; ++index) {
    if (s_bags.bags[index] != container) continue;
    FrameScript_SignalEventArgs(EVENT_BAG_UPDATE, "%d", int32_t(index + 1));
    return;
  }
}

void ContainerFrameOpen(uint64_t container) {
  if (!container) return;
  if (CGPlayer_C* player = Player(); player && player->GetGUID() == container) {
    FrameScript_SignalEventArgs(EVENT_BAG_OPEN, "%d", 0);
    return;
  }
  for (uint32_t index = 0; index < CONTAINERFRAME_BAGS; ++index)
    if (s_bags.bags[index] == container) FrameScript_SignalEventArgs(EVENT_BAG_OPEN, "%d", int32_t(index + 1));
}

void ContainerFrameItemChanged(uint64_t item) {
  CGItem_C* object = ItemOf(item);
  CGPlayer_C* player = Player();
  // Items of other owners are ignored. The containing GUID is the player or a bag, just what the
  // signal function tells apart.
  if (object && player && object->GetOwnerGUID() == player->GetGUID())
    ContainerFrameSignalBagUpdate(object->GetContainedGUID());
}

void ContainerFrameUpdateCooldowns() { FrameScript_SignalEvent(EVENT_BAG_UPDATE_COOLDOWN); }

uint64_t ContainerFrameGetBagGUID(uint32_t index) {
  // The bank bags stay in s_bags while the bank is closed and are only hidden from callers here;
  // their update events still go out.
  if (index >= CONTAINERFRAME_BAGS || (index >= kFirstBankBag && !BankOpen())) return 0;
  return s_bags.bags[index];
}

// Turns a script's id and 1-based slot into a bag and a 0-based slot. On false the container and
// bag may already be filled in with slot 0, so callers must go by the result.
bool ContainerFrameResolve(int32_t containerId, int32_t scriptSlot, CONTAINERSLOT* out) {
  *out = CONTAINERSLOT{};
  CGPlayer_C* player = Player();
  if (!player) return false;
  // 64 bits wide, so that adding to or subtracting from an extreme script slot cannot overflow.
  int64_t slot = 0;
  uint32_t count = 0;
  if (containerId >= 1 && containerId <= int32_t(CONTAINERFRAME_BAGS)) {
    uint32_t index = uint32_t(containerId - 1);
    CGContainer_C* bag = ContainerOf(ContainerFrameGetBagGUID(index));
    if (!bag) return false;
    out->container = bag->GetGUID();
    out->bag = bag->GetBag();
    slot = int64_t(scriptSlot) - 1;
    count = bag->GetBag()->NumSlots();
  } else {
    out->container = player->GetGUID();
    out->bag = &player->m_bag;
    if (containerId == 0) {
      slot = int64_t(scriptSlot) + INVSLOT_PACKFIRST - 1;
      // Here count is the end of the inventory range, not a number of slots: script slot 1 becomes
      // INVSLOT_PACKFIRST, and the last one allowed is INVSLOT_PACKLAST.
      count = INVSLOT_PACKLAST + 1;
    } else if (containerId == -1) {
      slot = int64_t(scriptSlot) + BANKSLOT_FIRST - 1;
      count = BANKBAG_FIRST;
    } else if (containerId <= -2) {
      // Ids of -2 and below address the player's whole inventory from its first slot.
      slot = int64_t(scriptSlot) - 1;
      count = player->m_bag.NumSlots();
    } else {
      return false;
    }
    // The bank's slots answer only while the bank is open.
    if (slot >= int64_t(BANKSLOT_FIRST) && !BankOpen()) return false;
    // The backpack's and the bank's script slots stay within their own range.
    if (containerId == 0 && slot < int64_t(INVSLOT_PACKFIRST)) return false;
    if (containerId == -1 && slot < int64_t(BANKSLOT_FIRST)) return false;
  }
  // In a 16-slot bag script slot 16 becomes 15 and passes, 17 becomes 16 and fails, and 0 becomes
  // -1 and fails.
  if (slot < 0 || slot >= int64_t(count)) return false;
  out->slot = uint32_t(slot);
  return true;
}

uint32_t ContainerFrameNumSlots(int32_t containerId) {
  if (!Player()) return 0;
  if (containerId == 0) return kBackpackSlots;
  // The bank's own slot count is answered even while the bank is closed, whereas its bags then
  // count as 0.
  if (containerId == -1) return kBankSlots;
  if (containerId < 1 || containerId > int32_t(CONTAINERFRAME_BAGS)) return 0;
  CGContainer_C* bag = ContainerOf(ContainerFrameGetBagGUID(uint32_t(containerId - 1)));
  return bag ? bag->GetBag()->NumSlots() : 0;
}

CGItem_C* ContainerFrameItemAt(const CONTAINERSLOT& slot) {
  return slot.bag ? ItemOf(slot.bag->SlotGUID(slot.slot)) : nullptr;
}

void ContainerFrameEnterWorld() {
  // Drops whatever an earlier entry left behind, so handlers are not added twice.
  ContainerFrameLeaveWorld();
  CGPlayer_C* player = Player();
  s_bags = CONTAINERBAGS{};
  if (!player) return;
  s_bags.player = player->GetGUID();
  WatchPlayer(true);
  ContainerFrameUpdateBags();
}

void ContainerFrameLeaveWorld() {
  for (uint32_t index = 0; index < CONTAINERFRAME_BAGS; ++index) {
    if (!s_bags.bags[index]) continue;
    Unwatch(index);
    FrameScript_SignalEventArgs(EVENT_BAG_CLOSED, "%d", int32_t(index + 1));
  }
  // Runs before the state is cleared, because WatchPlayer takes the player's GUID from it.
  if (s_bags.player) WatchPlayer(false);
  s_bags = CONTAINERBAGS{};
}
