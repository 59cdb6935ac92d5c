// The trade window's module: the partner while the window is open, both sides'
// acceptance, the player's items in the seven trade slots and what it last showed
// of the partner's offer, whose changes it announces. Slot 7 (index 6) is not
// traded. Main thread only.
#pragma once

#include <cstdint>

struct TRADESTATE;

// A trade status from the player's trade code: the game errors, the answer to a
// request, the window opened or closed and the acceptance marks. value and flag
// choose the error of status 12.
void TradeFrameOnStatus(uint32_t status, uint32_t value, bool flag, uint32_t value2);
// An offer changed: acceptances withdrawn, then the change events of what differs.
void TradeFrameOnTargetItems(const TRADESTATE* state);
// The partner while the window is open, else 0.
uint64_t TradeFrameGetTrader();
// Opens the window with the partner; 0 closes it (and cancels the trade).
void TradeFrameOpen(uint64_t trader);
// The player's acceptance (sent); the partner's; both marks as the window shows them.
void TradeFrameSetPlayerAccept(uint32_t state);
void TradeFrameSetTargetAccept(uint32_t state);
uint32_t TradeFrameGetPlayerAccept();
uint32_t TradeFrameGetTargetAccept();
// Puts an item (0: none) from a container's slot into trade slot 0..6 and tells the
// server; false past the slots or without the player or the item.
bool TradeFrameSetPlayerItem(uint32_t slot, uint64_t item, uint64_t container, uint32_t containerSlot);
// The item in a player trade slot (0 for none or past the slots), with its source.
uint64_t TradeFrameGetPlayerItem(uint32_t slot, uint64_t* container, uint32_t* containerSlot);
// An item went away: out of its trade slot. It changed: into its slot again.
void TradeFrameItemRemoved(uint64_t item);
void TradeFrameItemChanged(uint64_t item);
// The cursor's item dropped on the partner goes into the first empty slot 1..6.
void TradeFrameAddCursorItem();
// Offers the cursor's money on top of the offer; false when the player lacks it.
bool TradeFrameAddCursorMoney();
// What the tooltip shows of a trade slot (0..TRADE_SLOTS-1) of the partner.
struct TRADETARGETSLOT {
  int32_t itemId;  // 0: empty
  int32_t enchantment;
  uint64_t creator;
  bool wrapped;
  uint64_t giftCreator;
  int32_t propertySeed;
  int32_t randomProperty;
  int32_t charges;
};
// The GUID of the player's item in a trade slot: the one the window placed there,
// else the first carried item of the entry the server lists (0 for an empty slot,
// past the slots and without the item).
uint64_t TradeWindowSlotsPlayerItem(uint32_t slot);
// The partner's slot; false (entry cleared) past the slots.
bool TradeWindowSlotsTarget(uint32_t slot, TRADETARGETSLOT* entry);
void TradeFrameEnterWorld();
// Cancels a trade in progress.
void TradeFrameLeaveWorld();
void TradeFrameRegisterScriptFunctions();
void TradeFrameUnregisterScriptFunctions();
