#include "CGBag_C.h"

void CGBag_C::Init(uint32_t numSlots, const uint32_t* slotWords, uint64_t owner, bool inventory) {
  m_numSlots = numSlots;
  m_slots = slotWords;
  m_owner = owner;
  m_inventory = inventory;
}

uint64_t CGBag_C::SlotGUID(uint32_t slot) const {
  return slot < m_numSlots ? uint64_t(m_slots[2 * slot]) | uint64_t(m_slots[2 * slot + 1]) << 32 : 0;
}

CGItem_C* CGBag_C::Enumerate(BAGVISITOR, void*, uint64_t* outBag, uint32_t* outSlot, uint32_t) const {
  if (outBag) *outBag = 0;
  if (outSlot) *outSlot = 0;
  return nullptr;
}
void CGBag_C::EnumerateItems(BAGVISITOR visitor, void* data, uint32_t flags) const {
  Enumerate(visitor, data, nullptr, nullptr, flags);
}
uint32_t CGBag_C::CountItems(int32_t, uint32_t) const { return 0; }
uint32_t CGBag_C::CountItemCharges(int32_t, uint32_t) const { return 0; }
void CGBag_C::UnlockItems(int32_t, uint32_t) const {}
CGItem_C* CGBag_C::FindItem(int32_t entry, uint32_t flags) const { return FindItem(entry, nullptr, nullptr, flags); }
CGItem_C* CGBag_C::FindItem(int32_t, uint64_t*, uint32_t*, uint32_t) const { return nullptr; }
CGItem_C* CGBag_C::FindItemByClass(uint32_t itemClass, uint32_t mask, uint32_t flags) const {
  return FindItemByClass(itemClass, mask, nullptr, nullptr, flags);
}
CGItem_C* CGBag_C::FindItemByClass(uint32_t, uint32_t, uint64_t*, uint32_t*, uint32_t) const { return nullptr; }
CGItem_C* CGBag_C::GetItemInSlot(int32_t) const { return nullptr; }
uint32_t InventoryResultToGameError(uint32_t) { return 6; }
