// The world scene: what of the map is seen this frame, and the frame's world render.
//
// Each frame the camera update records the camera and its culling state; the map code
// then files every candidate object into one of 27 distance buckets (33.33 yards each,
// nearest first); RenderWorld finds the map object around the camera, tests the buckets
// from near to far against the frustum narrowed to each screen rectangle through which
// the outdoors is seen and against the horizon, moves what is seen into visible lists
// and draws them: clear, sky, far terrain, chunks, map-object groups, magma, then hands
// doodads and entities to the model scene. Two later phases draw the near chunks'
// detail doodads and the water. Every list is empty again before the next camera update.
//
// Objects sit in the scene's lists through their own scene links (intrusive, no
// allocation per frame). Main thread only; all state is static.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CRect.h"
#include "WorldSceneFrame.h"

class CChunkLiquid;
class CMapChunk;
class CMapDoodadDef;
class CMapEntity;
class CMapObjDef;

// Start and end (from the world's initialisation and shutdown). Initialize sets the
// camera liquid to none; Shutdown frees the frustum pool.
void WorldSceneInitialize();
void WorldSceneShutdown();

// Per frame, before the map update (every visible list must be empty: fatal otherwise).
void WorldSceneUpdateCamera(const NQuorrel::C3Vector* position, const NQuorrel::C3Vector* target);
const WORLDSCENECAMERA& WorldSceneGetCamera();
const NQuorrel::C3Vector& WorldSceneCameraPosition();
// The map-object fog at the camera, as CMapEntity::QueryFog; false unless the scene
// has placed the camera in an interior group (not exterior-lit) without liquid.
bool QueryCameraMapObjFog(struct MOFOGSETTING fogs[2], float* factor);

// Filing (the map code, while it walks the terrain around the camera): bucket =
// distance x 0.03 - 0.5 rounded, 0 when negative; beyond bucket 26 the object is not
// filed this frame. A chunk's distance is the caller's; a placement's or entity's is
// its sphere centre's distance from the camera plane minus its radius, stored in it; a
// liquid takes its chunk's. Null objects and liquid kinds of 4 or more are fatal.
void WorldSceneAddChunk(CMapChunk* chunk, float distance);
void WorldSceneAddDoodadDef(CMapDoodadDef* def);
void WorldSceneAddMapObjDef(CMapObjDef* def);
void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind);
void WorldSceneAddEntity(CMapEntity* entity);

// Forgets everything the scene holds of the map: its lists, the camera's map object
// and the walk's placements, the light target and the query batches. The map's unload
// calls it before the map's memory goes, so that the next world's first frame reads
// none of it.
void WorldSceneForgetMap();

// Visibility, in this order within RenderWorld (exposed for the map-object code and tests).
void WorldSceneFindCameraMapObj();
void WorldSceneCullCameraMapObj(CMapObjDef* def, const uint32_t* inGroups, uint32_t inGroupCount);
void WorldSceneCullRect(const NQuorrel::CRect* rect);
void WorldSceneClearSortEntries();
// The portal walk's callback for every group it reaches.
void WorldSceneAddVisibleGroup(uint32_t groupIndex, CMapObjDef* def, uint32_t value);
// The camera's map object as found by this frame's render (null when outdoors).
CMapObjDef* WorldSceneCameraMapObjDef();

// The frame's render: the first phase, then the near chunks' detail doodads, then the
// ocean, the water and the map water's own pass. Each leaves the render-state and
// transform stacks as it found them.
void RenderWorld();
void WorldSceneRenderDetailDoodads();
void WorldSceneRenderWater();

const WORLDSCENESTATS& WorldSceneGetStats();
// Objects filed in the sort entries or waiting in a visible list (for tests and the
// performance display).
uint32_t WorldSceneChunkCount();
bool WorldSceneListsEmpty();
