/*
 * Reads an array of slot words as item GUIDs and answers questions about the items behind them.
 * Counting, unlocking and finding pack their criteria into a MATCH on the stack and hand it, with
 * a small visitor, to Enumerate, which clears the outputs and leaves the loop to Walk. A visitor
 * returning zero keeps the walk going, so totals cover every slot reached; a nonzero return ends
 * it at that item. GetItemInSlot bypasses the walk and resolves one slot, and the result-code
 * table at the end stands apart.
 */
#include "CGBag_C.h"

#include "CGItem_C.h"
#include "ItemClientHooks.h"
#include "ObjectMgrClient.h"

namespace {

// The player's slot group bit of a slot number.
uint32_t GroupOf(uint32_t slot) {
  // The tests run upward, so each needs only its upper bound: 18 is equipment, 19 a bag slot, 38
  // backpack, 39 and above bank.
  if (slot <= INVSLOT_EQUIPLAST) return BAGWALK_EQUIPMENT;
  if (slot <= INVSLOT_BAGLAST) return BAGWALK_BAGS;
  if (slot <= INVSLOT_PACKLAST) return BAGWALK_BACKPACK;
  return BAGWALK_BANK;
}

struct MATCH {
  int32_t entry;
  uint32_t total;
  uint32_t itemClass;
  uint32_t subclassMask;
};

// Entry -1 is a wildcard for counting and unlocking. EntryVisitor compares directly, so FindItem
// has no wildcard.
bool Matches(const CGItem_C* item, int32_t entry) { return entry == -1 || item->GetEntryID() == uint32_t(entry); }

int32_t CountVisitor(CGItem_C* item, void* data) {
  MATCH* match = static_cast<MATCH*>(data);
  if (Matches(item, match->entry)) match->total += item->GetStackCount();
  return 0;
}

int32_t ChargesVisitor(CGItem_C* item, void* data) {
  MATCH* match = static_cast<MATCH*>(data);
  int64_t charges = item->GetSpellCharges(0);
  if (Matches(item, match->entry)) match->total += uint32_t(charges < 0 ? -charges : charges);
  return 0;
}

int32_t UnlockVisitor(CGItem_C* item, void* data) {
  if (Matches(item, static_cast<MATCH*>(data)->entry)) item->SetLocked(false);
  return 0;
}

int32_t EntryVisitor(CGItem_C* item, void* data) {
  return item->GetEntryID() == uint32_t(static_cast<MATCH*>(data)->entry);
}

int32_t ClassVisitor(CGItem_C* item, void* data) {
  const MATCH* match = static_cast<MATCH*>(data);
  if (item->GetItemClass() != match->itemClass) return 0;
  uint32_t subclass = item->GetItemSubClass();
  // Mask 0x5 accepts subclasses 0 and 2. A subclass of 32 or more would overflow the shift, so it
  // matches only under mask 0.
  return !match->subclassMask || (subclass < 32 && (match->subclassMask & (1u << subclass)));
}

}  // namespace

// The array must hold two words for each of numSlots: SlotGUID checks against this count alone.
void CGBag_C::Init(uint32_t numSlots, const uint32_t* slotWords, uint64_t owner, bool inventory) {
  m_numSlots = numSlots;
  m_slots = slotWords;
  m_owner = owner;
  m_inventory = inventory;
}

uint64_t CGBag_C::SlotGUID(uint32_t slot) const {
  // The low word comes first: slot 3 reads words 6 and 7. Out of range gives 0, the same as an
  // empty slot.
  return slot < m_numSlots ? uint64_t(m_slots[2 * slot]) | uint64_t(m_slots[2 * slot + 1]) << 32 : 0;
}

CGItem_C* CGBag_C::Walk(BAGVISITOR visitor, void* data, uint64_t* outBag, uint32_t* outSlot, uint32_t flags,
                        bool descend) const {
  // The bank is walked in addition to the defaults, not alone: flags 0x8 become 0xF here.
  if (m_inventory && !(flags & (BAGWALK_EQUIPMENT | BAGWALK_BAGS | BAGWALK_BACKPACK)))
    flags |= BAGWALK_EQUIPMENT | BAGWALK_BAGS | BAGWALK_BACKPACK;
  // The count is read again after every visit: a visitor may change the bag.
  for (uint32_t slot = 0; slot < m_numSlots; ++slot) {
    if (m_inventory && !(flags & GroupOf(slot))) continue;
    uint64_t guid = SlotGUID(slot);
    if (!guid) continue;
    CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
    // A slot may name any object the server chose: only items are visited.
    if (!object || object->IsDisabled() || !object->IsA(TYPEMASK_ITEM)) continue;
    CGItem_C* item = static_cast<CGItem_C*>(object);
    if ((flags & BAGWALK_CHARGED_ONLY) && !item->GetSpellCharges(0)) continue;
    // A bag is shown to the visitor before its contents. On a hit inside it, the inner walk writes
    // the outputs, so they name that bag and a slot in it.
    if (visitor(item, data)) {
      if (outBag) *outBag = m_owner;
      if (outSlot) *outSlot = slot;
      return item;
    }
    // One level deep: a bag found inside a bag (or naming itself) is not walked.
    const CGBag_C* inner = item->GetBag();
    if (descend && inner && inner != this && !(flags & BAGWALK_NO_DESCEND))
      if (CGItem_C* found = inner->Walk(visitor, data, outBag, outSlot, flags, false)) return found;
  }
  return nullptr;
}

CGItem_C* CGBag_C::Enumerate(BAGVISITOR visitor, void* data, uint64_t* outBag, uint32_t* outSlot,
                             uint32_t flags) const {
  // Cleared ahead of the visitor test, so a null visitor also leaves zeros behind.
  if (outBag) *outBag = 0;
  if (outSlot) *outSlot = 0;
  if (!visitor) return nullptr;
  CGItem_C* found = Walk(visitor, data, outBag, outSlot, flags, true);
  if (!found) {
    if (outBag) *outBag = 0;
    if (outSlot) *outSlot = 0;
  }
  return found;
}

void CGBag_C::EnumerateItems(BAGVISITOR visitor, void* data, uint32_t flags) const {
  Enumerate(visitor, data, nullptr, nullptr, flags);
}

uint32_t CGBag_C::CountItems(int32_t entry, uint32_t flags) const {
  MATCH match = {entry, 0, 0, 0};
  EnumerateItems(CountVisitor, &match, flags);
  return match.total;
}

uint32_t CGBag_C::CountItemCharges(int32_t entry, uint32_t flags) const {
  MATCH match = {entry, 0, 0, 0};
  EnumerateItems(ChargesVisitor, &match, flags);
  return match.total;
}

void CGBag_C::UnlockItems(int32_t entry, uint32_t flags) const {
  MATCH match = {entry, 0, 0, 0};
  EnumerateItems(UnlockVisitor, &match, flags);
}

CGItem_C* CGBag_C::FindItem(int32_t entry, uint32_t flags) const { return FindItem(entry, nullptr, nullptr, flags); }

CGItem_C* CGBag_C::FindItem(int32_t entry, uint64_t* outBag, uint32_t* outSlot, uint32_t flags) const {
  MATCH match = {entry, 0, 0, 0};
  return Enumerate(EntryVisitor, &match, outBag, outSlot, flags);
}

CGItem_C* CGBag_C::FindItemByClass(uint32_t itemClass, uint32_t subclassMask, uint32_t flags) const {
  return FindItemByClass(itemClass, subclassMask, nullptr, nullptr, flags);
}

CGItem_C* CGBag_C::FindItemByClass(uint32_t itemClass, uint32_t subclassMask, uint64_t* outBag, uint32_t* outSlot,
                                   uint32_t flags) const {
  MATCH match = {0, 0, itemClass, subclassMask};
  return Enumerate(ClassVisitor, &match, outBag, outSlot, flags);
}

CGItem_C* CGBag_C::GetItemInSlot(int32_t slot) const {
  // Scripts pass slot numbers: one out of range holds nothing.
  if (slot < 0 || uint32_t(slot) >= m_numSlots) return nullptr;
  // Slots 39 to 68 answer only while the hook reports a banker GUID; an unset hook counts as a
  // closed bank.
  if (m_inventory && uint32_t(slot) >= BANKSLOT_FIRST && uint32_t(slot) <= BANKBAG_LAST) {
    const ITEMCLIENTHOOKS& hooks = ItemClientHooks();
    if (!hooks.bankerGUID || !hooks.bankerGUID()) return nullptr;
  }
  uint64_t guid = SlotGUID(uint32_t(slot));
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  // Unlike Walk, this has no IsDisabled test, so a disabled item that the manager still finds is
  // returned.
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

uint32_t InventoryResultToGameError(uint32_t result) {
  // Index = result code; codes without an error of their own are a full bag.
  static const uint16_t kErrors[57] = {
      372, 1,   2,   5,   6,   8,   9,   4,   10,  3,   3,  10, 26, 147, 11, 11, 12, 10,  14,
      13,  15,  16,  17,  33,  115, 18,  19,  6,   31,  20, 7,  21, 22,  23, 24, 25, 116, 117,
      6,   266, 267, 270, 271, 272, 273, 274, 275, 281, 0,  29, 6,  17,  14, 6,  29, 328, 346,
  };
  // Result 3 gives error 5; any result of 57 or more lies past the table and gives 6.
  return result < sizeof(kErrors) / sizeof(kErrors[0]) ? kErrors[result] : 6;
}
