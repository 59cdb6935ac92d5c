// The loot being looked at and the items the player (or a party member) receives,
// as loot chat lines, ITEM_PUSH and tutorials.
//
// Main thread only.
#pragma once

#include <cstdint>

// Gives up the loot window; keepItemLoot keeps the loot of an item going.
void LootReleaseCurrent(bool send, bool keepItemLoot);
// The server took the item of a loot slot: LOOT_SLOT_CLEARED for its place, and the
// loot is released once nothing is left.
void LootRemoveSlot(uint32_t slot);
// The loot answer: a unit becomes the target, then the loot window opens on guid
// with its money (copper) and kind; guid 0 closes it.
void LootOpen(uint64_t guid, uint32_t money, uint32_t kind);
void GameUIItemPushed(uint64_t receiver, uint32_t bagSlot, int32_t itemId, uint32_t count, int32_t suffixId,
                      bool pushed, bool show);
