// The per-frame streaming pass: areas of the prepare rectangle are read, the
// chunks of the chunk rectangle created at once (their reads waited for), the
// others while the frame's budget lasts, and whatever left the prepare rectangle
// destroyed.
#include "ChunkLiquid.h"
#include "DetailDoodad.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLoad.h"
#include "MapChunk.h"
#include "MapChunkCreate.h"
#include "MapLiquid.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapSceneObjs.h"
#include "MapStream.h"
#include "Os/OsTime.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

uint32_t (*s_clock)() = OsGetMilliseconds;

bool BoxesMeet(const CAaBox& a, const CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

float CornerDistance(const CMapChunk* chunk, uint32_t corner) {
  return NQuorrel::Dot(chunk->m_cornerPoints[corner & 3], g_worldSceneView.planeNormal) + g_worldSceneView.planeOffset;
}

}  // namespace

void MapStreamSetClock(uint32_t (*clock)()) { s_clock = clock ? clock : OsGetMilliseconds; }

void StreamMapAreas() {
  uint32_t start = s_clock();
  const CiRect& prepare = CWorld::s_prepareRect;
  const CiRect& visible = CWorld::s_chunkRect;
  for (int32_t gy = prepare.miny; gy <= prepare.maxy; ++gy) {
    for (int32_t gx = prepare.minx; gx <= prepare.maxx; ++gx) {
      int32_t ax = gx >> 4;
      int32_t ay = gy >> 4;
      int32_t index = ay * MAP_AREAS_PER_SIDE + ax;
      SMAreaInfo& info = CMap::s_areaInfo[index];
      if (!(info.flags & SMAreaInfo::FLAG_EXISTS)) continue;
      CMapArea* area = CMap::s_areaTable[index];
      const bool inView = MapRectContains(visible, gx, gy);
      if (!area) {
        if (!(info.flags & SMAreaInfo::FLAG_PREPARED)) PrepareMapArea(ax, ay);
        if (!inView) continue;
        if (CMap::s_areaReads[index]) AsyncFileReadWait(CMap::s_areaReads[index]);
        area = CMap::s_areaTable[index];
        // A tile that could not be read stays absent.
        if (!area) continue;
      }
      if (area->m_chunkTable[(gy & 15) * MAP_CHUNKS_PER_AREA_SIDE + (gx & 15)]) continue;
      // The budget matters only where a chunk would be made: the clock is read there
      // alone, not once for every cell the pass walks.
      if (!inView && s_clock() - start > MAP_STREAM_BUDGET_MS) continue;
      PrepareMapChunk(area, gx & 15, gy & 15);
    }
  }
}

void MapChunkUpdate(CMapChunk* chunk) {
  chunk->m_distance = CornerDistance(chunk, g_worldSceneView.nearCorner);
  chunk->m_lod = CWorld::s_nearLod;
  if ((CWorld::s_enables & WORLD_ENABLE_TERRAIN_LOD) && chunk->m_distance > CWorld::s_lodDist)
    chunk->m_lod = CWorld::s_farLod;
  chunk->m_idleSeconds += CWorld::s_tickTimeSec;
  if (chunk->m_idleSeconds > 5.0f && (chunk->m_vtxBuf || chunk->m_idxBuf))
    ReleaseChunkBuffers(&chunk->m_vtxBuf, &chunk->m_idxBuf);
  DetailDoodadChunkIdle(chunk);
  for (CChunkLiquid* liquid : chunk->m_liquids) {
    if (!liquid) continue;
    liquid->m_idleSeconds += CWorld::s_tickTimeSec;
    if (liquid->m_vertexBuf && liquid->m_idleSeconds > 5.0f) ChunkLiquidReleaseBuffers(liquid);
  }
  if (BoxesMeet(chunk->m_bounds, g_worldSceneView.viewBox)) {
    chunk->m_idleSeconds = 0.0f;
    WorldSceneAddChunk(chunk, CornerDistance(chunk, g_worldSceneView.farCorner));
    for (CMapBaseObjLink* link = chunk->m_doodadDefLinkList.Head(); link;
         link = chunk->m_doodadDefLinkList.Next(link)) {
      GX_ASSERTT(link->m_owner, "doodadDef");
      auto* def = static_cast<CMapDoodadDef*>(link->m_owner);
      // A map object's own doodads are its groups' to draw; a placement still loading,
      // or with nothing to draw, stays out.
      if ((def->m_flags & MAPOBJ_FLAG_COMPLETE) && def->InScene()) WorldSceneAddDoodadDef(def);
    }
  }
  for (uint32_t kind = 0; kind < MAP_CHUNK_LIQUID_KINDS; ++kind) {
    CChunkLiquid* liquid = chunk->m_liquids[kind];
    if (!liquid) continue;
    CAaBox bounds;
    ChunkLiquidGetBounds(*liquid, &bounds);
    if (BoxesMeet(bounds, g_worldSceneView.viewBox)) {
      liquid->m_idleSeconds = 0.0f;
      WorldSceneAddLiquid(liquid, kind);
    }
  }
}

void UnloadFarMapChunks(CMapArea* area, int32_t update) {
  const CiRect& prepare = CWorld::s_prepareRect;
  CMapBaseObjLink* link = area->m_chunkLinkList.Head();
  while (link) {
    CMapBaseObjLink* next = area->m_chunkLinkList.Next(link);
    CMapChunk* chunk = static_cast<CMapChunk*>(link->m_owner);
    if (!MapRectContains(prepare, chunk->m_gx, chunk->m_gy)) {
      area->m_chunkTable[chunk->m_index] = nullptr;
      CMap::FreeBaseObjLink(link);
      DestroyMapChunk(chunk);
    } else if (update) {
      MapChunkUpdate(chunk);
    }
    link = next;
  }
}

void UnloadFarMapAreas(int32_t update) {
  const CiRect& prepare = CWorld::s_prepareRect;
  CMapBaseObjLink* link = CMap::s_areaLinkList.Head();
  while (link) {
    CMapBaseObjLink* next = CMap::s_areaLinkList.Next(link);
    CMapArea* area = static_cast<CMapArea*>(link->m_owner);
    if (area->m_ax < (prepare.minx >> 4) || area->m_ax > (prepare.maxx >> 4) || area->m_ay < (prepare.miny >> 4) ||
        area->m_ay > (prepare.maxy >> 4)) {
      UnloadMapArea(link);
    } else {
      UnloadFarMapChunks(area, update);
    }
    link = next;
  }
}

void UpdateMapAroundCamera(int32_t update) {
  if (CWorld::s_prepareRectJumped) PurgeAllMapAreas();
  CMap::s_facetQueryCount = 0;
  CMap::s_lightTarget = nullptr;
  // Map objects age first, so that what this pass loads or keeps near the camera starts
  // its timers afresh instead of losing the frame's time at once. A load pass ages them
  // by the world's last frame time too: its purge has left only objects still held, and
  // none of the groups it is about to read exist yet.
  CMapObj::Update(CWorld::s_tickTimeSec);
  StreamMapAreas();
  if (CMap::s_loadProgressCallback) CMap::s_loadProgressCallback(0.5f, CMap::s_loadProgressUserArg);
  // Doodads completed now raise their chunks' bounds before the chunks are tested
  // against the view.
  UpdateDoodadDefs();
  UnloadFarMapAreas(update);
  UpdateMapObjDefs(update);
  UpdateEntities(update);
  if (CMap::s_loadProgressCallback) CMap::s_loadProgressCallback(1.0f, CMap::s_loadProgressUserArg);
  if (!update) return;
  WaterUpdate();
}
