// The loot window's module: the money and item entries of the loot the active
// player is looking at, copied from the player's loot slots when the answer
// arrives, opened (LOOT_OPENED) once every item's record is known, and taken slot
// by slot. Script slot 1 is the money slot while the loot has or had money; the
// item slots never shift while the window is open. Main thread only.
#pragma once

#include <cstdint>

// Opens the window on guid (closing an open one first, LOOT_CLOSED); guid 0 only closes.
void LootFrameSetLoot(uint64_t guid, uint32_t money, uint32_t kind);
// The server took the item of its loot slot, or the money.
void LootFrameSlotCleared(uint8_t serverSlot);
void LootFrameMoneyCleared();
// The object whose loot is shown, 0 while the window is closed.
uint64_t LootFrameGetGuid();
// Takes script slot index (0-based) as a click on its button does.
void LootFrameClickSlot(uint32_t index);
// The window's leave-world step: the loot is given up, with the release sent.
void LootFrameLeaveWorld();
void LootFrameRegisterScriptFunctions();
void LootFrameUnregisterScriptFunctions();
