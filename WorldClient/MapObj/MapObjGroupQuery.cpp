/*
 * Finds the faces of a map object that a box, a hull or a segment may touch and adds them as
 * batches to the shared query batch list. The object's methods turn query flags into a face mask
 * and pass over groups that are not loaded or whose box is missed. A group's method sets up a
 * query, walks the BSP tree with a leaf callback and ends in FinishQuery. The callbacks gather
 * faces in file-wide lists and mark each one in its own flags, so a face held by several leaves is
 * looked at once. Those lists and marks allow one query at a time.
 */
#include "MapObjGroupQuery.h"

#include <cmath>

#include "MapObj.h"
#include "Quorrel/QuorrelIntersect.h"
#include "SErr.h"
#include "WorldQueryHull.h"
#include "WorldQueryResults.h"
#include "WorldState.h"

using NQuorrel::C3Ray;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

// The current query: the faces looked at (each marked) and the faces accepted.
uint16_t s_testedFaces[MAPOBJ_QUERY_MAX_FACES];
uint32_t s_testedCount = 0;
uint16_t s_hitFaces[MAPOBJ_QUERY_MAX_FACES];
uint32_t s_hitCount = 0;
// Gathered while a query runs, then passed to the batch list and cleared by FinishQuery.
uint32_t s_queryOverflow = 0;

// The ray-facet tolerance of the segment query.
constexpr float SEGMENT_TOLERANCE = 0.01f;

C3Vector Vec(const MOVEC3& v) { return C3Vector(v.x, v.y, v.z); }

// What a leaf callback receives through the tree walk's void pointer. A query sets the fields its
// own callback reads; NewQuery leaves the others zero.
struct GroupQuery {
  CMapObjGroup* group;
  uint32_t mask;
  CAaBox box;  // the box query's box; the segment's own box
  const CWorldQueryHull* hull;
  C3Ray ray;  // the segment query
  float length;
  // The farthest distance still accepted, in units along the ray; it shrinks to each hit.
  float maxDistance;
  float fraction;  // the caller's
  float* t;
};

// NewQuery puts MAPOBJ_FACE_TESTED in the mask, so a face already listed by this query fails here
// too.
bool Passes(const CMapObjGroup* g, uint16_t face, uint32_t mask) { return (g->m_polyList[face].flags & mask) == 0; }

// Lists and marks the face; false when the list is full (the overflow bit is set).
bool ListFace(CMapObjGroup* g, uint16_t face) {
  // A face that finds no room must stay unmarked: FinishQuery clears the marks of listed faces
  // only, and a mark left over would hide the face from later queries.
  if (s_testedCount == MAPOBJ_QUERY_MAX_FACES) {
    s_queryOverflow |= QUERY_OVERFLOW;
    return false;
  }
  s_testedFaces[s_testedCount++] = face;
  g->m_polyList[face].flags = uint8_t(g->m_polyList[face].flags | MAPOBJ_FACE_TESTED);
  return true;
}

void AddHit(uint16_t face) {
  // Holds because a face is listed, at most once per query, before it is accepted, and both arrays
  // have the same size.
  BRASK_ASSERT(s_hitCount < MAPOBJ_QUERY_MAX_FACES);
  s_hitFaces[s_hitCount++] = face;
}

void Corners(const CMapObjGroup* g, uint16_t face, C3Vector out[3]) {
  for (uint32_t k = 0; k < 3; ++k) {
    // Three consecutive indices make a face: face 5 uses entries 15, 16 and 17.
    out[k] = Vec(g->m_vertexList[g->m_indexList[face * 3u + k].value]);
  }
}

// Outcodes against a box: 0x20/0x10 at or beyond min/max x, 0x8/0x4 y, 0x2/0x1 z.
uint32_t Outcode(const C3Vector& v, const CAaBox& box) {
  // For a box from 0 to 10 on each axis, the point (12, 5, 0) gives 0x10 | 0x2 = 0x12.
  return (v.x <= box.min.x ? 0x20u : 0u) | (v.x >= box.max.x ? 0x10u : 0u) | (v.y <= box.min.y ? 0x8u : 0u) |
         (v.y >= box.max.y ? 0x4u : 0u) | (v.z <= box.min.z ? 0x2u : 0u) | (v.z >= box.max.z ? 0x1u : 0u);
}

// The cached leaf's faces that pass the mask, listed; hit when their outcodes against
// the box share no bit; each hit handed to accept. False when the list filled up.
template <class Accept>
bool CachedFaces(GroupQuery* q, const BSPNODECACHEENTRY& entry, Accept accept) {
  // One code per cached vertex, worked out once for all the faces that share it; the six bits fit
  // a byte.
  uint8_t codes[BSPNODECACHE_MAX_VERTICES];
  for (uint32_t v = 0; v < entry.vertexCount; ++v) {
    codes[v] = uint8_t(Outcode(entry.vertices[v], q->box));
  }
  for (uint32_t f = 0; f < entry.faceCount; ++f) {
    uint16_t face = entry.faceIndices[f];
    // ListFace marks the group's own flags, so these are tested as well as the entry's.
    if ((entry.faceFlags[f] & q->mask) || !Passes(q->group, face, q->mask)) {
      continue;
    }
    if (!ListFace(q->group, face)) {
      return false;
    }
    const uint16_t* fv = entry.faceVertices[f];
    // Corner codes 0x10, 0x12 and 0x10 share 0x10: the whole triangle lies at or beyond the
    // maximum x and is no hit. It stays listed all the same, so another leaf does not test it
    // again.
    if ((codes[fv[0]] & codes[fv[1]] & codes[fv[2]]) == 0) {
      C3Vector corners[3] = {entry.vertices[fv[0]], entry.vertices[fv[1]], entry.vertices[fv[2]]};
      accept(face, corners);
    }
  }
  return true;
}

// Null sends the callback to LeafFaces, which reads the group's own arrays.
const BSPNODECACHEENTRY* CachedLeaf(const CMapObjGroup* g, const CAaBspLeaf& leaf) {
  return BspNodeCacheExists() ? BspNodeCacheLookup(leaf, g->m_polyList, g->m_vertexList, g->m_indexList) : nullptr;
}

// The leaf's faces that pass the mask and are listed for the first time, each with
// its corners handed to visit.
template <class Visit>
void LeafFaces(GroupQuery* q, const CAaBspLeaf& leaf, Visit visit) {
  for (uint32_t i = 0; i < leaf.faceCount; ++i) {
    uint16_t face = leaf.faces[i].value;
    // The mask comes first so that an excluded face is neither listed nor marked. Once the list is
    // full, ListFace refuses every further face and the rest of the leaf is passed over.
    if (!Passes(q->group, face, q->mask) || !ListFace(q->group, face)) continue;
    C3Vector c[3];
    Corners(q->group, face, c);
    visit(face, c);
  }
}

// Strictly below the minimum or above the maximum on one axis, all three corners.
bool BeyondBox(const C3Vector c[3], const CAaBox& box) {
  // This is a coarse test: a triangle that passes diagonally by an edge of the box is not beyond
  // any single face, so it is still reported.
  for (uint32_t a = 0; a < 3; ++a) {
    if ((c[0][a] < box.min[a] && c[1][a] < box.min[a] && c[2][a] < box.min[a]) ||
        (c[0][a] > box.max[a] && c[1][a] > box.max[a] && c[2][a] > box.max[a])) {
      return true;
    }
  }
  return false;
}

// The tree walk's callback for one leaf, with param the GroupQuery given to WalkBox. A cached leaf
// is judged by outcodes, any other by BeyondBox.
void BoxLeaf(const CAaBspLeaf& leaf, void* param) {
  auto* q = static_cast<GroupQuery*>(param);
  if (const BSPNODECACHEENTRY* entry = CachedLeaf(q->group, leaf)) {
    CachedFaces(q, *entry, [](uint16_t face, const C3Vector*) { AddHit(face); });
    return;
  }
  LeafFaces(q, leaf, [q](uint16_t face, const C3Vector* c) {
    if (!BeyondBox(c, q->box)) AddHit(face);
  });
}

void VolumeLeaf(const CAaBspLeaf& leaf, void* param) {
  auto* q = static_cast<GroupQuery*>(param);
  // The leaf cache is not used here, because CachedFaces tests against q->box, which a hull query
  // leaves unset.
  LeafFaces(q, leaf, [q](uint16_t face, const C3Vector* c) {
    if ((WorldQueryVolumeOutcode(*q->hull, c[0]) & WorldQueryVolumeOutcode(*q->hull, c[1]) &
         WorldQueryVolumeOutcode(*q->hull, c[2])) == 0) {
      AddHit(face);
    }
  });
}

// A hit not farther than the nearest so far replaces it.
void TestSegmentFace(GroupQuery* q, uint16_t face, const C3Vector c[3]) {
  CFacet facet;
  if (!facet.Set(c[0], c[1], c[2])) {
    return;  // degenerate: no plane to hit
  }
  float distance = 0.0f;
  // The comparisons are negated so that a NaN distance counts as a miss.
  if (!NQuorrel::IntersectRayFacet(q->ray, facet, &distance, nullptr, SEGMENT_TOLERANCE) || !(distance >= 0.0f) ||
      !(distance <= q->maxDistance)) {
    return;
  }
  q->maxDistance = distance;
  // Dropping the earlier hit keeps a segment query at one face, the nearest.
  s_hitCount = 0;
  AddHit(face);
  // With a length of 20 and a caller's fraction of 0.5, maxDistance starts at 10 and a hit at 4
  // writes 0.2. Taking the smaller value keeps rounding in the division from raising *t above what
  // the caller gave.
  float t = distance / q->length;
  *q->t = t < q->fraction ? t : q->fraction;
}

void SegmentLeaf(const CAaBspLeaf& leaf, void* param) {
  auto* q = static_cast<GroupQuery*>(param);
  if (const BSPNODECACHEENTRY* entry = CachedLeaf(q->group, leaf)) {
    // Cached faces are first sifted by the segment's own box; without an entry each passing face
    // goes straight to the ray test.
    CachedFaces(q, *entry, [q](uint16_t face, const C3Vector* c) { TestSegmentFace(q, face, c); });
    return;
  }
  LeafFaces(q, leaf, [q](uint16_t face, const C3Vector* c) { TestSegmentFace(q, face, c); });
}

// Stores the result, clears every mark and empties both lists.
bool FinishQuery(CMapObjGroup* g, const C44Matrix* xform, CMapBaseObj* owner) {
  // Has to be read before the lists are emptied below.
  bool found = s_hitCount != 0;
  g->StoreQueryResult(xform, owner, s_queryOverflow);
  // Going through the list reaches every marked face without a pass over the whole group.
  for (uint32_t i = 0; i < s_testedCount; ++i) {
    MOPOLY& poly = g->m_polyList[s_testedFaces[i]];
    poly.flags = uint8_t(poly.flags & ~MAPOBJ_FACE_TESTED);
  }
  s_testedCount = 0;
  s_hitCount = 0;
  s_queryOverflow = 0;
  return found;
}

// Does not reset the file-wide lists; it relies on the last query's FinishQuery having left them
// empty.
GroupQuery NewQuery(CMapObjGroup* g, uint32_t mask) {
  GroupQuery q = {};
  q.group = g;
  q.mask = mask | MAPOBJ_FACE_TESTED;
  return q;
}

bool BoxOrdered(const CAaBox& box) {
  // NaN fails every comparison, so a box from damaged positions is not ordered.
  return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
}

// Touching boxes meet.
bool BoxesMeet(const CAaBox& a, const MOBOX& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

// On an axis along which the segment does not move, the box has no thickness.
CAaBox SegmentBox(const C3Vector& start, const C3Vector& end) {
  CAaBox box;
  for (uint32_t a = 0; a < 3; ++a) {
    box.min[a] = start[a] < end[a] ? start[a] : end[a];
    box.max[a] = start[a] < end[a] ? end[a] : start[a];
  }
  return box;
}

// The slab test of the segment against a MOGI box.
bool SegmentMeetsBox(const C3Vector& start, const C3Vector& end, const MOBOX& box) {
  C3Vector d = end - start;
  // lo to hi is the part of the segment, as fractions, inside the slabs seen so far. Going from x
  // 0 to x 10 against a box from 2 to 4 leaves 0.2 to 0.4; the segment misses once lo passes hi.
  float lo = 0.0f, hi = 1.0f;
  const float bmin[3] = {box.min.x, box.min.y, box.min.z};
  const float bmax[3] = {box.max.x, box.max.y, box.max.z};
  for (uint32_t a = 0; a < 3; ++a) {
    // Without movement on the axis the division below has no meaning, so the start alone decides.
    if (d[a] == 0.0f) {
      if (start[a] < bmin[a] || start[a] > bmax[a]) return false;
      continue;
    }
    float t0 = (bmin[a] - start[a]) / d[a];
    float t1 = (bmax[a] - start[a]) / d[a];
    // A segment running towards the minimum meets the maximum face first.
    if (t0 > t1) {
      float swap = t0;
      t0 = t1;
      t1 = swap;
    }
    lo = t0 > lo ? t0 : lo;
    hi = t1 < hi ? t1 : hi;
    if (!(lo <= hi)) return false;
  }
  return true;
}

// The loaded group of index, or null.
CMapObjGroup* LoadedGroup(const CMapObj* o, uint32_t index) {
  CMapObjGroup* g = index < o->m_groupCount ? o->m_groupPtrList[index] : nullptr;
  return g && g->m_loaded ? g : nullptr;
}

}  // namespace

// Each flag excludes the faces that carry the matching bit, so more flags mean fewer faces, and
// flags of 0 exclude none but those already tested. In this file only the picking
// CMapObj::IntersectSegment asks for the walkable test.
uint32_t MapObjQueryMask(uint32_t flags, bool withWalkable) {
  uint32_t mask = MAPOBJ_FACE_TESTED;
  if (flags & CWorldState::WQF_mapObjCollision) mask |= MAPOBJ_FACE_NO_COLLISION;
  if (flags & CWorldState::WQF_mapObjGeometry) mask |= MAPOBJ_FACE_NO_GEOMETRY;
  if (flags & CWorldState::WQF_mapObjCamera) mask |= MAPOBJ_FACE_NO_CAMERA;
  if (withWalkable && (flags & CWorldState::WQF_walkable)) mask |= MAPOBJ_FACE_NO_WALKABLE;
  return mask;
}

bool MapObjIntersectSegment(CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const C3Vector& p0,
                            const C3Vector& p1, uint32_t flags, uint32_t groupFilter, float* t, CMapObjSegmentHit* hit,
                            bool recordTriangle) {
  return mapObj->IntersectSegment(xform, owner, p0, p1, flags, groupFilter, t, hit, nullptr, recordTriangle);
}

bool MapObjGroupIntersectSegment(CMapObjGroup* group, const C3Vector& p0, const C3Vector& p1, float* t,
                                 uint32_t polyClass) {
  // Without a transform and an owner, a hit is still added to the batch list, in object space.
  return group->IntersectSegment(p0, p1, t, nullptr, nullptr, polyClass);
}

bool MapObjQueryBatches(CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CAaBox& box, uint32_t flags,
                        uint8_t* overflow) {
  bool found = mapObj->QueryFaces(box, xform, owner, flags);
  // The bit is ORed in, so a caller can gather it over several map objects with one variable.
  if (overflow) {
    *overflow = uint8_t(*overflow | (g_queryBatchList.queryOverflow & QUERY_OVERFLOW));
  }
  return found;
}

bool MapObjQueryHullBatches(CMapObj* mapObj, const C44Matrix* xform, CMapBaseObj* owner, const CWorldQueryHull& hull,
                            uint32_t flags) {
  return mapObj->QueryFacesVolume(hull, xform, owner, flags);
}

bool CMapObjGroup::QueryFaces(const CAaBox& box, const C44Matrix* xform, CMapBaseObj* owner, uint32_t mask) {
  // Leaves before anything is listed, so there is nothing for FinishQuery to clear.
  if (!BoxOrdered(box)) {
    return false;
  }
  GroupQuery q = NewQuery(this, mask);
  q.box = box;
  m_bsp.WalkBox(box, BoxLeaf, &q);
  return FinishQuery(this, xform, owner);
}

bool CMapObjGroup::QueryFacesVolume(const CWorldQueryHull& hull, const C44Matrix* xform, CMapBaseObj* owner,
                                    uint32_t mask) {
  GroupQuery q = NewQuery(this, mask);
  q.hull = &hull;
  // The hull's box chooses the leaves; VolumeLeaf then tests their faces against the hull itself.
  m_bsp.WalkBox(hull.box, VolumeLeaf, &q);
  return FinishQuery(this, xform, owner);
}

// Searches in units along a unit ray and converts the nearest hit back to a fraction of the
// segment. A segment whose length is zero or not finite answers false and leaves *t alone.
bool CMapObjGroup::IntersectSegment(const C3Vector& start, const C3Vector& end, float* t, const C44Matrix* xform,
                                    CMapBaseObj* owner, uint32_t mask) {
  BRASK_VALIDATE(t, "hitT");
  C3Vector d = end - start;
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    return false;  // no direction to follow
  }
  GroupQuery q = NewQuery(this, mask);
  q.box = SegmentBox(start, end);
  q.ray = {start, d * (1.0f / length)};
  q.length = length;
  q.fraction = *t;
  q.maxDistance = length * *t;
  q.t = t;
  // The walk covers the whole segment; maxDistance is what rejects hits past the caller's
  // fraction.
  m_bsp.WalkSegment(start, end, SegmentLeaf, &q);
  return FinishQuery(this, xform, owner);
}

void CMapObjGroup::StoreQueryResult(const C44Matrix* xform, CMapBaseObj* owner, uint32_t overflow) {
  // Recorded before the test for hits, so that a query that ran out of room shows it even when it
  // found nothing.
  g_queryBatchList.queryOverflow |= overflow;
  if (s_hitCount == 0) {
    return;
  }
  C44Matrix identity;
  // The casts rely on MOVEC3 and C3Vector both being three packed floats.
  const auto* vertices = reinterpret_cast<const C3Vector*>(m_vertexList);
  const auto* normals = reinterpret_cast<const C3Vector*>(m_normalList);
  SQueryBatch* batch = QueryBatchAdd(xform ? *xform : identity, vertices, normals, owner);
  if (!batch || !QueryBatchReserve(batch, s_hitCount, true)) {
    return;
  }
  for (uint32_t i = 0; i < s_hitCount; ++i) {
    uint16_t face = s_hitFaces[i];
    const MOINDEX* idx = m_indexList + face * 3u;
    QueryBatchAddTriangle(batch, idx[0].value, idx[1].value, idx[2].value, face);
  }
}

// *t passes from group to group, so each group can only report a hit at or before the nearest so
// far. The last group that answers true therefore holds the nearest face, and hitGroup, hitIndex
// and hitFace need no comparison of their own.
bool CMapObj::IntersectSegment(const C44Matrix* xform, CMapBaseObj* owner, const C3Vector& start, const C3Vector& end,
                               uint32_t flags, uint32_t groupMask, float* t, CMapObjSegmentHit* hit, MOPOLY* face,
                               bool recordTriangle) {
  BRASK_VALIDATE(t, "hitT");
  if (!m_loaded || !SegmentMeetsBox(start, end, m_bbox)) {
    return false;
  }
  uint32_t mask = MapObjQueryMask(flags, true);
  CMapObjGroup* hitGroup = nullptr;
  uint32_t hitIndex = 0;
  uint16_t hitFace = 0;
  // The index serves both the group objects and the MOGI records, so the loop ends at the smaller
  // count.
  for (uint32_t i = 0; i < m_groupCount && i < m_groupInfoCount; ++i) {
    CMapObjGroup* g = LoadedGroup(this, i);
    if (!g || (g->m_flags & groupMask) || !SegmentMeetsBox(start, end, m_groupInfoList[i].bbox)) {
      continue;
    }
    // Emptied for each group so that batch 0 below is this group's own; whatever the list held
    // before the call is lost.
    QueryBatchReset();
    if (g->IntersectSegment(start, end, t, xform, owner, mask)) {
      hitGroup = g;
      hitIndex = i;
      // StoreQueryResult gave the face's index as the triangle's attribute, and here it is read
      // back.
      hitFace = QueryBatchAt(0).faceAttrs ? QueryBatchAt(0).faceAttrs[0] : 0;
    }
  }
  if (!hitGroup) {
    return false;
  }
  if (hit) {
    hit->group = hitGroup;
    hit->groupIndex = hitIndex;
    hit->polyIndex = hitFace;
  }
  if (face) {
    *face = hitGroup->m_polyList[hitFace];
  }
  // A later group without a hit may have emptied the list since, so the triangle is added again
  // from the remembered group and face.
  if (recordTriangle) {
    // The nearest hit alone, whichever group found it.
    QueryBatchReset();
    C44Matrix identity;
    SQueryBatch* batch =
        QueryBatchAdd(xform ? *xform : identity, reinterpret_cast<const C3Vector*>(hitGroup->m_vertexList),
                      reinterpret_cast<const C3Vector*>(hitGroup->m_normalList), owner);
    if (batch && QueryBatchReserve(batch, 1, true)) {
      const MOINDEX* idx = hitGroup->m_indexList + hitFace * 3u;
      QueryBatchAddTriangle(batch, idx[0].value, idx[1].value, idx[2].value, hitFace);
    }
  }
  return true;
}

bool CMapObj::QueryFaces(const CAaBox& box, const C44Matrix* xform, CMapBaseObj* owner, uint32_t flags) {
  uint32_t mask = MapObjQueryMask(flags, false);
  bool found = false;
  for (uint32_t i = 0; i < m_groupCount && i < m_groupInfoCount; ++i) {
    CMapObjGroup* g = LoadedGroup(this, i);
    if (g && BoxesMeet(box, m_groupInfoList[i].bbox)) {
      // With |= the query runs for every group the box meets, even after one has found faces, so
      // each can add its batch.
      found |= g->QueryFaces(box, xform, owner, mask);
    }
  }
  return found;
}

// Lowers *t from group to group as picking does, but does not reset the batch list: each group
// with a hit at least as near adds its batch, so the nearest face is in the last one added.
bool CMapObj::IntersectSegmentGroups(const C3Vector& start, const C3Vector& end, float* t, const C44Matrix* xform,
                                     CMapBaseObj* owner, uint32_t flags) {
  uint32_t mask = MapObjQueryMask(flags, false);
  bool found = false;
  for (uint32_t i = 0; i < m_groupCount && i < m_groupInfoCount; ++i) {
    CMapObjGroup* g = LoadedGroup(this, i);
    if (g && SegmentMeetsBox(start, end, m_groupInfoList[i].bbox)) {
      found |= g->IntersectSegment(start, end, t, xform, owner, mask);
    }
  }
  return found;
}

bool CMapObj::QueryFacesVolume(const CWorldQueryHull& hull, const C44Matrix* xform, CMapBaseObj* owner,
                               uint32_t flags) {
  uint32_t mask = MapObjQueryMask(flags, false);
  bool found = false;
  for (uint32_t i = 0; i < m_groupCount && i < m_groupInfoCount; ++i) {
    CMapObjGroup* g = LoadedGroup(this, i);
    // The hull's box alone rules groups out here; the finer test is made face by face in
    // VolumeLeaf.
    if (g && BoxesMeet(hull.box, m_groupInfoList[i].bbox)) {
      found |= g->QueryFacesVolume(hull, xform, owner, mask);
    }
  }
  return found;
}
