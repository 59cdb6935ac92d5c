// A link-time double of the world's game-object placements for tests without a world:
// a test linking WorldPlacementTestSupport has CWorld::AddObject and
// CWorld::ReleaseObject answered by the functions it sets (the linker wraps both);
// with none set no placement is made, as in a world without pools.
#pragma once

#include "Quorrel/C3Vector.h"

class CMapBaseObj;

struct WORLDPLACEMENTDOUBLE {
  CMapBaseObj* (*add)(const char* model, const NQuorrel::C3Vector& position, float facing);
  void (*release)(CMapBaseObj* placement);
};
// Copies the functions; null sets none.
void WorldPlacementDoubleSet(const WORLDPLACEMENTDOUBLE* placements);
