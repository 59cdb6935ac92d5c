// The loot being looked at and the items the player (or a party member) receives,
// as loot chat lines, ITEM_PUSH and tutorials.
//
// Main thread only.
#pragma once

#include <cstdint>

// Gives up the loot window; keepItemLoot keeps the loot of an item going.
void LootReleaseCurrent(bool send, bool keepItemLoot);
void LootRemoveSlot(uint32_t slot);
void LootOpen(uint64_t guid);
void GameUIItemPushed(uint64_t receiver, uint32_t bagSlot, int32_t itemId, uint32_t count, int32_t suffixId,
                      bool pushed, bool show);
