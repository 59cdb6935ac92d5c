// The interface's reads of the object mirror's items: each is of the item in the
// world (GameUIObject of an item type), and 0 or null for any other GUID.
#pragma once

#include <cstdint>

class CGItem_C;

CGItem_C* GameUIItem(uint64_t guid);
uint64_t GameUIItemOwner(uint64_t item);
uint32_t GameUIItemFlags(uint64_t item);  // ITEM_FIELD_FLAGS
// The item record's name, null while the record is not in the item cache.
const char* GameUIItemName(uint64_t item);
// The enchantment id in an enchantment slot (0 permanent, 1 temporary, ...).
uint32_t GameUIItemEnchantment(uint64_t item, uint32_t kind);
// The lock bit of the item's object: set while the item is on the cursor or moving.
void GameUIItemSetLock(uint64_t item, bool on);
bool GameUIItemHasUseSpell(uint64_t item);
// A container's slots (0 for an item that is none) and the item in one.
uint32_t GameUIContainerSlotCount(uint64_t bag);
uint64_t GameUIContainerSlotItem(uint64_t bag, uint32_t slot);
// The active player's inventory slots and the item listed in one, 0 for none.
uint32_t GameUIInventorySlotCount();
uint64_t GameUIInventorySlotItem(uint32_t slot);
