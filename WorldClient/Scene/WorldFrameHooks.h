// What the world asks of the 3-D world view above it: where its camera is, which way
// it looks, the engine camera it draws with, whether a place lies in the player's
// zone (the zone-boundary display), the view-projection of its last update and its
// projection of a point onto the screen (the floating texts).
#pragma once

#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

// Every entry but projectPoint may be null: the world then sees a camera at the
// origin looking along +x, no active camera, every place in the player's zone and
// the identity matrix. A point is projected only while a world frame draws.
struct WORLDFRAMEHOOKS {
  const NQuorrel::C3Vector* (*getCameraPosition)();
  const NQuorrel::C3Vector* (*getCameraForward)();
  HCAMERA (*getActiveCamera)();
  bool (*isInPlayerZone)(int32_t x, int32_t y);
  // Camera-relative world points to clip space, as the world frame's last update left it.
  const NQuorrel::C44Matrix* (*getViewProjection)();
  // A point through a matrix to 0..1 screen coordinates (noClamp), else to clamped
  // diagonal units; cameraRelative: the point less the camera's position.
  NQuorrel::C2Vector (*projectPoint)(const NQuorrel::C3Vector& point, const NQuorrel::C44Matrix& matrix, bool noClamp,
                                     bool cameraRelative);
};
// Installs the table (copied); null restores the empty one.
void WorldFrameSetHooks(const WORLDFRAMEHOOKS* hooks);
NQuorrel::C3Vector WorldFrameCameraPosition();
NQuorrel::C3Vector WorldFrameCameraForward();
HCAMERA WorldFrameActiveCamera();
bool WorldFrameIsInPlayerZone(int32_t x, int32_t y);
const NQuorrel::C44Matrix* WorldFrameViewProjection();
// Fatal without a world frame's projectPoint.
NQuorrel::C2Vector WorldFrameProjectPoint(const NQuorrel::C3Vector& point, const NQuorrel::C44Matrix& matrix,
                                          bool noClamp, bool cameraRelative);
