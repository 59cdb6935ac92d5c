// The trade window's module: the partner while the window is open, both sides'
// acceptance and what it last showed of the offers, whose changes it announces.
// Main thread only.
#pragma once

#include <cstdint>

struct TRADESTATE;

// A trade status: the game errors, the answer to a request, the window opened or
// closed and the acceptance marks. value and flag choose the error of status 12.
void TradeFrameOnTradeStatus(uint32_t status, uint32_t value, bool flag, uint32_t value2);
// An offer changed: acceptances withdrawn, then the change events of what differs.
void TradeFrameUpdate(const TRADESTATE* state);
// The partner while the window is open, else 0.
uint64_t TradeFrameGetTrader();
// Opens the window with the partner; 0 closes it (and cancels the trade).
void TradeFrameOpen(uint64_t trader);
// The player's acceptance (sent); both marks as the window shows them.
void TradeFrameSetPlayerAccept(uint32_t state);
uint32_t TradeFrameGetPlayerAccept();
uint32_t TradeFrameGetTargetAccept();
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
// The GUID of the player's item in slot: the first carried item of the entry the
// server lists there (0 for an empty slot, past the slots and without the item).
uint64_t TradeWindowSlotsPlayerItem(uint32_t slot);
// The partner's slot; false (entry cleared) past the slots.
bool TradeWindowSlotsTarget(uint32_t slot, TRADETARGETSLOT* entry);
void TradeFrameEnterWorld();
