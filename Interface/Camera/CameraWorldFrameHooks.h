// What the camera library reaches of the world frame above it: one table the world
// view fills at start-up. Each helper of the camera library keeps its entries in a
// block of its own. A null entry does nothing (and answers 0). Tests install
// recorders. Main thread only.
#pragma once

#include <cstdint>

class CGCamera;

struct CAMERAWORLDFRAMEHOOKS {
  // The camera: the followed target's alpha (0 hides it, 255 shows it fully).
  void (*setCameraAlpha)(uint8_t alpha);

  // ---- the input control ----
  // The world frame's camera (null while there is none), and a click in the world
  // at a time (button 1 selects, 4 acts).
  CGCamera* (*activeCamera)();
  void (*handleClick)(uint32_t button, uint32_t time);

  // ---- the camera controls ----
  // Free look starts and ends.
  void (*onFreeLookStart)();
  void (*onFreeLookEnd)();
};

// Installs the table (copied); null restores the empty one.
void CameraSetWorldFrameHooks(const CAMERAWORLDFRAMEHOOKS* hooks);
const CAMERAWORLDFRAMEHOOKS& CameraWorldFrame();
