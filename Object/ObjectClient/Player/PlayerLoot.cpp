/*
 * Keeps one fixed table of loot slots, shared by the whole module, and gives out copies, so
 * callers cannot change an entry through them. The value getters all go through the same
 * bounds-checked lookup.
 */
#include "PlayerLoot.h"

#include "Base/CDataStore.h"

namespace {

LOOTSLOT s_slots[MAX_LOOT_ITEMS];

}  // namespace

// With the index unsigned, one comparison also catches a negative value converted to it;
// MAX_LOOT_ITEMS itself already yields a default entry.
LOOTSLOT PlayerGetLootSlot(uint32_t slot) { return slot < MAX_LOOT_ITEMS ? s_slots[slot] : LOOTSLOT{}; }
uint32_t PlayerGetLootSlotValue0(uint32_t slot) { return PlayerGetLootSlot(slot).itemId; }
uint32_t PlayerGetLootSlotValue1(uint32_t slot) { return PlayerGetLootSlot(slot).displayId; }
uint32_t PlayerGetLootSlotValue2(uint32_t slot) { return PlayerGetLootSlot(slot).quantity; }
int32_t PlayerGetLootSlotValue3(uint32_t slot) { return PlayerGetLootSlot(slot).uniqueValue; }
uint32_t PlayerGetLootSlotValue4(uint32_t slot) { return PlayerGetLootSlot(slot).suffixId; }

void PlayerClearLootSlots() {
  for (LOOTSLOT& slot : s_slots) slot = LOOTSLOT{};
}

int32_t PlayerOnSplitMoney(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  msg->m_read = msg->m_size;
  return 1;
}
