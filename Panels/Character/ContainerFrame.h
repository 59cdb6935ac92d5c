// The bag windows' module: which bag sits in each of the ten bag slots (four
// carried, six in the bank), the field watches on every bag slot and backpack slot,
// and the events that tell the scripts which bag to open, update or close.
// Container ids as the scripts see them: 0 backpack, -1 bank, 1..4 bags, 5..10
// bank bags. Main thread only.
#pragma once

#include <cstdint>

enum : uint32_t { CONTAINERFRAME_BAGS = 10 };

// Re-reads the ten bag slots: a replaced bag loses its watches (BAG_CLOSED), a new
// container gets one per slot (at most the 20 a container holds).
void ContainerFrameUpdateBags();
// ACTIONBAR_UPDATE_USABLE, then BAG_UPDATE of the player's backpack or a known bag.
void ContainerFrameSignalBagUpdate(uint64_t container);
// BAG_OPEN of the backpack or of every known bag with that GUID.
void ContainerFrameOpen(uint64_t container);
// An item of the active player changed: its container's BAG_UPDATE.
void ContainerFrameItemChanged(uint64_t item);
// BAG_UPDATE_COOLDOWN.
void ContainerFrameUpdateCooldowns();
// The known bag of index 0..9 (container id - 1); 0 above 9 and, while the bank is
// closed, for the bank bags (4..9).
uint64_t ContainerFrameGetBagGUID(uint32_t index);
void ContainerFrameEnterWorld();
void ContainerFrameLeaveWorld();
void ContainerFrameRegisterScriptFunctions();
void ContainerFrameUnregisterScriptFunctions();
