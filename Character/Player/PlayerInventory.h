// The inventory's module-wide state: moves waiting for a bind confirmation or an
// item record, the item waiting to be used on another item, and item times the
// server sent before the item's object arrived; and the cursor's moves and
// equipping of the player. Main thread only.
#pragma once

#include <cstdint>

#include "CGItem_C.h"

class CGPlayer_C;
struct ItemStats_C;

// A move waiting for the player's confirmation or for its item record. A free
// record has both GUIDs 0, both slots -1 and item id 0.
struct ITEMSWAP {
  uint64_t src;
  uint64_t dst;  // 0 for an auto-equip
  int32_t srcSlot;
  int32_t dstSlot;
  uint32_t itemId;
};

// Times of an item whose object has not arrived yet (seconds; 0 for none).
#define MAX_ITEM_EXPIRATIONS 256u  // a flood of unknown items drops the oldest
struct ITEMEXPIRATION {
  uint64_t guid;
  int32_t duration;
  int32_t enchantments[NUM_ITEM_ENCHANTMENTS];
  uint32_t serial;  // order of arrival, for dropping the oldest
};

// The first free swap record (appended when none is free) and its index.
ITEMSWAP* PlayerGetFreeSwapRecord(uint32_t* index);
// The record at index, null beyond the list.
ITEMSWAP* PlayerGetSwapRecord(uint32_t index);
void PlayerFreeSwapRecord(ITEMSWAP* record);
// The item record of a waiting move arrived: the moves of that item id run again
// and their records are freed. An item-cache callback.
int32_t PlayerOnSwapItemRecord(uint32_t itemId, const uint64_t* guid, uintptr_t userArg, int32_t found);

bool PlayerHasPendingItemUse();
uint64_t PlayerGetPendingItemUse();
// Unlocks the pending item, forgets it and restores the cursor.
void PlayerEndPendingItemUse();

// The held times of an item; an empty entry is made for a new GUID.
ITEMEXPIRATION* PlayerFindOrAddItemExpiration(uint64_t guid);
// The item's object was created: held times go onto it and the entry is dropped.
void PlayerApplyItemExpiration(uint64_t guid);
uint32_t PlayerItemExpirationCount();
// The active player's object goes: the held times go with it.
void PlayerClearItemExpirations();

// Leaving the world: every waiting move, the pending use and every held time go.
void PlayerInventoryClear();

// ---- The cursor's moves and equipping: each becomes a request; nothing is sent
// for a move that cannot be expressed.
// item is used only when src is 0 (an item from outside the inventory).
void PlayerPlaceCursorItem(CGPlayer_C* player, uint64_t item, uint64_t src, uint32_t srcSlot, uint64_t dst,
                           uint32_t dstSlot, bool skipConfirmation);
bool PlayerAutoEquipCursorItem(CGPlayer_C* player, bool skipConfirmation);
void PlayerAutoEquipContainerItem(CGPlayer_C* player, uint64_t container, uint32_t slot, bool skipConfirmation);
void PlayerSplitItem(CGPlayer_C* player, uint64_t src, uint32_t srcSlot, uint64_t dst, uint32_t dstSlot,
                     uint32_t quantity);
void PlayerAutoStoreBagItem(CGPlayer_C* player, uint64_t src, uint32_t srcSlot, uint64_t dst);
// The bind confirmation's answer for the swap record at index.
void PlayerResolveItemSwap(CGPlayer_C* player, uint32_t index, bool accept);
// 1 when the player may use the item, else 0 with the game error in error.
int32_t PlayerCanUseItem(const CGPlayer_C* player, const ItemStats_C* record, uint32_t* error);
bool PlayerCanItemGoInSlot(const CGPlayer_C* player, int32_t slot, uint64_t item);
// An inventory failure about a quiver of the wrong kind named; whether it did.
bool PlayerShowWrongBagType(const CGPlayer_C* player, uint32_t bagIndex);
void PlayerBeginPendingItemUse(CGPlayer_C* player, CGItem_C* item);
void PlayerWrapItem(CGPlayer_C* player, CGItem_C* target);
void PlayerOpenItem(CGPlayer_C* player, CGItem_C* item);
void PlayerUnwrapGift(CGPlayer_C* player, CGItem_C* item);
void PlayerUseSoulstone(CGPlayer_C* player);
