// What the world asks of the 3-D world view above it: where its camera is, which way
// it looks and the engine camera it draws with.
#pragma once

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

// Every entry may be null: the world then sees a camera at the origin looking along
// +x, and no active camera.
struct WORLDFRAMEHOOKS {
  const NQuorrel::C3Vector* (*getCameraPosition)();
  const NQuorrel::C3Vector* (*getCameraForward)();
  HCAMERA (*getActiveCamera)();
};
// Installs the table (copied); null restores the empty one.
void WorldFrameSetHooks(const WORLDFRAMEHOOKS* hooks);
NQuorrel::C3Vector WorldFrameCameraPosition();
NQuorrel::C3Vector WorldFrameCameraForward();
HCAMERA WorldFrameActiveCamera();
