// What the world scene asks of the building code, the world's queries and the sky, in
// one place. The program installs one entry, the object-visibility report, which goes
// up to the world view; every other entry stays null there, so the world's own code
// runs (the portal walks and the group drawing in MapObjPortal.cpp and MapObjRender.cpp,
// the segment and liquid queries, the day and night's sky), and only a test of the
// scene, the sky or the entities sets one to stand in for it.
//
// The portal walk's shared state lives here too: the callback and def the scene
// registers before each walk, the camera in the walked def's space, and what the
// inside walk leaves for the render (outdoor rectangles, the outdoors-visible flag,
// the sky name).
#pragma once

#include <cstdint>

#include "MapSceneObjs.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRect.h"

class CMapChunk;
class CMapObjGroup;

#define MAPOBJ_MAX_OUTDOOR_RECTS 16
#define MAPOBJ_NO_GROUP 0xFFFFu

typedef void (*MAPOBJGROUPCALLBACK)(uint32_t groupIndex, CMapObjDef* def, uint32_t value);

// The segment probes: the fraction along start..end of the first hit (below the one
// given in *fraction) and what was hit; false when nothing was.
struct MAPOBJSEGMENTHIT {
  CMapObjDef* def = nullptr;
  uint32_t groups[2] = {MAPOBJ_NO_GROUP, MAPOBJ_NO_GROUP};
};

// Each entry null: the world's own code runs (the visibility report goes nowhere).
struct WORLDMAPOBJHOOKS {
  // Substitutes for the building code's walks and group drawing (null: the real ones).
  // The walks narrow the scene's frustum stack to each portal they pass and call the
  // registered group callback for each group reached.
  void (*cullPortalsInside)(CMapObj* mapObj, const uint32_t* groups, uint32_t groupCount,
                            const NQuorrel::C44Matrix& world);
  void (*cullPortalsOutside)(CMapObj* mapObj, const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect);
  void (*renderGroup)(CMapObj* mapObj, uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
                      const CWFrustumList& frustums);
  uint32_t (*groupLiquid)(CMapObjGroup* group, const NQuorrel::C3Vector& local);
  // Replaces the terrain walk of the world's queries (a test's stand-in).
  bool (*intersectTerrain)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                           uint32_t flags, CMapChunk** chunk);
  bool (*findMapObj)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                     MAPOBJSEGMENTHIT* hit);
  // Replaces the world's liquid query at a point (a test's stand-in).
  uint32_t (*terrainLiquid)(const NQuorrel::C3Vector& point);
  // The world's object-visibility report: 1 seen this frame, 2 not, with the owner's values.
  void (*objectVisible)(uint32_t state, const uint32_t ownerValues[3]);
  // Substitutes for the day/night code's override sky: the one showing (null: none),
  // and installing one by model name (null removes it), which answers the new one.
  void* (*overrideSky)();
  void* (*setOverrideSky)(const char* modelName);
  // Substitutes for the sky and the far low-detail terrain of one area.
  void (*dayNightRender)();
  void (*renderAreaLow)(class CMapAreaLow* area);
};

// Copies the table; null restores the empty one.
void WorldMapObjSetHooks(const WORLDMAPOBJHOOKS* hooks);

// The substitutes' calls: false when the entry is null and the real code is to run.
bool WorldMapObjSubstituteWalkInside(CMapObj* mapObj, const uint32_t* groups, uint32_t groupCount,
                                     const NQuorrel::C44Matrix& world);
bool WorldMapObjSubstituteWalkOutside(CMapObj* mapObj, const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect);
bool WorldMapObjSubstituteRenderGroup(CMapObj* mapObj, uint32_t groupIndex, uint32_t value,
                                      const NQuorrel::C44Matrix& invWorld, const CWFrustumList& frustums);

// The walk state (cleared by MapObjRenderBeginFrame at each map update).
struct WORLDMAPOBJSTATE {
  MAPOBJGROUPCALLBACK groupCallback = nullptr;
  CMapObjDef* callbackDef = nullptr;
  CMapObjDef* currentDef = nullptr;
  NQuorrel::C3Vector localCamera;  // the camera in currentDef's space
  NQuorrel::CRect outdoorRects[MAPOBJ_MAX_OUTDOOR_RECTS];
  uint32_t outdoorRectCount = 0;
  bool outdoorsVisible = false;
  const char* skyName = nullptr;
};
extern WORLDMAPOBJSTATE g_mapObjScene;

void MapObjRenderBeginFrame();
// Adds an outdoor rectangle for the walk; past the sixteenth it is dropped (false).
bool MapObjAddOutdoorRect(const NQuorrel::CRect& rect);
// Selects the lights of a map object for drawing it (fatal "baseObj" for null): near
// ones (closer than the frame's fog end) become the light target and choose near.
void MapBaseObjRender(CMapBaseObj* object);
// The environment callback game objects install on their models (user: the object's
// base object, or null): the base object chooses its lights as MapBaseObjRender, near
// or far by the fog end; without one the light target is cleared and the model takes
// the device's default lights.
void WorldModelLightCallback(void* user, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& viewPos,
                             uint32_t lightCount);
// The substitutes for the sky, its override skies and the far terrain: false when the
// entry is null and the real code is to run.
bool WorldMapObjSubstituteDayNightRender();
bool WorldMapObjSubstituteRenderAreaLow(class CMapAreaLow* area);
bool WorldMapObjSubstituteOverrideSky(void** current);
bool WorldMapObjSubstituteSetOverrideSky(const char* modelName, void** installed);
// One far low-detail area (fatal for null).
void RenderAreaLow(class CMapAreaLow* area);
// Reports an entity to the world's object-visibility callback, when one is set.
void WorldObjectVisible(const CMapEntity* entity, uint32_t state);
