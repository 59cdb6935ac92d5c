// The loot window's module: the money and item entries of the loot the active
// player is looking at, copied from the player's loot slots when the answer
// arrives, opened (LOOT_OPENED) once every item's record is known, and taken slot
// by slot. Script slot 1 is the money slot while the loot has or had money; the
// item slots never shift while the window is open. Main thread only.
#pragma once

#include <cstdint>

// Opens the window on guid (closing an open one first, LOOT_CLOSED); guid 0 only closes.
void LootFrameSetLoot(uint64_t guid, uint32_t money, uint32_t kind);
// The server took the item of its loot slot: the entry is emptied; its script slot
// (1-based, after the money slot) for LOOT_SLOT_CLEARED, 0 when no entry held it.
uint32_t LootFrameClearSlot(uint32_t serverSlot);
// Nothing left to take (or the looted object is gone).
bool LootFrameIsEmpty();
// The server took the money.
void LootFrameMoneyCleared();
// The object whose loot is shown, 0 while the window is closed.
uint64_t LootFrameGetGuid();
// What the tooltip shows of script slot index (0-based; the money slot, while
// there is one, is 0): the item id, its unique value (the link's fourth number)
// and its suffix; 0 for the money slot, an empty slot, any index past the slots
// and while closed.
uint32_t LootFrameGetSlotItem(uint32_t index);
int32_t LootFrameGetSlotUniqueValue(uint32_t index);
int32_t LootFrameGetSlotSuffix(uint32_t index);
// A click on the button of script slot index (0-based): takes the money or the
// item, or asks to confirm a bind-on-pickup item first.
void LootFrameClickSlot(uint32_t index);
// The game interface starts with the window closed.
void LootFrameInitialize();
// The window's leave-world step: the loot is given up, with the release sent.
void LootFrameLeaveWorld();
void LootFrameRegisterScriptFunctions();
void LootFrameUnregisterScriptFunctions();
