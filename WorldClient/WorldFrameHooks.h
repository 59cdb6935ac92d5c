// What the world asks of the 3-D world view above it: where its camera is, which way
// it looks, the engine camera it draws with, and whether a place lies in the
// player's zone (the zone-boundary display).
#pragma once

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

// Every entry may be null: the world then sees a camera at the origin looking along
// +x, no active camera, and every place in the player's zone.
struct WORLDFRAMEHOOKS {
  const NQuorrel::C3Vector* (*getCameraPosition)();
  const NQuorrel::C3Vector* (*getCameraForward)();
  HCAMERA (*getActiveCamera)();
  bool (*isInPlayerZone)(int32_t x, int32_t y);
};
// Installs the table (copied); null restores the empty one.
void WorldFrameSetHooks(const WORLDFRAMEHOOKS* hooks);
NQuorrel::C3Vector WorldFrameCameraPosition();
NQuorrel::C3Vector WorldFrameCameraForward();
HCAMERA WorldFrameActiveCamera();
bool WorldFrameIsInPlayerZone(int32_t x, int32_t y);
