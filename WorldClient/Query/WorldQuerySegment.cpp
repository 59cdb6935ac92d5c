// Segment queries: the walk over the terrain cells a segment crosses (terrain
// triangles, and the doodads and entities of each chunk entered), the map-object
// placements, and the hit-plane form used for collision responses.
#include <cmath>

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
#include "Model/Render/ModelPick.h"
#include "Quorrel/QuorrelIntersect.h"
#include "SErr.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldSceneView.h"
#include "WorldState.h"

using NQuorrel::C3Ray;
using NQuorrel::C3Vector;
using NQuorrel::C4Plane;

namespace {

// Placements hidden through the world's object interface.
constexpr uint16_t kHidden = 0x0800;
// Any bit: test map-object placements / walk the terrain / test doodads and entities.
constexpr uint32_t kMapObjBits = 0xFF;
// Contains all of kDoodadBits, because doodads and entities are reached only through the chunks
// the cell walk enters. A query for doodads alone therefore still walks the cells.
constexpr uint32_t kTerrainWalkBits = 0xF0F;
constexpr uint32_t kDoodadBits = 0xF;

// The four triangles of a cell from its top-left vertex index v, wound so that
// (b - a) x (c - a) faces up (rows run along -x, columns along -y).
const uint8_t kCellTriangles[4][3] = {{9, 0, 17}, {9, 1, 0}, {9, 17, 18}, {9, 18, 1}};

// One bit covers a block of two by two cells, four blocks to a row of the chunk. Cell (13, 6) is
// (5, 6) inside its chunk, so the bit is 3 * 4 + 2 = 14.
bool CellIsHole(const CMapChunk* chunk, uint32_t cx, uint32_t cy) {
  return (chunk->Holes() >> (((cy & 7) >> 1) * 4 + ((cx & 7) >> 1))) & 1;
}

// Clearing the low three bits leaves the chunk's first cell. Cells 7 and 8 give 0 and 8, so
// stepping between them enters a new chunk, while 8 to 15 all give 8.
bool ChunkChanged(uint32_t x, uint32_t y, uint32_t px, uint32_t py) {
  return (x & 0x1FF8) != (px & 0x1FF8) || (y & 0x1FF8) != (py & 0x1FF8);
}

// A model hit along p0..p1 below *t: collision geometry (a fraction) or render
// geometry on the camera-relative segment (a distance, divided by length).
bool TestModel(HMODEL model, const NQuorrel::C44Matrix& world, float scale, const C3Vector& p0, const C3Vector& p1,
               float invLength, uint32_t flags, float* t) {
  if (flags & CWorldState::WQF_doodadCollision) {
    float f = 1.0f;
    if (!ModelIntersectCollision(model, world, p0, p1, &f)) return false;
    // The result is true even when f is not below *t, so callers compare the fraction themselves.
    if (f < *t) *t = f;
    return true;
  }
  // Both ends are shifted by the same camera position, so the length is unchanged and invLength
  // still fits. A hit 10 units along a segment of 50 gives 0.2. invLength must belong to p0..p1.
  const C3Vector& camera = g_worldSceneView.cameraPos;
  float s = 0.0f;
  if (!ModelIntersectSegment(model, scale, p0 - camera, p1 - camera, false, &s)) return false;
  float d = s * invLength;
  // Written as a negated test so that a distance that is not a number is refused too.
  if (!(d <= 1.0f && d < *t)) return false;
  *t = d;
  return true;
}

// The chunk's doodads (each once per stamped query) and queryable entities.
bool TestChunkObjects(CMapChunk* chunk, const C3Vector& p0, const C3Vector& p1, float invLength, uint32_t flags,
                      float* t) {
  bool hit = false;
  for (CMapBaseObjLink* link = chunk->m_doodadDefLinkList.Head(); link; link = chunk->m_doodadDefLinkList.Next(link)) {
    CMapDoodadDef* def = static_cast<CMapDoodadDef*>(link->m_owner);
    BRASK_VALIDATE(def, "doodadDef");
    if ((def->m_flags & kHidden) || !(def->m_flags & MAPOBJ_FLAG_COMPLETE)) continue;
    if (def->m_queryStamp == CMapQueries::s_queryStamp || !def->m_model) continue;
    // Stamped before the bounds test, so a doodad linked to several chunks is not tested again
    // after a miss either. The stamp is advanced in CMapQueries::IntersectSegment, not here or in
    // the walk.
    def->m_queryStamp = CMapQueries::s_queryStamp;
    if (!def->SegmentHitsBounds(p0, p1)) continue;
    if (TestModel(def->m_model, def->m_mat, def->m_scale, p0, p1, invLength, flags, t)) hit = true;
  }
  // Entities need the registered callback to supply their model and bounds. Without one, the
  // doodad result stands alone.
  ENTITYQUERYCALLBACK query = WorldQueryEntityQuery();
  if (!query) return hit;
  // Entities carry no stamp in this loop. One linked to several chunks is tested in each, which
  // costs time but cannot change the nearest fraction.
  for (CMapBaseObjLink* link = chunk->m_entityLinkList.Head(); link; link = chunk->m_entityLinkList.Next(link)) {
    CMapEntity* entity = static_cast<CMapEntity*>(link->m_owner);
    if (!entity || !(entity->m_location & ENTITY_LOC_QUERYABLE)) continue;
    CEntityQueryRecord record;
    record.bounds = NQuorrel::CAaBox();
    const uint32_t* v = entity->m_ownerValues;
    if (!query(v[0], v[1], v[2], &record, flags) || !record.model) continue;
    if (!SegmentIntersectsBox(record.bounds, p0, p1)) continue;
    if (TestModel(record.model, record.transform, record.scale, p0, p1, invLength, flags, t)) hit = true;
  }
  return hit;
}

}  // namespace

// Walks the cells in order and keeps the nearest fraction in best. *t is both the limit on entry
// and the result, and it is written only at the end, so each early return leaves *t and *outChunk
// as they were.
bool WorldQueryTerrainSegment(const C3Vector& p0, const C3Vector& p1, float* t, uint32_t flags, CMapChunk** outChunk) {
  // Before the map's state exists (no world yet) there is no ground to hit.
  if (CMapQueries::s_segmentCells.Count() < 2) return false;
  C3Vector delta = p1 - p0;
  float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // A point (or a non-finite segment) has no direction to walk along.
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  // The triangle test measures distance along the unit direction. Multiplying by this turns it
  // back into a fraction of the segment, the unit of *t.
  float invLength = 1.0f / length;
  C3Vector dir = delta * invLength;
  CMapQueries::BuildSegmentCells(p0, p1);
  float best = *t;
  CMapChunk* hitChunk = nullptr;
  CMapChunk* chunk = nullptr;
  uint32_t px = 0, py = 0;
  // The list holds x, y pairs, and the count is of values rather than cells, hence the step of
  // two.
  for (uint32_t i = 0; i + 1 < CMapQueries::s_segmentCellCount; i += 2) {
    uint32_t x = CMapQueries::s_segmentCells[i], y = CMapQueries::s_segmentCells[i + 1];
    if (x >= MAP_CELLS_PER_SIDE || y >= MAP_CELLS_PER_SIDE) return false;
    // The first cell needs its own case: px and py start at 0, so a walk beginning in the chunk at
    // the origin would otherwise see no change and leave chunk null.
    if (i == 0 || ChunkChanged(x, y, px, py)) {
      chunk = MapChunkAtCell(x, y);
      // What was found before an unloaded chunk is dropped too.
      if (!chunk) return false;
      if (flags & kDoodadBits) {
        // Objects are tested against the whole segment, and only then compared with best. One
        // lying behind an earlier hit reports true here but changes nothing.
        float local = 1.0f;
        if (TestChunkObjects(chunk, p0, p1, invLength, flags, &local) && local < best) best = local;
      }
    }
    // Remembered before the hole test below can skip the rest of the loop. Otherwise the next cell
    // would be compared with an outdated one.
    px = x;
    py = y;
    if (!(flags & CWorldState::WQF_terrain) || CellIsHole(chunk, x, y)) continue;
    // Chunk vertices are stored relative to the chunk's position, so the ray's start is moved
    // rather than the vertices.
    C3Ray ray{p0 - chunk->m_chunkPosition, dir};
    // A row of 9 corners is followed by 8 cell centres, 17 vertices in all. Cell (3, 2) starts at
    // 3 + 34 = 37: its corners are 37, 38, 54 and 55, and its centre is 46.
    uint32_t v = (x & 7) + (y & 7) * 17;
    for (const uint8_t* tri : kCellTriangles) {
      float s;
      if (!NQuorrel::IntersectRayTriangle(ray, chunk->m_vertices, v + tri[0], v + tri[1], v + tri[2], &s, nullptr,
                                          0.01f))
        continue;
      float d = s * invLength;
      if (d >= 0.0f && d < best) {
        best = d;
        hitChunk = chunk;
      }
    }
  }
  if (!(best < *t)) return false;
  *t = best;
  if (outChunk) *outChunk = hitChunk;
  return true;
}

// Tests the segment in each placement's own space. The matrices are affine, so a fraction along
// the moved segment is the same fraction in the world, and one *t can be shared by all placements.
bool CMapQueries::IntersectMapObjDefs(const C3Vector& p0, const C3Vector& p1, uint32_t flags, uint32_t groupFilter,
                                      float* t, CMapObjSegmentHit* hit, CMapObj** outMapObj, CMapObjDef** outDef) {
  BRASK_VALIDATE(*t >= 0.0f && *t <= 1.0f, "*t >= 0.0f && *t <= 1.0f");
  bool any = false;
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    if ((def->m_flags & kHidden) || !def->m_mapObj) continue;
    C3Vector l0 = p0 * def->m_invMat, l1 = p1 * def->m_invMat;
    if (!MapObjIntersectSegment(def->m_mapObj, &def->m_mat, def, l0, l1, flags, groupFilter, t, hit, false)) continue;
    // t only falls, so the last placement to report is the nearest.
    if (outMapObj) *outMapObj = def->m_mapObj;
    if (outDef) *outDef = def;
    any = true;
  }
  return any;
}

// Finds the placement and group the segment meets first, on group geometry or on a portal between
// two groups. *t can have fallen even when the result is false, because dropping an exterior hit
// empties out but does not restore *t.
bool WorldQueryMapObjAtSegment(const C3Vector& p0, const C3Vector& p1, float* t, MAPOBJSEGMENTHIT* out) {
  *out = MAPOBJSEGMENTHIT();
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    if ((def->m_flags & kHidden) || !def->SegmentHitsBounds(p0, p1) || !def->m_mapObj) continue;
    CMapObj* mapObj = def->m_mapObj;
    C3Vector l0 = p0 * def->m_invMat, l1 = p1 * def->m_invMat;
    for (CMapObjDefGroup* group = def->m_groupLinkList.Head(); group; group = def->m_groupLinkList.Next(group)) {
      // A negative index names no group and must be skipped before the cast, which would turn it
      // into a huge unsigned one.
      if (group->m_groupIndex < 0) continue;
      uint32_t index = static_cast<uint32_t>(group->m_groupIndex);
      if (!mapObj->SegmentHitsGroupBox(l0, l1, index)) continue;
      // Gives each group an empty batch list. Batches the caller was still reading are lost here.
      QueryBatchReset();
      if (!MapObjGroupIntersectSegment(mapObj->GetGroup(index), l0, l1, t, 0x4)) continue;
      out->def = def;
      out->groups[0] = index;
      out->groups[1] = MAPOBJ_NO_GROUP;
    }
    // The limit starts beyond the segment's end, and a portal wins a near tie with geometry. With
    // *t at 0.5, a portal at 0.50005 is taken and one at 0.502 is not.
    float f = 1.05f;
    uint32_t groups[2];
    if (mapObj->IntersectPortals(l0, l1, &f, groups) && f - *t < 0.0001f) {
      *t = f;
      out->def = def;
      out->groups[0] = groups[0];
      // The far side of the portal is reported only when it is an interior group.
      out->groups[1] = (mapObj->GetGroupFlags(groups[1]) & 0x8u) ? MAPOBJ_NO_GROUP : groups[1];
    }
    // Standing in an exterior group is standing outdoors.
    if (out->def == def && (mapObj->GetGroupFlags(out->groups[0]) & 0x8u)) *out = MAPOBJSEGMENTHIT();
  }
  return out->def != nullptr;
}

// Map objects are tested first, so the terrain walk starts with *t already lowered and has to find
// something nearer. On a miss, *hitPoint is left as it was.
bool CMapQueries::IntersectSegment(const C3Vector& p0, const C3Vector& p1, C3Vector* hitPoint, float* t,
                                   uint32_t flags) {
  BRASK_VALIDATE(hitPoint, "ip");
  BRASK_VALIDATE(t, "dist");
  BRASK_VALIDATE(*t >= 0.0f && *t <= 1.0f, "*dist >= 0.0f && *dist <= 1.0f");
  // Must come before the walk: doodads still carrying the previous query's stamp would be skipped
  // as already tested.
  ++s_queryStamp;
  bool hit = false;
  if ((flags & kMapObjBits) && IntersectMapObjDefs(p0, p1, flags, 0, t, nullptr, nullptr, nullptr)) hit = true;
  if ((flags & kTerrainWalkBits) && IntersectTerrainSegment(p0, p1, t, flags, nullptr)) hit = true;
  // Computed once from the final fraction. From x = 0 to x = 8 with *t = 0.25, the point lies at x
  // = 2.
  if (hit) *hitPoint = p0 + (p1 - p0) * *t;
  return hit;
}

namespace {

// The plane through a, b, c; false for a triangle of no area.
bool PlaneOf(const C3Vector& a, const C3Vector& b, const C3Vector& c, C4Plane* plane) {
  C3Vector n = NQuorrel::Cross(b - a, c - a);
  float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // The length is twice the triangle's area. On this return *plane is not written, so it keeps
  // what the caller had in it.
  if (!(len > 1.1920929e-7f)) return false;
  n = n * (1.0f / len);
  plane->normal = n;
  // Points p on the plane satisfy normal . p + distance = 0. A level triangle at height 5 with
  // normal (0, 0, 1) gets distance -5.
  plane->distance = -(n.x * a.x + n.y * a.y + n.z * a.z);
  return true;
}

// The same loop as IntersectMapObjDefs, but it asks for the triangle that was hit through the
// batch list and builds the plane from it.
bool IntersectMapObjPlanes(const CMapSegment& seg, float* t, C4Plane* plane, uint32_t flags) {
  bool any = false;
  for (CMapBaseObj* obj = CMapState::s_mapObjDefHash.Head(); obj; obj = CMapState::s_mapObjDefHash.Next(obj)) {
    CMapObjDef* def = static_cast<CMapObjDef*>(obj);
    if ((def->m_flags & kHidden) || !def->m_mapObj) continue;
    C3Vector l0 = seg.start * def->m_invMat, l1 = seg.end * def->m_invMat;
    // Batch 0 must belong to this placement. Without the reset, the read below would return an
    // earlier placement's triangle.
    QueryBatchReset();
    if (!MapObjIntersectSegment(def->m_mapObj, &def->m_mat, def, l0, l1, flags, 0, t, nullptr, true)) continue;
    const SQueryBatch& batch = QueryBatchAt(0);
    if (batch.indexCount < 3) continue;
    C3Vector v[3];
    // The plane is wanted in world space, so the corners go through the batch's own transform
    // first.
    for (uint32_t k = 0; k < 3; ++k) v[k] = batch.vertices[batch.indices[k]] * *batch.xform;
    // The hit is kept even when its triangle has no plane to report.
    PlaneOf(v[0], v[1], v[2], plane);
    any = true;
  }
  return any;
}

bool IntersectTerrainPlanes(const CMapSegment& seg, float* t, C4Plane* plane) {
  if (CMapQueries::s_segmentCells.Count() < 2) return false;
  CMapQueries::BuildSegmentCells(seg.start, seg.end);
  C3Vector end = seg.start + (seg.end - seg.start) * *t;
  C3Vector delta = end - seg.start;
  float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // Checked again because a map-object hit close to the start can shorten the segment below the
  // minimum.
  if (!(length >= WORLD_QUERY_MIN_SEGMENT) || !std::isfinite(length)) return false;
  C3Vector dir = delta * (1.0f / length);
  float best = 1.0f;
  bool found = false;
  CMapChunk* chunk = nullptr;
  uint32_t px = 0, py = 0;
  for (uint32_t i = 0; i + 1 < CMapQueries::s_segmentCellCount; i += 2) {
    uint32_t x = CMapQueries::s_segmentCells[i], y = CMapQueries::s_segmentCells[i + 1];
    if (x >= MAP_CELLS_PER_SIDE || y >= MAP_CELLS_PER_SIDE) return false;
    if (i == 0 || ChunkChanged(x, y, px, py)) {
      chunk = MapChunkAtCell(x, y);
      if (!chunk) return false;
    }
    px = x;
    py = y;
    if (CellIsHole(chunk, x, y)) continue;
    C3Ray ray{seg.start - chunk->m_chunkPosition, dir};
    uint32_t v = (x & 7) + (y & 7) * 17;
    for (const uint8_t* tri : kCellTriangles) {
      float s;
      const C3Vector* verts = chunk->m_vertices;
      if (!NQuorrel::IntersectRayTriangle(ray, verts, v + tri[0], v + tri[1], v + tri[2], &s, nullptr, 0.0f)) continue;
      float f = s / length;
      if (!(f >= 0.0f && f < best)) continue;
      C4Plane p;
      // A degenerate triangle has no plane: skip it rather than report a bad one.
      if (!PlaneOf(verts[v + tri[0]], verts[v + tri[1]], verts[v + tri[2]], &p)) continue;
      const C3Vector& o = chunk->m_chunkPosition;
      // PlaneOf worked on chunk-relative corners. Moving the triangle leaves the normal alone, but
      // the distance has to be taken again from a world-space corner.
      p.distance = -(p.normal.x * (verts[v + tri[0]].x + o.x) + p.normal.y * (verts[v + tri[0]].y + o.y) +
                     p.normal.z * (verts[v + tri[0]].z + o.z));
      best = f;
      *plane = p;
      found = true;
    }
    // Relies on the cells being listed from start to end. Chunks after the first hit are not
    // looked up, so unlike in WorldQueryTerrainSegment an unloaded one there does not cancel the
    // hit.
    if (found) break;
  }
  if (!found) return false;
  *t = best * *t;
  return true;
}

}  // namespace

// Neither doodads nor entities are tested in this form, and any terrain walk bit runs the
// triangles, whether or not WQF_terrain is set.
bool CMapQueries::Intersect(const CMapSegment& seg, float* t, C4Plane* plane, uint32_t flags) {
  C3Vector d = seg.end - seg.start;
  if (!(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= WORLD_QUERY_MIN_SEGMENT)) return false;
  bool hit = false;
  // Runs before the terrain, which then replaces the plane only when it finds a nearer hit.
  if ((flags & kMapObjBits) && IntersectMapObjPlanes(seg, t, plane, flags)) hit = true;
  if (flags & kTerrainWalkBits) {
    BRASK_VALIDATE(!(flags & CWorldState::WQF_liquid), "!(queryFlags & CWorldState::WQF_liquid)");
    if (IntersectTerrainPlanes(seg, t, plane)) hit = true;
  }
  return hit;
}

// Checks the two pointers before they are dereferenced; the remaining arguments are checked in
// CMapQueries.
bool CWorldQueries::IntersectSegment(const C3Vector* start, const C3Vector* end, C3Vector* hitPoint, float* t,
                                     uint32_t flags) {
  BRASK_VALIDATE(start, "p0");
  BRASK_VALIDATE(end, "p1");
  return CMapQueries::IntersectSegment(*start, *end, hitPoint, t, flags);
}

bool CWorldQueries::Intersect(const CMapSegment* segment, float* t, C4Plane* plane, uint32_t flags) {
  // The range is checked here because CMapQueries::Intersect does not check it.
  BRASK_VALIDATE(t && *t >= 0.0f && *t <= 1.0f, "*dist >= 0.0f && *dist <= 1.0f");
  return CMapQueries::Intersect(*segment, t, plane, flags);
}
