// The world scene's state, shared by its filing, visibility and render files.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "ChunkLiquid.h"
#include "MapAreaLow.h"
#include "MapChunk.h"
#include "MapLiquid.h"
#include "MapSceneObjs.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CRect.h"
#include "WorldSceneFrame.h"

class CMapObj;
class CMapObjGroup;

struct CMapChunkSceneLink {
  static TSLink<CMapChunk>* Link(CMapChunk* node, int32_t) { return &node->m_sceneLink; }
};
struct CChunkLiquidSceneLink {
  static TSLink<CChunkLiquid>* Link(CChunkLiquid* node, int32_t) { return &node->m_renderLink; }
};
struct CMapAreaLowSceneLink {
  static TSLink<CMapAreaLow>* Link(CMapAreaLow* node, int32_t) { return &node->m_sceneLink; }
};

typedef TSList<CMapChunk, CMapChunkSceneLink> WSChunkList;
typedef TSList<CChunkLiquid, CChunkLiquidSceneLink> WSLiquidList;
typedef TSList<CMapDoodadDef, CMapDoodadDefSceneLink> WSDoodadDefList;
typedef TSList<CMapObjDef, CMapObjDefSceneLink> WSMapObjDefList;
typedef TSList<CMapEntity, CMapEntitySceneLink> WSEntityList;
typedef TSList<CMapObjDefGroup, CMapObjDefGroupVisLink> WSGroupList;
typedef TSList<CMapAreaLow, CMapAreaLowSceneLink> WSAreaLowList;

// One distance bucket.
struct CWSortEntry {
  WSChunkList chunkList;
  WSDoodadDefList doodadDefList;
  WSMapObjDefList mapObjDefList;
  WSLiquidList liquidList[LQ_LAST];
  WSEntityList entityList;
};

struct CWorldScene {
  CWSortEntry sortTable[WORLD_SCENE_BUCKETS];
  WSAreaLowList visAreaLowList;
  WSChunkList visChunkList;
  WSDoodadDefList visDoodadList;
  WSGroupList visMapObjDefGroupList;
  WSEntityList visEntityList;
  WSLiquidList visLiquidList[LQ_LAST];
  WSEntityList nonVisEntityList;
  WSChunkList updateChunkList;

  WORLDSCENECAMERA camera;
  WORLDSCENESTATS stats;

  // The camera's map object as probed, and the def walked from inside this frame.
  CMapObjDef* camMapObjDef = nullptr;
  CMapObj* camMapObj = nullptr;
  CMapObjGroup* camMapObjGroup = nullptr;
  CMapObjDef* sceneCamMapObjDef = nullptr;
  uint32_t inGroups[2] = {};
  uint32_t inGroupCount = 0;
  char camMapObjName[260] = {};
  char camMapObjPos[64] = {};

  // The screen rectangles of this frame's visibility passes.
  NQuorrel::CRect rects[WORLD_SCENE_MAX_RECTS];
  uint32_t rectCount = 0;
  // The override sky this scene installed.
  void* overrideSky = nullptr;
};

extern CWorldScene g_worldScene;

// The bucket of a distance; WORLD_SCENE_BUCKETS when beyond the last.
uint32_t WorldSceneBucket(float distance);
// A sphere's distance in front of the camera plane, less its radius.
float WorldSceneSphereDistance(const NQuorrel::C3Vector& centre, float radius);
// The culling of doodads and entities reached through a group (the group's walk).
void WorldSceneCullDoodadDef(CMapDoodadDef* def);
// The world transform for a placement: its matrix made camera-relative.
NQuorrel::C44Matrix WorldSceneRelative(const NQuorrel::C44Matrix& world);
// The projection the far terrain is culled and drawn with: the camera's field of view
// and aspect, from just inside the far clip out to the horizon. False when the camera's
// projection has none to give.
bool WorldSceneFarProjection(NQuorrel::C44Matrix* far);
// Most low-detail areas one rectangle's pass culls cell by cell; any beyond are drawn whole.
constexpr uint32_t WORLD_SCENE_FAR_AREAS = 128;
// A low-detail area a rectangle's pass keeps, at its row and column of the map's table.
struct WSFarArea {
  CMapAreaLow* area;
  int32_t row, col;
};
// Takes out of each area's hidden cells those the horizon does not hide, visiting the
// cells near to far and raising the horizon by each drawn one (terrain culling on).
void WorldSceneCullFarCells(const WSFarArea* areas, uint32_t count);
// The camera liquid (part of the camera update).
void WorldSceneUpdateCameraLiquid();
