// The scene's visibility: the camera's map object, each screen rectangle's pass over
// the buckets near to far, the portal walks' group callback and the clearing of what
// was not seen.

#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapQueries.h"
#include "MapState.h"
#include "Model/Render/ModelTransform.h"
#include "SStr.h"
#include "WorldFrustum.h"
#include "WorldHorizon.h"
#include "WorldScene.h"
#include "WorldSceneInternal.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// Rows of areas around the streaming rectangle that the far terrain covers.
constexpr int32_t AREA_LOW_MARGIN = 3;
constexpr float PROBE_DEPTH = 1760.0f;

bool TerrainCulling() { return (CWorldState::s_enables & CWorldState::Enable_TerrainCull) != 0; }

bool BoxHidden(const NQuorrel::CAaBox& box, uint32_t flags) {
  return WorldSceneCullBox(box) || WorldSceneHorizonCullBox(box.min, box.max, flags);
}

// An entity past the draw distance goes straight to the non-visible list, where later rectangles
// no longer meet it. One that merely fails the frustum or horizon test stays filed, since another
// rectangle may still show it; WorldSceneClearSortEntries collects those left over.
void CullEntities(CWSortEntry& entry) {
  CWorldScene& s = g_worldScene;
  CMapEntity* next;
  for (CMapEntity* e = entry.entityList.Head(); e; e = next) {
    next = entry.entityList.Next(e);
    if (e->m_distance > CWorldState::s_unitDrawDist) {
      e->m_entityFlags &= uint16_t(~ENTITY_FLAG_VISIBLE);
      s.nonVisEntityList.LinkNode(e, BTPL_LINK_BEFORE);
    } else if (!WorldSceneCullSphere(e->m_sphereCenter, e->m_sphereRadius) &&
               !WorldSceneHorizonCullSphere(e->m_sphereCenter, e->m_sphereRadius, 0)) {
      e->m_entityFlags |= ENTITY_FLAG_VISIBLE;
      s.visEntityList.LinkNode(e, BTPL_LINK_BEFORE);
    }
  }
}

void CullDoodadDefs(CWSortEntry& entry) {
  CMapDoodadDef* next;
  for (CMapDoodadDef* def = entry.doodadDefList.Head(); def; def = next) {
    next = entry.doodadDefList.Next(def);
    WorldSceneCullDoodadDef(def);
  }
}

// Makes def the walked one: its world transform, the camera in its space, the callback.
void BeginWalk(CMapObjDef* def) {
  GxXformSet(GxXform_World, WorldSceneRelative(def->m_mat));
  g_mapObjScene.localCamera = g_worldScene.camera.position * def->m_invMat;
  CMapObj::SetGroupCallback(WorldSceneAddVisibleGroup, def);
  g_mapObjScene.currentDef = def;
}

// The walk reports groups through the callback BeginWalk installs, so that call has to come first.
// A walked building leaves its bucket and is not walked again by a later rectangle, while a hidden
// one stays filed.
void CullMapObjDefs(CWSortEntry& entry, const NQuorrel::CRect& rect) {
  CMapObjDef* next;
  for (CMapObjDef* def = entry.mapObjDefList.Head(); def; def = next) {
    next = entry.mapObjDefList.Next(def);
    GX_ASSERTT(def->m_mapObj, "mapObj");
    if (BoxHidden(def->m_bounds, WORLD_HORIZON_SMALL_CULL)) continue;
    BeginWalk(def);
    def->m_mapObj->CullPortalsOutside(def->m_mat, rect);
    def->m_sceneLink.Unlink();
  }
}

void CullLiquids(CWSortEntry& entry, uint32_t kind) {
  WSLiquidList& list = entry.liquidList[kind];
  CChunkLiquid* next;
  for (CChunkLiquid* liquid = list.Head(); liquid; liquid = next) {
    next = list.Next(liquid);
    NQuorrel::CAaBox box;
    ChunkLiquidGetBounds(*liquid, &box);
    if (!BoxHidden(box, 0)) g_worldScene.visLiquidList[kind].LinkNode(liquid, BTPL_LINK_BEFORE);
  }
}

void CullChunks(CWSortEntry& entry) {
  CWorldScene& s = g_worldScene;
  bool culling = TerrainCulling();
  CMapChunk* next;
  for (CMapChunk* chunk = entry.chunkList.Head(); chunk; chunk = next) {
    next = entry.chunkList.Next(chunk);
    uint32_t holes = chunk->Holes();
    if (holes == 0xFFFF || BoxHidden(chunk->m_bounds, 0)) continue;
    ++s.stats.chunks;
    // Only whole chunks occlude, and only those of earlier buckets.
    (culling && !holes ? s.updateChunkList : s.visChunkList).LinkNode(chunk, BTPL_LINK_BEFORE);
  }
  if (!culling) return;
  // One bucket's depth short of the far clip: at a clip of 500 reach is 466.67, so a chunk at
  // distance 470 is still listed as visible but adds no edges to the horizon.
  float reach = CWorldState::s_farClip - 33.333332f;
  while (CMapChunk* chunk = s.updateChunkList.Head()) {
    if (chunk->m_distance < reach) WorldSceneHorizonAddChunkEdges(chunk);
    s.visChunkList.LinkNode(chunk, BTPL_LINK_BEFORE);
  }
}

void CullAreaLows(const NQuorrel::CRect& rect) {
  CWorldScene& s = g_worldScene;
  const CiRect& chunks = CWorldState::s_chunkRect;
  auto clamp = [](int32_t v) { return v < 0 ? 0 : v > 63 ? 63 : v; };
  // Sixteen chunks make an area side: chunk rows 500 to 530 give area rows 31 to 33, widened to 28
  // to 36. The clamp keeps the s_wdlAreas index inside the 64 by 64 grid.
  int32_t row0 = clamp((chunks.miny >> 4) - AREA_LOW_MARGIN), row1 = clamp((chunks.maxy >> 4) + AREA_LOW_MARGIN);
  int32_t col0 = clamp((chunks.minx >> 4) - AREA_LOW_MARGIN), col1 = clamp((chunks.maxx >> 4) + AREA_LOW_MARGIN);
  C44Matrix far;
  if (!WorldSceneFarProjection(&far)) return;
  C3Vector corners[8];
  GxuXformFrustumCorners(s.camera.view, far, corners);
  if (!WorldScenePushFrustum()) return;
  WorldSceneSetFrustumRectFromCorners(corners, rect);
  // With terrain culling an area is drawn only in the cells some rectangle shows.
  bool culling = TerrainCulling();
  static WSFarArea s_kept[WORLD_SCENE_FAR_AREAS];
  uint32_t kept = 0;
  for (int32_t row = row0; row <= row1; ++row) {
    for (int32_t col = col0; col <= col1; ++col) {
      CMapAreaLow* area = CMapState::s_wdlAreas[row * 64 + col];
      if (!area) continue;
      bool linked = area->m_sceneLink.IsLinked();
      // A linked area was kept by an earlier rectangle. Without culling it is already listed
      // whole; with culling it is visited again so that this rectangle can show more of its cells.
      if ((linked && !culling) || BoxHidden(area->m_bounds, WORLD_HORIZON_NO_NEAR_PASS)) continue;
      if (!linked) s.visAreaLowList.LinkNode(area, BTPL_LINK_BEFORE);
      // Cells an earlier rectangle showed stay shown; past the most areas, all are.
      bool byCells = culling && kept < WORLD_SCENE_FAR_AREAS;
      // A set bit hides a cell. A newly kept area starts with all cells hidden and
      // WorldSceneCullFarCells clears the bits of those that show; once the slots run out the
      // masks become 0, which leaves the area whole.
      if (!linked || !byCells)
        for (uint16_t& cells : area->m_hiddenCells) cells = byCells ? 0xFFFF : 0;
      if (byCells) s_kept[kept++] = {area, row, col};
    }
  }
  WorldScenePopFrustum();
  // Runs last because it raises the horizon with the cells it shows; no area's box test in this
  // pass sees those edges.
  if (kept) WorldSceneCullFarCells(s_kept, kept);
}

CMapObjDefGroup* FindGroup(CMapObjDef* def, uint32_t groupIndex) {
  for (CMapObjDefGroup* g = def->m_groupLinkList.Head(); g; g = def->m_groupLinkList.Next(g))
    if (static_cast<uint32_t>(g->m_groupIndex) == groupIndex) return g;
  return nullptr;
}

}  // namespace

// Serves both the bucket pass and the portal walk's groups. A hidden doodad keeps its place, so a
// filed one is tested again by the next rectangle; a seen one moves to the visible list.
void WorldSceneCullDoodadDef(CMapDoodadDef* def) {
  CWorldScene& s = g_worldScene;
  if (!def->InScene()) return;
  if (WorldSceneCullSphere(def->m_sphereCenter, def->m_sphereRadius) ||
      WorldSceneHorizonCullSphere(def->m_sphereCenter, def->m_sphereRadius, 5)) {
    // Unseen: animated once a frame when it asks to be, so it is in step when seen.
    if ((def->m_doodadFlags & DOODADDEF_ANIMATE_UNSEEN) && def->m_model &&
        def->m_animFrame != CWorldState::s_frameCounter)
      ModelAnimate(def->m_model);
    // Stamped even when nothing was animated. A doodad hidden from two rectangles in one frame is
    // animated at the first test and skipped at the second, where the stamp equals the frame
    // counter.
    def->m_animFrame = CWorldState::s_frameCounter;
    return;
  }
  s.visDoodadList.LinkNode(def, BTPL_LINK_BEFORE);
  ++s.stats.doodads;
}

// Casts a segment down from the camera and takes the building it meets, unless terrain lies
// nearer. The results are reset first, so an early return leaves no building from the last frame.
void WorldSceneFindCameraMapObj() {
  CWorldScene& s = g_worldScene;
  s.sceneCamMapObjDef = nullptr;
  s.inGroupCount = 0;
  s.camMapObjName[0] = '\0';
  s.camMapObjPos[0] = '\0';
  s.camMapObjDef = nullptr;
  s.camMapObj = nullptr;
  s.camMapObjGroup = nullptr;
  if (!(CWorldState::s_enables & CWorldState::Enable_MapObjects)) return;
  const C3Vector& start = s.camera.position;
  C3Vector end(start.x, start.y, start.z - PROBE_DEPTH);
  float terrainFraction = 1.0f;
  CMapChunk* chunk = nullptr;
  bool terrainHit = CMapQueries::IntersectTerrainSegment(start, end, &terrainFraction, 0x100, &chunk);
  float mapObjFraction = 1.0f;
  MAPOBJSEGMENTHIT hit;
  bool mapObjHit = CMapQueries::FindMapObjAtSegment(start, end, &mapObjFraction, &hit) && hit.def;
  // Terrain at 0.01 (17.6 yards down) beats a floor at 0.02 (35.2 yards), so the camera counts as
  // outdoors; on a tie the building wins.
  if (terrainHit && mapObjHit && terrainFraction < mapObjFraction) mapObjHit = false;
  if (terrainHit && chunk) {
    SStrCopy(s.camMapObjName, CMapState::s_mapName, sizeof(s.camMapObjName));
    SStrPrintf(s.camMapObjPos, sizeof(s.camMapObjPos), "%i, %i", chunk->m_gx / 16, chunk->m_gy / 16);
  }
  if (!mapObjHit) return;
  // Set as soon as the probe finds a building, whereas sceneCamMapObjDef also needs it filed in
  // bucket 0, so that one can be null while camMapObjDef is not.
  s.camMapObjDef = hit.def;
  s.camMapObj = hit.def->m_mapObj;
  GX_ASSERTT(s.camMapObj, "camMapObj");
  s.camMapObjGroup = s.camMapObj->GetGroup(hit.groups[0]);
  GX_ASSERTT(s.camMapObjGroup, "camMapObjGroup");
  SStrCopy(s.camMapObjName, s.camMapObj->m_fileName, sizeof(s.camMapObjName));
  // Only the def filed in the nearest bucket this frame is walked from inside.
  WSMapObjDefList& nearest = s.sortTable[0].mapObjDefList;
  CMapObjDef* def = nearest.Head();
  while (def && def != hit.def) def = nearest.Next(def);
  if (!def) return;
  // Taken out of the bucket so that CullMapObjDefs does not also walk it from outside.
  def->m_sceneLink.Unlink();
  s.sceneCamMapObjDef = def;
  s.inGroups[s.inGroupCount++] = hit.groups[0];
  if (hit.groups[1] != MAPOBJ_NO_GROUP && hit.groups[1] != hit.groups[0]) s.inGroups[s.inGroupCount++] = hit.groups[1];
}

CMapObjDef* WorldSceneCameraMapObjDef() { return g_worldScene.sceneCamMapObjDef; }

void WorldSceneCullCameraMapObj(CMapObjDef* def, const uint32_t* inGroups, uint32_t inGroupCount) {
  GX_ASSERTT(def, "mapObjDef");
  GX_ASSERTT(inGroupCount != 0, "inGroups.Count() != 0");
  GX_ASSERTT(def->m_mapObj, "mapObj");
  BeginWalk(def);
  def->m_mapObj->CullPortalsInside(inGroups, inGroupCount, def->m_mat);
  def->m_sceneLink.Unlink();
}

void WorldSceneCullRect(const NQuorrel::CRect* rect) {
  if (rect->maxy - rect->miny < 0.01f || rect->maxx - rect->minx < 0.01f) return;
  // A full stack (a portal walk left it so) skips the rectangle rather than write past it.
  if (!WorldScenePushFrustum()) return;
  WorldSceneSetFrustumRect(*rect);
  // Near to far matters: the ground of one bucket raises the horizon that hides things in the
  // buckets after it. Chunks come last within a bucket, so its objects are tested before this pass
  // adds its ground.
  for (CWSortEntry& entry : g_worldScene.sortTable) {
    CullEntities(entry);
    CullDoodadDefs(entry);
    CullMapObjDefs(entry, *rect);
    // Slime is filed but never drawn.
    CullLiquids(entry, LQ_OCEAN);
    CullLiquids(entry, LQ_WATER);
    CullLiquids(entry, LQ_MAGMA);
    CullChunks(entry);
  }
  // CullAreaLows pushes its own frustum, built from the far projection, so the near one is removed
  // first.
  WorldScenePopFrustum();
  CullAreaLows(*rect);
}

// Belongs after the last rectangle, when whatever is still filed has not been shown. Entities move
// to the non-visible list with their flag cleared; the other objects are simply unlinked.
void WorldSceneClearSortEntries() {
  CWorldScene& s = g_worldScene;
  for (CWSortEntry& entry : s.sortTable) {
    entry.chunkList.UnlinkAll();
    for (WSLiquidList& list : entry.liquidList) list.UnlinkAll();
    entry.doodadDefList.UnlinkAll();
    entry.mapObjDefList.UnlinkAll();
    while (CMapEntity* e = entry.entityList.Head()) {
      e->m_entityFlags &= uint16_t(~ENTITY_FLAG_VISIBLE);
      s.nonVisEntityList.LinkNode(e, BTPL_LINK_BEFORE);
    }
  }
}

void WorldSceneAddVisibleGroup(uint32_t groupIndex, CMapObjDef* def, uint32_t value) {
  CWorldScene& s = g_worldScene;
  GX_ASSERTT(def, "mapObjDef");
  CMapObjDefGroup* group = FindGroup(def, groupIndex);
  // A group whose file box is a point has no placement: the walk may still reach it.
  if (!group) return;
  // A group reached through two portals is listed once but gets two frusta; m_portalValue keeps
  // the value of the first reach.
  if (!group->m_visLink.IsLinked()) {
    s.visMapObjDefGroupList.LinkNode(group, BTPL_LINK_BEFORE);
    group->m_distance = def->m_distance;
    group->m_portalValue = value;
    GX_ASSERTT(group->m_frustumList.Head() == nullptr, "mapObjDefGroup->frustumList.Head() == __null");
  }
  // Later pushes reuse the stack's frustum, so the group keeps a copy.
  CWFrustum* frustum = WorldSceneAllocFrustum();
  *frustum = *WorldSceneGetFrustum();
  group->m_frustumList.LinkNode(frustum, BTPL_LINK_BEFORE);
  const uint32_t doodadShows = CWorldState::Enable_Doodads | 0x80u | 0x400000u;
  if (CWorldState::s_enables & doodadShows) {
    for (CMapBaseObjLink* link = group->m_doodadDefLinkList.Head(); link;
         link = group->m_doodadDefLinkList.Next(link)) {
      auto* d = static_cast<CMapDoodadDef*>(link->m_owner);
      // A linked doodad is either visible already or still filed in a bucket, where CullDoodadDefs
      // tests it.
      if (!d->InScene() || d->m_sceneLink.IsLinked()) continue;
      d->m_distance = WorldSceneSphereDistance(d->m_sphereCenter, d->m_sphereRadius);
      WorldSceneCullDoodadDef(d);
    }
  }
  for (CMapBaseObjLink* link = group->m_entityLinkList.Head(); link; link = group->m_entityLinkList.Next(link)) {
    auto* e = static_cast<CMapEntity*>(link->m_owner);
    // The flag marks an entity already found visible, so one linked to several groups is added
    // once.
    if (e->m_entityFlags & ENTITY_FLAG_VISIBLE) continue;
    e->m_distance = WorldSceneSphereDistance(e->m_sphereCenter, e->m_sphereRadius);
    // Unlike the bucket pass, no horizon test applies here, so terrain edges do not hide an entity
    // reached through a group.
    if (e->m_distance <= CWorldState::s_unitDrawDist && !WorldSceneCullSphere(e->m_sphereCenter, e->m_sphereRadius)) {
      e->m_entityFlags |= ENTITY_FLAG_VISIBLE;
      s.visEntityList.LinkNode(e, BTPL_LINK_BEFORE);
    }
  }
}
