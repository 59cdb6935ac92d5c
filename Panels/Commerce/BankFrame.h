// The bank window's module: the banker whose bank is open, the bank bag slots
// bought and the price of the next. Main thread only.
#pragma once

#include <cstdint>

// A banker opens the window (BANKFRAME_OPENED) within reach of the interaction; 0
// closes it (BANKFRAME_CLOSED fires even when no bank was open).
void BankFrameSetNpc(uint64_t banker);
// The open bank's banker, 0 while the window is closed.
uint64_t BankFrameGetNpc();
// The bank bag slots the active player has bought (0 without one; the server's
// byte is passed on, so callers treat 6 and above as full).
uint32_t BankFrameSlotsBought();
// The price of the next slot from BankBagSlotPrices (0 without a row).
uint32_t BankFrameNextSlotCost();
// The field watch on the bought slots (PLAYERBANKBAGSLOTS_CHANGED); leaving the
// world also closes the window, so a stale banker never reaches the bank's slots.
void BankFrameEnterWorld();
void BankFrameLeaveWorld();
void BankFrameRegisterScriptFunctions();
void BankFrameUnregisterScriptFunctions();
