// The bank window's module: the banker whose bank is open. Main thread only.
#pragma once

#include <cstdint>

// A banker opens the window (BANKFRAME_OPENED) within reach of the interaction; 0
// closes it (BANKFRAME_CLOSED fires even when no bank was open).
void BankFrameSetNpc(uint64_t banker);
// The open bank's banker, 0 while the window is closed.
uint64_t BankFrameGetNpc();
