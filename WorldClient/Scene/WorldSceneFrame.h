// What the world scene keeps for one frame: the camera as recorded by the camera
// update, the frame's counters, and the sizes of the scene's tables. The scene's own
// state (WorldSceneInternal.h) is built of these; its calls are WorldScene.h.
#pragma once

#include <cstdint>

#include "MapLiquid.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"

constexpr uint32_t WORLD_SCENE_BUCKETS = 27;
constexpr uint32_t WORLD_SCENE_MAX_RECTS = 16;
// The camera liquid type when the camera is in no liquid.
constexpr uint32_t WORLD_SCENE_NO_LIQUID = LQ_NONE;
// Chunks nearer than this keep their detail doodads for the second phase.
constexpr float WORLD_SCENE_DETAIL_DIST = 100.0f;

// The camera as the scene keeps it for this frame (read by the frustum stack, the
// horizon, the chunks and the map code).
struct WORLDSCENECAMERA {
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector target;
  NQuorrel::C3Vector direction;  // unit, position to target
  // Normal (direction.x, direction.y, 0), distance -(x dx + y dy) of the position.
  NQuorrel::C4Plane plane;
  NQuorrel::C44Matrix view;  // the device view preceded by the translation by -position
  NQuorrel::C44Matrix projection;
  float viewport[6] = {};  // minX, maxX, minY, maxY, minZ, maxZ
  NQuorrel::C44Matrix viewProjection;
  NQuorrel::C3Vector corners[8];  // world-space frustum corners, near quad first
  NQuorrel::CAaBox cornerBox;
  // 2 when the target's x is greater (A) or smaller (B) than the camera's, plus 1 for y.
  uint32_t quadrantA = 0;
  uint32_t quadrantB = 0;
  uint32_t liquidType = WORLD_SCENE_NO_LIQUID;
};

// The frame's counters, zeroed at the start of each RenderWorld.
struct WORLDSCENESTATS {
  uint32_t unused = 0;
  uint32_t chunks;    // visible chunks
  uint32_t doodads;   // visible doodad placements
  uint32_t entities;  // entities reported to their owners
};
