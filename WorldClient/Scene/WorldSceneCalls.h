// What the world scene shares with the building code and the objects: the
// object-visibility report, the one entry of its table, which goes up to the world
// view (installed by the program), and the choice of a drawn object's lights. The scene
// calls the portal walks, the group drawing, the world's queries and the sky directly,
// and a test of the scene links WorldSceneDouble (TestSupport/WorldScene) to stand in
// for them. The portal walk's shared state is MapObjWalk.h's.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CMapBaseObj;

// Null: the visibility report goes nowhere.
struct WORLDMAPOBJHOOKS {
  // The world's object-visibility report: 1 seen this frame, 2 not, with the owner's values.
  void (*objectVisible)(uint32_t state, const uint32_t ownerValues[3]);
};

// Copies the table; null restores the empty one.
void WorldMapObjSetHooks(const WORLDMAPOBJHOOKS* hooks);

// Selects the lights of a map object for drawing it (fatal "baseObj" for null): near
// ones (closer than the frame's fog end) become the light target and choose near.
void MapBaseObjRender(CMapBaseObj* object);
// The environment callback game objects install on their models (user: the object's
// base object, or null): the base object chooses its lights as MapBaseObjRender, near
// or far by the fog end; without one the light target is cleared and the model takes
// the device's default lights.
void WorldModelLightCallback(void* user, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& viewPos,
                             uint32_t lightCount);
// Reports an entity (its owner's values) to the world's object-visibility callback,
// when one is set.
void WorldObjectVisible(const uint32_t ownerValues[3], uint32_t state);
