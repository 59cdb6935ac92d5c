/*
 * Passes the world's questions about the camera, the player's zone and the screen projection on to
 * one static table of function pointers, with a fixed answer where an entry is null. Installing a
 * table replaces the whole of the old one, so an entry left null falls back to its fixed answer
 * and does not keep the earlier hook.
 */
#include "WorldFrameHooks.h"

#include "SErr.h"

namespace {
WORLDFRAMEHOOKS s_hooks = {};
}

void WorldFrameSetHooks(const WORLDFRAMEHOOKS* hooks) { s_hooks = hooks ? *hooks : WORLDFRAMEHOOKS{}; }

NQuorrel::C3Vector WorldFrameCameraPosition() {
  // An installed hook must return a valid pointer, since only the hook itself is tested.
  return s_hooks.getCameraPosition ? *s_hooks.getCameraPosition() : NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
}

NQuorrel::C3Vector WorldFrameCameraForward() {
  return s_hooks.getCameraForward ? *s_hooks.getCameraForward() : NQuorrel::C3Vector(1.0f, 0.0f, 0.0f);
}

HCAMERA WorldFrameActiveCamera() { return s_hooks.getActiveCamera ? s_hooks.getActiveCamera() : nullptr; }

bool WorldFrameIsInPlayerZone(int32_t x, int32_t y) { return !s_hooks.isInPlayerZone || s_hooks.isInPlayerZone(x, y); }

const NQuorrel::C44Matrix* WorldFrameViewProjection() {
  static const NQuorrel::C44Matrix s_identity;
  return s_hooks.getViewProjection ? s_hooks.getViewProjection() : &s_identity;
}

NQuorrel::C2Vector WorldFrameProjectPoint(const NQuorrel::C3Vector& point, const NQuorrel::C44Matrix& matrix,
                                          bool noClamp, bool cameraRelative) {
  BRASK_VALIDATE(s_hooks.projectPoint, "worldFramePtr");
  return s_hooks.projectPoint(point, matrix, noClamp, cameraRelative);
}
