// Facet, volume and batch queries in a region: the terrain triangles of the cells a
// box or hull reaches (whole triangles, rejected only when all three corners lie
// beyond one face), the collision facets of doodads and entities, and the map
// objects' triangles through their batch fillers.
#include <cmath>

#include "ChunkLiquid.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapGeometry.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroupQuery.h"
#include "MapQueries.h"
#include "MapSceneObjs.h"
#include "MapState.h"
#include "Model/Render/ModelCollision.h"
#include "QueryDebugTriangles.h"
#include "WorldLiquid.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

// Tested in m_flags of doodad and map object placements alike. A hidden map object is skipped by
// the three queries here, while a hidden doodad is skipped only when reached through a chunk's
// list.
constexpr uint16_t kHidden = 0x0800;
constexpr float kMapWidth = 2.0f * MAP_HALF_SIZE;

// The cell triangles as offsets from the cell's top-left vertex, and the five
// vertices they use.
const uint8_t kVertexIndex[4][3] = {{17, 9, 0}, {9, 1, 0}, {9, 17, 18}, {9, 18, 1}};
// Must hold each offset kVertexIndex uses: outcodes are worked out for these five only, and one
// left out would keep code 0, so its triangles could never be rejected. Offset 9 is the vertex the
// four triangles share; 0, 1, 17 and 18 are the cell's corners.
const uint8_t kCellVertices[5] = {0, 9, 17, 1, 18};

// Boxes that merely touch count as overlapping. A NaN bound fails its comparison and gives no
// overlap.
bool Overlaps(const CAaBox& a, const CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

// One bit per face the point lies beyond, 0 for a point inside. The epsilon widens the box so that
// triangles lying on a face are kept. A point below min.x and above max.z gets 0x01 | 0x20 = 0x21.
uint32_t BoxOutcode(const CAaBox& box, const C3Vector& p) {
  const float e = WORLD_QUERY_OUTCODE_EPSILON;
  return (p.x < box.min.x - e ? 0x01u : 0) | (p.x > box.max.x + e ? 0x02u : 0) | (p.y < box.min.y - e ? 0x04u : 0) |
         (p.y > box.max.y + e ? 0x08u : 0) | (p.z < box.min.z - e ? 0x10u : 0) | (p.z > box.max.z + e ? 0x20u : 0);
}

// The cell range a box reaches, in global cells; false when any of it lies off the
// map (or the box is not finite).
struct CellRange {
  // Both ends are inclusive. Cell x runs along world y and cell y along world x, each growing as
  // the world coordinate falls.
  int32_t x0, x1, y0, y1;
};
// The box's maximum gives the low cell and its minimum the high one, because the grid runs against
// the world axes.
bool CellRangeOf(const CAaBox& box, CellRange* r) {
  float hx0 = MAP_HALF_SIZE - box.max.y, hx1 = MAP_HALF_SIZE - box.min.y;
  float hy0 = MAP_HALF_SIZE - box.max.x, hy1 = MAP_HALF_SIZE - box.min.x;
  // Written as a negated test so that NaN bounds fail too. It comes before the conversion to
  // cells, so the clamps below never pull a box from off the map onto its edge cells.
  if (!(hx0 >= 0.0f && hy0 >= 0.0f && hx1 < kMapWidth && hy1 < kMapWidth)) return false;
  r->x0 = MapGridIndex(box.max.y, MAP_CELLS_PER_UNIT);
  r->x1 = MapGridIndex(box.min.y, MAP_CELLS_PER_UNIT);
  r->y0 = MapGridIndex(box.max.x, MAP_CELLS_PER_UNIT);
  r->y1 = MapGridIndex(box.min.x, MAP_CELLS_PER_UNIT);
  // Rounding can put an index one past the last cell although the bounds passed: a scaled value of
  // 8192.0 becomes 8191.5 and ties to the even 8192.
  if (r->x0 < 0) r->x0 = 0;
  if (r->y0 < 0) r->y0 = 0;
  if (r->x1 >= MAP_CELLS_PER_SIDE) r->x1 = MAP_CELLS_PER_SIDE - 1;
  if (r->y1 >= MAP_CELLS_PER_SIDE) r->y1 = MAP_CELLS_PER_SIDE - 1;
  // A box whose minimum lies above its maximum can give a reversed range, which is refused here.
  return r->x0 <= r->x1 && r->y0 <= r->y1;
}

// The part of the range inside the chunk, in its own cells.
CellRange LocalRange(const CellRange& r, const CMapChunk* chunk) {
  // Meaningful only for a chunk the range touches; for a chunk outside it the clamp would still
  // yield edge cells. Cells 13 to 18 give 5 to 7 in the chunk whose m_cellX is 8, and 0 to 2 in
  // the one at 16.
  auto clamp = [](int32_t v) { return v < 0 ? 0 : v > 7 ? 7 : v; };
  return {clamp(r.x0 - chunk->m_cellX), clamp(r.x1 - chunk->m_cellX), clamp(r.y0 - chunk->m_cellY),
          clamp(r.y1 - chunk->m_cellY)};
}

// Each triangle of the chunk's non-hole cells in the range: outcode(p) gives the
// six-bit outcode of a chunk-local vertex, accept(v, tri) takes a triangle reaching the
// region, reject(v, tri) is told of one wholly beyond a face of it.
template <class Outcode, class Accept, class Reject>
void EachTriangle(const CMapChunk* chunk, const CellRange& local, Outcode outcode, Accept accept, Reject reject) {
  uint16_t holes = chunk->Holes();
  for (int32_t cy = local.y0; cy <= local.y1; ++cy)
    for (int32_t cx = local.x0; cx <= local.x1; ++cx) {
      // Each hole bit covers two by two cells, four bits to a row. Cell cx 2, cy 5 looks at bit 2
      // * 4 + 1 = 9.
      if ((holes >> ((cy >> 1) * 4 + (cx >> 1))) & 1) continue;
      // A row of cells advances 17 vertices, so cell cx 2, cy 3 starts at 53 and has its shared
      // middle vertex at 62. The last cell starts at 126 and reaches vertex 144.
      uint32_t v = static_cast<uint32_t>(cx + cy * 17);
      // Indexed directly by vertex offset, hence 19 entries for five used ones. Each vertex is
      // classified once though several triangles share it.
      uint32_t codes[19] = {};
      for (uint8_t k : kCellVertices) codes[k] = outcode(chunk->m_vertices[v + k]);
      for (const uint8_t* tri : kVertexIndex) {
        // A common bit means the three corners lie beyond the same face. Codes 0x01, 0x04 and 0x01
        // share none, so that triangle is accepted even if it passes just outside an edge of the
        // region; the test is conservative.
        if (!(codes[tri[0]] & codes[tri[1]] & codes[tri[2]]))
          accept(v, tri);
        else
          reject(v, tri);
      }
    }
}

// For callers with no use for the rejected triangles.
template <class Outcode, class Accept>
void EachTriangle(const CMapChunk* chunk, const CellRange& local, Outcode outcode, Accept accept) {
  EachTriangle(chunk, local, outcode, accept, [](uint32_t, const uint8_t*) {});
}

// The collision debug view's record of a terrain triangle a facet query looked at.
void RecordTriangle(const CMapChunk* chunk, uint32_t v, const uint8_t* tri, NQuorrel::CImVector colour) {
  // Vertices are stored relative to the chunk, so its position is added to get world space. Only
  // the corners are filled in here, no plane.
  const C3Vector& o = chunk->m_chunkPosition;
  CFacet facet;
  for (uint32_t i = 0; i < 3; ++i) facet.vertices[i] = o + chunk->m_vertices[v + tri[i]];
  CMapQueries::AddDebugTriangle(facet, colour, nullptr);
}

// Adds one facet or none, and leaves the owners list alone: the caller must bring owners level
// with facets afterwards.
void AppendTriangle(const CMapChunk* chunk, uint32_t v, const uint8_t* tri, TSGrowableArray<CFacet>* facets) {
  const C3Vector& o = chunk->m_chunkPosition;
  CFacet facet;
  // A triangle of no area (file data) has no plane: left out.
  if (facet.Set(o + chunk->m_vertices[v + tri[0]], o + chunk->m_vertices[v + tri[1]],
                o + chunk->m_vertices[v + tri[2]]))
    *facets->New() = facet;
}

void AppendModelFacets(HMODEL model, const C44Matrix& world, float scale, const CAaBox& box, uint64_t owner,
                       CWorldFacetResult* result) {
  // Marks where this model's facets begin. Owners should already be level with facets on entry,
  // since entries below this index are not written here.
  uint32_t first = result->facets.Count();
  ModelGetCollisionFacets(model, world, scale, box, &result->facets);
  result->owners.SetCount(result->facets.Count());
  for (uint32_t i = first; i < result->facets.Count(); ++i) result->owners[i] = owner;
}

// The first value is the low half: values 5 and 1 give 0x100000005.
uint64_t EntityOwner(const CMapEntity* entity) {
  return uint64_t(entity->m_ownerValues[0]) | (uint64_t(entity->m_ownerValues[1]) << 32);
}

// The collision facets of the doodads and entities on one container's link lists.
// A chunk leaves its hidden doodads out; a building's hidden doodads still give theirs.
void LinkedObjectFacets(CMapBaseObjChildList& doodads, CMapBaseObjChildList& entities, bool skipHidden,
                        const CAaBox& box, uint32_t flags, CWorldFacetResult* result) {
  for (CMapBaseObjLink* link = doodads.Head(); link; link = doodads.Next(link)) {
    CMapDoodadDef* def = static_cast<CMapDoodadDef*>(link->m_owner);
    // The stamp lets a doodad linked from several containers give its facets once per query. It is
    // shared between buildings and chunks, so a doodad found through a building is not repeated by
    // a chunk.
    if (!def || (skipHidden && (def->m_flags & kHidden)) || def->m_queryStamp == CMapQueries::s_queryStamp) continue;
    // A doodad that is not complete or has no model yet is passed over without making the query
    // report failure.
    if (!(def->m_flags & MAPOBJ_FLAG_COMPLETE) || !def->m_model || !Overlaps(def->m_bounds, box)) continue;
    AppendModelFacets(def->m_model, def->m_mat, def->m_scale, box, 0, result);
    // Set only once the facets are taken; a doodad that failed a test above is tested again from
    // the next container.
    def->m_queryStamp = CMapQueries::s_queryStamp;
  }
  // With no callback registered, entities contribute nothing and the doodads gathered above
  // remain.
  ENTITYQUERYCALLBACK query = WorldQueryEntityQuery();
  if (!query) return;
  for (CMapBaseObjLink* link = entities.Head(); link; link = entities.Next(link)) {
    CMapEntity* entity = static_cast<CMapEntity*>(link->m_owner);
    if (!entity || !(entity->m_location & ENTITY_LOC_QUERYABLE)) continue;
    CEntityQueryRecord record;
    const uint32_t* v = entity->m_ownerValues;
    // The callback decides whether the entity takes part and supplies the model, transform and
    // world bounds used from here on. The record is only read after it returns true.
    if (!query(v[0], v[1], v[2], &record, flags) || !record.model || !Overlaps(record.bounds, box)) continue;
    AppendModelFacets(record.model, record.transform, record.scale, box, EntityOwner(entity), result);
  }
}

void ChunkObjectFacets(CMapChunk* chunk, const CAaBox& box, uint32_t flags, CWorldFacetResult* result) {
  LinkedObjectFacets(chunk->m_doodadDefLinkList, chunk->m_entityLinkList, true, box, flags, result);
}

// The box in a placement's space: its middle through the whole matrix, its extent
// through the rotation alone.
CAaBox LocalBox(const CAaBox& box, const C44Matrix& worldToLocal) {
  C3Vector c = (box.min + box.max) * 0.5f;
  // Taken about the middle, the box is symmetric around zero: 10 to 14 becomes -2 to 2 about 12.
  // The three by three rotation then needs no translation, which enters once through the
  // transformed middle.
  CAaBox rel(box.min - c, box.max - c);
  const float rot[3][3] = {{worldToLocal.a0, worldToLocal.a1, worldToLocal.a2},
                           {worldToLocal.b0, worldToLocal.b1, worldToLocal.b2},
                           {worldToLocal.c0, worldToLocal.c1, worldToLocal.c2}};
  CAaBox out;
  RotateBoundingBox(rot, rel, &out);
  C3Vector lc = c * worldToLocal;
  return CAaBox(out.min + lc, out.max + lc);
}

void GroupObjectFacets(CMapObjDefGroup* group, const CAaBox& box, uint32_t flags, CWorldFacetResult* result) {
  LinkedObjectFacets(group->m_doodadDefLinkList, group->m_entityLinkList, false, box, flags, result);
}

// The map objects' facets inside the box; false when a map object or group reached
// is not loaded yet.
bool MapObjFacets(const CAaBox& box, CWorldFacetResult* result, uint32_t flags, int32_t* status) {
  // Walks the whole placement table, so cheap world-space rejections come first. Returning false
  // stops the walk and leaves the facets gathered so far in the result.
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    if ((def->m_flags & kHidden) || !Overlaps(def->m_bounds, box) || !def->m_mapObj) continue;
    CMapObj* mapObj = def->m_mapObj;
    // Checked after the overlap test, so an unloaded map object elsewhere in the world does not
    // fail the query.
    if (!mapObj->m_loaded) return false;
    CAaBox local = LocalBox(box, def->m_invMat);
    // The second test is in the map object's own space, where its bounds can fit more closely than
    // the placement's world bounds.
    if (!mapObj->BoxOverlaps(local)) continue;
    // A placement without linked groups is reported as not ready, not as empty.
    if (!def->m_groupLinkList.Head()) return false;
    // The batch list is global. It has to be emptied before each placement and turned into facets
    // before the next, or earlier triangles would be added again under another owner.
    QueryBatchReset();
    if (MapObjQueryBatches(mapObj, &def->m_mat, def, local, flags, nullptr))
      CWorldQueries::BuildBatchFacets(result, def->m_ownerValues[0], def->m_ownerValues[1]);
    // Accumulated over the placements, and recorded even when no batch came back.
    if (status) *status |= static_cast<int32_t>(g_queryBatchList.queryOverflow);
    if (flags & CWorldState::WQF_liquid) {
      mapObj->QueryLiquidFacets(&result->facets, local, &def->m_mat);
      // Liquid facets are appended without owners; this keeps the two lists the same length before
      // doodads are added.
      result->owners.SetCount(result->facets.Count());
    }
    for (CMapObjDefGroup* group = def->m_groupLinkList.Head(); group; group = def->m_groupLinkList.Next(group)) {
      // Tested while still signed: a negative index would turn into a huge unsigned one.
      if (group->m_groupIndex < 0) continue;
      uint32_t index = static_cast<uint32_t>(group->m_groupIndex);
      if (!mapObj->BoxOverlapsGroup(local, index, false)) continue;
      // A reached group that is not loaded fails the query even when doodads were not asked for,
      // as its triangles may be missing from the batches.
      if (!mapObj->IsGroupLoaded(index)) return false;
      if (flags & CWorldState::WQF_doodadCollision) GroupObjectFacets(group, box, flags, result);
    }
  }
  return true;
}

}  // namespace

// Gathers map objects first, then terrain chunk by chunk. False means the answer is incomplete,
// not empty: the result may still hold facets.
bool CMapQueries::QueryFacets(const CAaBox& box, CWorldFacetResult* result, uint32_t flags, int32_t* status) {
  ++s_facetQueryCount;
  // Raised before any list is walked, so that doodads stamped by earlier queries count as
  // unvisited.
  ++s_queryStamp;
  result->facets.SetCount(0);
  if ((flags & 0x100F0u) && !MapObjFacets(box, result, flags, status)) return false;
  // Such a map is answered by its map objects alone, so the terrain grid is not consulted.
  if (CMapState::s_bGlobalMapObj) return true;
  // Units and players come from the server: a box off the map finds nothing.
  CellRange range;
  if (!CellRangeOf(box, &range)) return false;
  bool complete = true;
  // Eight cells make a chunk: cells 13 to 18 visit chunks 1 and 2.
  for (int32_t gy = range.y0 >> 3; gy <= range.y1 >> 3; ++gy)
    for (int32_t gx = range.x0 >> 3; gx <= range.x1 >> 3; ++gx) {
      CMapChunk* chunk = MapChunkAtCell(static_cast<uint32_t>(gx * 8), static_cast<uint32_t>(gy * 8));
      if (!chunk) {
        // A missing chunk makes the answer incomplete, but the remaining chunks are still
        // searched.
        complete = false;
        continue;
      }
      // Moving the box once into the chunk's space saves moving each vertex into world space for
      // the outcodes.
      CAaBox local(box.min - chunk->m_chunkPosition, box.max - chunk->m_chunkPosition);
      const bool display = (CWorldState::s_enables & CWorldState::Enable_QueryDisplay) != 0;
      EachTriangle(
          chunk, LocalRange(range, chunk), [&](const C3Vector& p) { return BoxOutcode(local, p); },
          [&](uint32_t v, const uint8_t* tri) {
            // Compared afterwards because a triangle of no area adds nothing, and then there is no
            // new facet to show.
            const uint32_t count = result->facets.Count();
            AppendTriangle(chunk, v, tri, &result->facets);
            if (display && result->facets.Count() != count)
              CMapQueries::AddDebugTriangle(result->facets[count], DEBUG_COLOR_KEPT, nullptr);
          },
          [&](uint32_t v, const uint8_t* tri) {
            if (display) RecordTriangle(chunk, v, tri, DEBUG_COLOR_REJECTED);
          });
      if (flags & CWorldState::WQF_liquid) {
        // The chunk's liquids through the batch list, one layer at a time.
        const CellRange cells = LocalRange(range, chunk);
        for (CChunkLiquid* liquid : chunk->m_liquids) {
          if (!liquid) continue;
          // Emptied per layer, since BuildBatchFacets reads the whole list and would otherwise
          // repeat the previous layer.
          QueryBatchReset();
          if (ChunkLiquidCollectQueryBatch(liquid, local.min, CiRect{cells.y0, cells.x0, cells.y1, cells.x1}))
            CWorldQueries::BuildBatchFacets(result, 0, 0);
        }
      }
      // Terrain facets were added without owners. The lists must be level before the models append
      // theirs.
      result->owners.SetCount(result->facets.Count());
      if (flags & CWorldState::WQF_doodadCollision) ChunkObjectFacets(chunk, box, flags, result);
    }
  return complete;
}

// True means at least one facet was found, unlike the box query, whose result speaks of
// completeness. Missing chunks are simply skipped, and a hull reaching off the map is refused
// before anything is searched.
bool CMapQueries::QueryVolumeFacets(const CWorldQueryHull& hull, CWorldFacetResult* result, uint32_t flags,
                                    int32_t* status) {
  ++s_queryStamp;
  result->facets.SetCount(0);
  CellRange range;
  if (!CellRangeOf(hull.box, &range)) return false;
  for (int32_t gy = range.y0 >> 3; gy <= range.y1 >> 3; ++gy)
    for (int32_t gx = range.x0 >> 3; gx <= range.x1 >> 3; ++gx) {
      CMapChunk* chunk = MapChunkAtCell(static_cast<uint32_t>(gx * 8), static_cast<uint32_t>(gy * 8));
      if (!chunk) continue;
      // A fresh copy per chunk, because the translation changes the hull in place and must start
      // from world space each time.
      CWorldQueryHull local = hull;
      WorldQueryVolumeTranslate(&local, C3Vector() - chunk->m_chunkPosition);
      EachTriangle(
          chunk, LocalRange(range, chunk), [&](const C3Vector& p) { return WorldQueryVolumeOutcode(local, p); },
          [&](uint32_t v, const uint8_t* tri) { AppendTriangle(chunk, v, tri, &result->facets); });
      result->owners.SetCount(result->facets.Count());
      if (!(flags & CWorldState::WQF_doodadCollision)) continue;
      for (CMapBaseObjLink* link = chunk->m_doodadDefLinkList.Head(); link;
           link = chunk->m_doodadDefLinkList.Next(link)) {
        CMapDoodadDef* def = static_cast<CMapDoodadDef*>(link->m_owner);
        if (!def || (def->m_flags & kHidden) || def->m_queryStamp == s_queryStamp) continue;
        // Doodads are tested against the hull's enclosing box, as are their facets below, so some
        // may lie outside the hull itself.
        if (!(def->m_flags & MAPOBJ_FLAG_COMPLETE) || !def->m_model || !Overlaps(def->m_bounds, hull.box)) continue;
        AppendModelFacets(def->m_model, def->m_mat, def->m_scale, hull.box, 0, result);
        def->m_queryStamp = s_queryStamp;
      }
    }
  if (flags & 0xF0u) {
    for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
      CMapObjDef* def = static_cast<CMapObjDef*>(obj);
      if ((def->m_flags & kHidden) || !def->m_mapObj || !WorldQueryVolumeTestBox(hull, def->m_bounds)) continue;
      C3Vector corners[8];
      // The corners keep their order, and the hull is rebuilt from them in the placement's space.
      for (uint32_t i = 0; i < 8; ++i) corners[i] = hull.corners[i] * def->m_invMat;
      CWorldQueryHull local;
      WorldQueryVolumeInit(&local, corners);
      QueryBatchReset();
      if (MapObjQueryHullBatches(def->m_mapObj, &def->m_mat, def, local, flags))
        CWorldQueries::BuildBatchFacets(result, 0, 0);
      if (status) *status |= static_cast<int32_t>(g_queryBatchList.queryOverflow);
    }
  }
  return result->facets.Count() != 0;
}

// Adds to the global batch list without emptying it in this method; a caller wanting only this
// box's batches resets the list first. True means something was collected.
bool CMapQueries::QueryBatches(const CAaBox& box, uint8_t* overflow, uint32_t flags) {
  bool any = false;
  if (flags & 0xF0u) {
    for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
      CMapObjDef* def = static_cast<CMapObjDef*>(obj);
      if ((def->m_flags & kHidden) || !def->m_mapObj) continue;
      if (MapObjQueryBatches(def->m_mapObj, &def->m_mat, def, LocalBox(box, def->m_invMat), flags, overflow))
        any = true;
    }
  }
  CellRange range;
  // When no terrain or liquid is wanted, or the box reaches off the map, the map objects' outcome
  // still stands.
  if (!(flags & 0x10F00u) || !CellRangeOf(box, &range)) return any;
  for (int32_t gy = range.y0 >> 3; gy <= range.y1 >> 3; ++gy)
    for (int32_t gx = range.x0 >> 3; gx <= range.x1 >> 3; ++gx) {
      CMapChunk* chunk = MapChunkAtCell(static_cast<uint32_t>(gx * 8), static_cast<uint32_t>(gy * 8));
      if (!chunk) continue;
      CAaBox local(box.min - chunk->m_chunkPosition, box.max - chunk->m_chunkPosition);
      CellRange cells = LocalRange(range, chunk);
      if ((flags & CWorldState::WQF_liquid) &&
          ChunkLiquidCollectBatches(chunk, local.min, CiRect{cells.y0, cells.x0, cells.y1, cells.x1}))
        any = true;
      if (!(flags & CWorldState::WQF_terrain)) continue;
      // Created on the first accepted triangle, so a chunk whose triangles are all rejected takes
      // no place in the list.
      SQueryBatch* batch = nullptr;
      bool full = false;
      EachTriangle(
          chunk, cells, [&](const C3Vector& p) { return BoxOutcode(local, p); },
          [&](uint32_t v, const uint8_t* tri) {
            if (full) return;
            if (!batch) {
              C44Matrix xform;
              xform.d0 = chunk->m_chunkPosition.x;
              xform.d1 = chunk->m_chunkPosition.y;
              xform.d2 = chunk->m_chunkPosition.z;
              batch = QueryBatchAdd(xform, chunk->m_vertices, chunk->m_normals, chunk);
              // Room for the worst case of four triangles per cell: 3 by 2 cells reserve 24.
              uint32_t cellCount = uint32_t(cells.x1 - cells.x0 + 1) * uint32_t(cells.y1 - cells.y0 + 1);
              if (!batch || !QueryBatchReserve(batch, 4 * cellCount, false)) {
                // The chunk's remaining triangles are then ignored; the next chunk starts with a
                // new attempt.
                full = true;
                return;
              }
            }
            // Indices address the chunk's own vertex array, at most 144, so they fit in 16 bits.
            QueryBatchAddTriangle(batch, uint16_t(v + tri[0]), uint16_t(v + tri[1]), uint16_t(v + tri[2]), 0);
            any = true;
          });
    }
  return any;
}

bool CWorldQueries::QueryFacets(const CAaBox* box, CWorldFacetResult* result, uint32_t flags, int32_t* status) {
  if (status) *status = 0;
  // The inner query clears only the facets, so the owners are cleared here.
  result->owners.SetCount(0);
  if (!(flags & CWorldState::WQF_walkable)) return CMapQueries::QueryFacets(*box, result, flags, status);
  // Kept for the program's run: the walkable filter allocates nothing per query.
  static CWorldFacetResult s_scratch;
  // The scratch lists are shared by all calls, so two walkable queries must not overlap.
  s_scratch.facets.SetCount(0);
  s_scratch.owners.SetCount(0);
  result->facets.SetCount(0);
  bool ok = CMapQueries::QueryFacets(*box, &s_scratch, flags, status);
  // Makes owners[i] valid for each facet even if the query ended early.
  s_scratch.owners.SetCount(s_scratch.facets.Count());
  for (uint32_t i = 0; i < s_scratch.facets.Count(); ++i) {
    // Negated so that a NaN normal is dropped as well. Facet and owner are copied together to stay
    // paired.
    if (!(s_scratch.facets[i].plane.normal.z >= WORLD_QUERY_WALKABLE_Z)) continue;
    *result->facets.New() = s_scratch.facets[i];
    *result->owners.New() = s_scratch.owners[i];
  }
  return ok;
}

bool CWorldQueries::QueryHullFacets(const CWorldQueryHull* hull, CWorldFacetResult* result, uint32_t flags,
                                    int32_t* status) {
  if (status) *status = 0;
  result->owners.SetCount(0);
  return CMapQueries::QueryVolumeFacets(*hull, result, flags, status);
}

bool CWorldQueries::QueryBatches(const CAaBox* box, uint8_t* overflow, uint32_t flags) {
  return CMapQueries::QueryBatches(*box, overflow, flags);
}

// Turns the current batch list into world-space facets under one owner. It appends, and leaves the
// batch list as it was.
void CWorldQueries::BuildBatchFacets(CWorldFacetResult* result, uint32_t ownerLow, uint32_t ownerHigh) {
  uint32_t first = result->facets.Count();
  for (uint32_t b = 0; b < g_queryBatchList.nBatches; ++b) {
    const SQueryBatch& batch = g_queryBatchList.batches[b];
    for (uint32_t t = 0; t < batch.triangleCount; ++t) {
      // Three indices per triangle: triangle 2 uses entries 6, 7 and 8.
      const uint16_t* idx = batch.indices + 3 * t;
      C3Vector v[3];
      for (uint32_t k = 0; k < 3; ++k) v[k] = batch.vertices[idx[k]] * *batch.xform;
      CFacet facet;
      // A triangle of no area has no plane to collide with.
      if (facet.Set(v[0], v[1], v[2])) *result->facets.New() = facet;
    }
  }
  // Low 7 and high 2 give 0x200000007.
  uint64_t owner = (uint64_t(ownerHigh) << 32) | ownerLow;
  result->owners.SetCount(result->facets.Count());
  for (uint32_t i = first; i < result->facets.Count(); ++i) result->owners[i] = owner;
}
