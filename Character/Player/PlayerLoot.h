// The loot the active player is looking at: the server's loot answers kept in a
// slot table the loot window copies when it opens, and the follow-up messages
// (slot taken, money taken, release, money notices). Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define MAX_LOOT_ITEMS 16u

// One slot of the server's loot, by the server's slot number; itemId 0: empty.
struct LOOTSLOT {
  uint32_t itemId;
  uint32_t displayId;
  uint32_t quantity;
  int32_t uniqueValue;  // the fourth number of the item link
  uint32_t suffixId;    // the random-property suffix
};

// SMSG_LOOT_RESPONSE, SMSG_LOOT_RELEASE_RESPONSE, SMSG_LOOT_REMOVED,
// SMSG_LOOT_MONEY_NOTIFY, SMSG_LOOT_ITEM_NOTIFY, SMSG_LOOT_CLEAR_MONEY and
// MSG_SPLIT_MONEY: 1 for these, 0 for any other opcode.
int32_t PlayerOnSplitMoney(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The slot's five words (item id, display id, quantity, unique value, suffix id);
// 0 for a slot of MAX_LOOT_ITEMS or more.
uint32_t PlayerGetLootSlotValue0(uint32_t slot);
uint32_t PlayerGetLootSlotValue1(uint32_t slot);
uint32_t PlayerGetLootSlotValue2(uint32_t slot);
int32_t PlayerGetLootSlotValue3(uint32_t slot);
uint32_t PlayerGetLootSlotValue4(uint32_t slot);
// The slot whole; an empty slot for MAX_LOOT_ITEMS or more.
LOOTSLOT PlayerGetLootSlot(uint32_t slot);
// Empties the table (entering and leaving the world).
void PlayerClearLootSlots();

// A copper amount as its coins from gold down, each nonzero one "%d %s" with the
// interface's denomination name, joined by ", " (empty for 0). Always terminated.
void PlayerFormatMoneyText(int32_t amount, char* text, uint32_t size);
