/*
 * Keeps the one installed copy of the hooks table, all null until set.
 */
#include "Camera/CameraWorldFrameHooks.h"

static CAMERAWORLDFRAMEHOOKS s_hooks;

void CameraSetWorldFrameHooks(const CAMERAWORLDFRAMEHOOKS* hooks) {
  s_hooks = hooks ? *hooks : CAMERAWORLDFRAMEHOOKS{};
}

const CAMERAWORLDFRAMEHOOKS& CameraWorldFrame() { return s_hooks; }
