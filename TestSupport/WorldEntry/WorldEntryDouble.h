// A link-time double of what the world entry and the in-world commands ask the
// modules below them: a test linking WorldEntryTestSupport has the object mirror's
// active player, the hub's target and object under the cursor, an object's place
// and the world's map loading answered by the functions it sets (the linker wraps
// them). A null entry, and every entry while none are set, is the real answer.
#pragma once

#include <cstdint>

struct WORLDENTRYDOUBLE {
  uint64_t (*activePlayer)();  // ClntObjMgrGetActivePlayerIfPresent
  uint64_t (*target)();        // GameUIGetTarget
  uint64_t (*mouseOver)();     // GameUIGetMouseOver
  // ClientWorldObjectPlace: position (x, y, z) and facing; false when there is no object.
  bool (*objectPlace)(uint64_t guid, float position[3], float* facing);
  // CWorld::LoadMap by map id; while it is set CWorld::UnloadMap does nothing.
  bool (*loadMap)(uint32_t mapId);
};
// Copies the functions; null sets none.
void WorldEntryDoubleSet(const WORLDENTRYDOUBLE* answers);
