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
void TradeFrameEnterWorld();
