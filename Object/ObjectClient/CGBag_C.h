// CGBag_C: a list of item slots, one item GUID each (0 = empty). A container item
// owns one over its update fields; the player owns one spanning its equipment, bag
// slots, backpack and bank. Walks visit the items of the slots in order and descend
// one level into the bags they find. Slots name objects by GUID only: an item not
// created yet, out of range or disabled is skipped. Main thread only.
#pragma once

#include <cstdint>

class CGItem_C;

// The player's slot groups.
#define INVSLOT_EQUIPFIRST 0u
#define INVSLOT_EQUIPLAST 18u
#define INVSLOT_BAGFIRST 19u
#define INVSLOT_BAGLAST 22u
#define INVSLOT_PACKFIRST 23u
#define INVSLOT_PACKLAST 38u
#define BANKSLOT_FIRST 39u
#define BANKBAG_FIRST 63u
#define BANKBAG_LAST 68u
#define PLAYER_BAG_SLOTS 69u

// Walk flags: the player's groups, the walk's depth and a charges filter. A walk of
// the player's bag without any of the first three groups takes all three.
#define BAGWALK_EQUIPMENT 0x1u
#define BAGWALK_BAGS 0x2u
#define BAGWALK_BACKPACK 0x4u
#define BAGWALK_BANK 0x8u
#define BAGWALK_NO_DESCEND 0x10u
#define BAGWALK_CHARGED_ONLY 0x20u

// (item, visitor data) -> nonzero to stop at this item.
typedef int32_t (*BAGVISITOR)(CGItem_C* item, void* data);

class CGBag_C {
public:
  // The slot array is the owner's (update fields); it is never copied.
  void Init(uint32_t numSlots, const uint32_t* slotWords, uint64_t owner, bool inventory);

  uint32_t NumSlots() const { return m_numSlots; }
  uint64_t SlotGUID(uint32_t slot) const;
  uint64_t GetOwner() const { return m_owner; }
  bool IsInventory() const { return m_inventory; }

  // The first item the visitor accepts, with the bag holding it and its slot there
  // (both 0 when none); the outputs may be null. A null visitor finds nothing.
  CGItem_C* Enumerate(BAGVISITOR visitor, void* data, uint64_t* outBag, uint32_t* outSlot, uint32_t flags) const;
  void EnumerateItems(BAGVISITOR visitor, void* data, uint32_t flags) const;
  // Totals of ITEM_FIELD_STACK_COUNT and of the first charges word's absolute value
  // over the matching items; entry -1 matches every item.
  uint32_t CountItems(int32_t entry, uint32_t flags) const;
  uint32_t CountItemCharges(int32_t entry, uint32_t flags) const;
  // Clears the lock bit of every matching item.
  void UnlockItems(int32_t entry, uint32_t flags) const;
  CGItem_C* FindItem(int32_t entry, uint32_t flags) const;
  CGItem_C* FindItem(int32_t entry, uint64_t* outBag, uint32_t* outSlot, uint32_t flags) const;
  // The first item of a class whose subclass bit is in the mask (0: any subclass).
  CGItem_C* FindItemByClass(uint32_t itemClass, uint32_t subclassMask, uint32_t flags) const;
  CGItem_C* FindItemByClass(uint32_t itemClass, uint32_t subclassMask, uint64_t* outBag, uint32_t* outSlot,
                            uint32_t flags) const;
  // The item of a slot; null for a slot out of range, an empty slot, and the
  // player's bank slots while the bank is closed.
  CGItem_C* GetItemInSlot(int32_t slot) const;

private:
  CGItem_C* Walk(BAGVISITOR visitor, void* data, uint64_t* outBag, uint32_t* outSlot, uint32_t flags,
                 bool descend) const;

  uint32_t m_numSlots = 0;
  const uint32_t* m_slots = nullptr;  // two words per slot
  uint64_t m_owner = 0;
  bool m_inventory = false;
};

// The game-error index of an inventory result code of the server (372: no error).
uint32_t InventoryResultToGameError(uint32_t result);
