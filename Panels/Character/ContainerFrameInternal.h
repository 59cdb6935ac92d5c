// What the bag windows' script functions share with the module's state.
#pragma once

#include <cstdint>

class CGBag_C;
class CGItem_C;

// A script (container id, 1-based slot) resolved: the bag's GUID as the player's
// requests name it (the player for its own slots), the bag and the slot within it.
struct CONTAINERSLOT {
  uint64_t container;
  const CGBag_C* bag;
  uint32_t slot;
};

// False for an unknown container, a closed bank's slots and a slot out of range.
bool ContainerFrameResolve(int32_t containerId, int32_t scriptSlot, CONTAINERSLOT* out);
// The slot count of a container id (0 for none).
uint32_t ContainerFrameNumSlots(int32_t containerId);
// The item in a resolved slot, or null.
CGItem_C* ContainerFrameItemAt(const CONTAINERSLOT& slot);
