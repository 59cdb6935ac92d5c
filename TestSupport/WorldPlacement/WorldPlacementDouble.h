// A link-time double of the world's game-object placements for tests without a world:
// a test linking WorldPlacementDouble has CWorld::AddObject and CWorld::ReleaseObject
// answered by the functions it sets (the linker wraps both); with none set the
// world's own run.
#pragma once

#include "Quorrel/C3Vector.h"

class CMapBaseObj;

struct WORLDPLACEMENTDOUBLE {
  CMapBaseObj* (*add)(const char* model, const NQuorrel::C3Vector& position, float facing);
  void (*release)(CMapBaseObj* placement);
};
// Copies the functions; null hands the calls back to the world.
void WorldPlacementDoubleSet(const WORLDPLACEMENTDOUBLE* placements);
