// Walks over a map object's portals that need no view: the portal a segment crosses
// first, and the minimap tiles of the groups reachable from one group.
#include <cmath>

#include "MapObj.h"
#include "Quorrel/QuorrelIntersect.h"

namespace {

// A portal with more vertices than this is never crossed (file damage).
constexpr uint32_t kMaxPortalVertices = 12;
// Stands in a portal reference that leads to no group, and serves as the "from" of a walk's first
// group, which was entered through no portal.
constexpr uint16_t kNoGroup = 0xFFFF;

NQuorrel::C3Vector ToVector(const MOVEC3& v) { return NQuorrel::C3Vector(v.x, v.y, v.z); }

bool OverlapXY(const NQuorrel::CAaBox& a, const NQuorrel::CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}

// Each walk takes a fresh number, so nothing has to be cleared between walks: a group counts as
// visited when its m_minimapWalk equals the current number. The first number is 1, so the field's
// initial 0 reads as not visited.
uint32_t WalkNumber() {
  static uint32_t s_walk = 0;
  return ++s_walk;
}

}  // namespace

// Tries the portals of each loaded group whose box the segment meets and shortens search at every
// hit, so the nearest crossing is left at the end. Distances are in units along the ray: for a
// segment of 20 units and *fraction 0.5, search starts at 10, and a crossing at 5 gives back 0.25.
// Without a hit *fraction and groups stay untouched.
bool CMapObj::IntersectPortals(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                               uint32_t groups[2]) const {
  NQuorrel::C3Vector d = end - start;
  float length = d.Mag();
  // The negated comparison also refuses a NaN length; a length of 0 would divide by zero below.
  if (!m_loaded || !(length > 0.0f)) {
    return false;
  }
  NQuorrel::C3Ray ray = {start, d * (1.0f / length)};
  float search = length * *fraction;
  bool hit = false;
  for (uint32_t g = 0; g < m_groupCount; ++g) {
    const CMapObjGroup* group = GetGroup(g);
    if (!group || !SegmentHitsGroupBox(start, end, g)) {
      continue;
    }
    // The reader checked the group's references, their portals and vertex ranges.
    for (uint32_t r = group->m_portalStart; r < group->m_portalStart + group->m_portalCount; ++r) {
      const MOPORTALREF& ref = m_portalRefList[r];
      const MOPORTAL& portal = m_portalList[ref.portalIndex];
      // The upper bound also keeps the copy below inside polygon.
      if (portal.vertexCount < 3 || portal.vertexCount > kMaxPortalVertices) {
        continue;
      }
      NQuorrel::C4Plane plane(ToVector(portal.plane.normal), portal.plane.distance);
      float t = 0.0f;
      NQuorrel::C3Vector point;
      if (!NQuorrel::IntersectRayPlane(ray, plane, &t, &point, 0.1f) || t < 0.0f || t > search) {
        continue;
      }
      NQuorrel::C3Vector polygon[kMaxPortalVertices];
      for (uint32_t k = 0; k < portal.vertexCount; ++k) {
        polygon[k] = ToVector(m_portalVertexList[portal.firstVertex + k]);
      }
      if (!NQuorrel::PointInPolygon(point, polygon, portal.vertexCount, plane.normal.MajorAxis())) {
        continue;
      }
      search = t;
      hit = true;
      // The start's side of the plane gives the direction. With the start in front and ref.side 1,
      // groups becomes {g, ref.groupIndex}; with ref.side -1 it becomes {ref.groupIndex, g}.
      bool positive = NQuorrel::Dot(plane.normal, start) + plane.distance >= 0.0f;
      bool leavingThis = positive == (ref.side > 0);
      groups[0] = leavingThis ? g : ref.groupIndex;
      groups[1] = leavingThis ? ref.groupIndex : g;
    }
  }
  if (hit) {
    *fraction = search / length;
  }
  return hit;
}

namespace {

// The state one walk hands down its recursion. The quads array is the caller's, and count never
// passes capacity.
struct MinimapWalk {
  const CMapObj* mapObj;
  NQuorrel::CAaBox box;
  uint32_t walk;
  MAPOBJMINIMAPQUAD* quads;
  uint32_t capacity;
  uint32_t count;
};

// The power of two at least twice the extent, within 32..256.
float TextureSize(float extent) {
  float size = 32.0f;
  // An extent of 50 gives 128, the first power not below 100; every extent over 64 gives 256.
  while (size < 2.0f * extent && size < 256.0f) {
    size *= 2.0f;
  }
  return size;
}

// Lays a grid of flat tiles over the group's box at its middle height and keeps those that overlap
// the walk's box. A group 300 by 40 units gives 3 columns and 1 row of tiles 128 by 64.
void AddQuads(MinimapWalk& w, const CMapObjGroup* group, uint32_t index) {
  // Such a group adds no tiles, but Visit still goes on through its portals.
  if (group->m_flags & (MOGP_EXTERIOR | 0x80)) {
    return;
  }
  const MOBOX& b = group->m_bbox;
  float cols = std::ceil((b.max.x - b.min.x) / 128.0f);
  float rows = std::ceil((b.max.y - b.min.y) / 128.0f);
  // A box too large for the tile grid is damage: the group adds nothing.
  if (!(cols >= 0.0f && cols < 256.0f && rows >= 0.0f && rows < 256.0f)) {
    return;
  }
  float quadW = TextureSize(b.max.x - b.min.x) * 0.5f;
  float quadH = TextureSize(b.max.y - b.min.y) * 0.5f;
  float z = (b.min.z + b.max.z) * 0.5f;
  for (int32_t r = 0; r < int32_t(rows); ++r) {
    for (int32_t c = 0; c < int32_t(cols); ++c) {
      NQuorrel::C3Vector lo(b.min.x + float(c) * quadW, b.min.y + float(r) * quadH, z);
      NQuorrel::CAaBox quad(lo, NQuorrel::C3Vector(lo.x + quadW, lo.y + quadH, z));
      if (OverlapXY(quad, w.box) && w.count < w.capacity) {
        w.quads[w.count++] = {int32_t(index), c, r, quad};
      }
    }
  }
}

void Visit(MinimapWalk& w, uint32_t index, uint32_t from) {
  CMapObjGroup* group = w.mapObj->GetGroup(index);
  if (!group || group->m_minimapWalk == w.walk || !OverlapXY(w.mapObj->GetGroupBoundingBox(index), w.box)) {
    return;
  }
  // Marked before the portals are followed, so that a ring of groups ends the recursion and a
  // group adds its tiles once.
  group->m_minimapWalk = w.walk;
  AddQuads(w, group, index);
  for (uint32_t r = group->m_portalStart; r < group->m_portalStart + group->m_portalCount; ++r) {
    const MOPORTALREF& ref = w.mapObj->m_portalRefList[r];
    if (ref.groupIndex == kNoGroup || ref.groupIndex == from) {
      continue;
    }
    const MOPORTAL& portal = w.mapObj->m_portalList[ref.portalIndex];
    bool anyReaches = false;
    for (uint32_t k = 0; k < portal.vertexCount; ++k) {
      anyReaches = anyReaches || w.mapObj->m_portalVertexList[portal.firstVertex + k].x >= w.box.min.x;
    }
    if (anyReaches) {
      Visit(w, ref.groupIndex, index);
    }
  }
}

}  // namespace

bool CMapObj::CollectMinimapQuads(uint32_t groupIndex, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads,
                                  uint32_t capacity, uint32_t* count) const {
  MinimapWalk w = {this, box, WalkNumber(), quads, capacity, 0};
  CMapObjGroup* start = GetGroup(groupIndex);
  *count = 0;
  if (!start) {
    return false;
  }
  Visit(w, groupIndex, kNoGroup);
  *count = w.count;
  // The start group bears this walk's number only if its box overlapped the query box in x and y.
  // The answer can therefore be true with a count of 0, as for an exterior group without
  // neighbours.
  return start->m_minimapWalk == w.walk;
}
