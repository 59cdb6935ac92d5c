/*
 * Finds the groups of a map object that the camera can see by walking its portals depth first, and
 * reports each one to the scene's callback. A walk starts in the groups around the camera or in
 * the exterior groups the frustum touches; CullGroup then clips each portal to the current screen
 * rectangle, narrows the frustum and calls itself for the group behind. The projection, the extent
 * table and the liquid parity are static and shared by the whole walk, so BeginWalk must run
 * first, after the scene has set the world transform. A walk from inside also gathers the windows
 * onto exterior groups and looks at the exterior again through them.
 */
#include "MapObjPortal.h"

#include <cfloat>
#include <cmath>

#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapObjWalk.h"
#include "Quorrel/C33Matrix.h"
#include "Quorrel/QuorrelIntersect.h"
#include "WorldFrustum.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Vector;
using NQuorrel::CRect;

namespace {

// The four unit planes through the origin, 45 degrees off the z axis, a portal's polygon
// is clipped against.
constexpr float kHalfRoot2 = 0.70710677f;
// Points are (x, y, w), so the first plane keeps x + w >= 0, the second w - x >= 0, and the other
// two do the same for y. For example (-3, 0, 2) gives (-3 + 2) * 0.7071 = -0.71 on the first plane
// and is outside. The normals have unit length, so the clipper's epsilon is a true distance.
const NQuorrel::C4Plane kCullPlanes[4] = {
    NQuorrel::C4Plane(C3Vector(kHalfRoot2, 0.0f, kHalfRoot2), 0.0f),
    NQuorrel::C4Plane(C3Vector(-kHalfRoot2, 0.0f, kHalfRoot2), 0.0f),
    NQuorrel::C4Plane(C3Vector(0.0f, kHalfRoot2, kHalfRoot2), 0.0f),
    NQuorrel::C4Plane(C3Vector(0.0f, -kHalfRoot2, kHalfRoot2), 0.0f),
};

// The walk's state. Extents carry the stamp of the walk that computed them, so the
// table is never cleared.
SPortalExt s_portalExt[MAPOBJ_PORTAL_EXT_COUNT];
// Zero is also the stamp of a fresh SPortalExt, but BeginWalk increments before use, so the first
// walk has stamp 1 and takes no untouched record for a computed one.
uint32_t s_cullStamp = 0;
C44Matrix s_portalXform;
bool s_collectExteriorRects = false;
bool s_liquidSeen = false;
uint32_t s_liquidParity = 0;

// Two buffers, because a clipping pass reads one polygon while it writes the next. A convex
// polygon gains at most one point per plane, so 12 vertices and four planes need 16.
C3Vector s_clipBuffers[2][MAPOBJ_PORTAL_CLIP_POINTS];

constexpr float CLIP_EPSILON = 0.01f;
constexpr float PLANE_EPSILON = 0.001f;

// Takes local portal vertices to clip space: the world transform the scene set for the
// placement (camera-relative) times the view and projection.
void BeginWalk() {
  ++s_cullStamp;
  C44Matrix world, viewProjection;
  GxXformGet(GxXform_World, &world);
  GxXformViewProjection(&viewProjection);
  s_portalXform = world * viewProjection;
}

CRect FullScreen() {
  CRect r;
  r.miny = r.minx = -1.0f;
  r.maxy = r.maxx = 1.0f;
  return r;
}

// Maps -1..1 to 0..1, so 0 becomes 0.5. The walk intersects rectangles in device coordinates,
// while the frustum and the outdoor rectangles take the unit form.
CRect ToUnit(const CRect& r) {
  CRect out;
  out.miny = (r.miny + 1.0f) * 0.5f;
  out.minx = (r.minx + 1.0f) * 0.5f;
  out.maxy = (r.maxy + 1.0f) * 0.5f;
  out.maxx = (r.maxx + 1.0f) * 0.5f;
  return out;
}

CRect ToDevice(const CRect& r) {
  CRect out;
  out.miny = r.miny * 2.0f - 1.0f;
  out.minx = r.minx * 2.0f - 1.0f;
  out.maxy = r.maxy * 2.0f - 1.0f;
  out.maxx = r.maxx * 2.0f - 1.0f;
  return out;
}

// True when the group's MOGI box, placed by world, lies outside the current frustum.
bool InfoBoxCulled(const MOGROUPINFO& info, const C44Matrix& world) {
  const NQuorrel::CAaBox box(C3Vector(info.bbox.min.x, info.bbox.min.y, info.bbox.min.z),
                             C3Vector(info.bbox.max.x, info.bbox.max.y, info.bbox.max.z));
  // World is used with row vectors: rows a to c turn the box and row d moves it.
  const NQuorrel::C33Matrix rotation(world.a0, world.a1, world.a2, world.b0, world.b1, world.b2, world.c0, world.c1,
                                     world.c2);
  return WorldSceneCullOrientedBox(box, rotation, C3Vector(world.d0, world.d1, world.d2));
}

// The smaller count is valid for both the info records and the groups. The reader sets
// m_groupCount last, so an object whose root is not read yet gives 0 and is not walked.
uint32_t InfoCount(const CMapObj* mapObj) {
  GX_ASSERTT(mapObj->m_groupInfoList || mapObj->m_groupInfoCount == 0, "info");
  return mapObj->m_groupInfoCount < mapObj->m_groupCount ? mapObj->m_groupInfoCount : mapObj->m_groupCount;
}

void Report(uint32_t groupIndex, bool sameParity) {
  if (g_mapObjScene.groupCallback)
    g_mapObjScene.groupCallback(groupIndex, g_mapObjScene.callbackDef, sameParity ? 1u : 0u);
}

}  // namespace

uint32_t MapObjCullStamp() { return s_cullStamp; }

// Clips against one plane after another, each pass taking the output of the one before. An empty
// input fails in the first pass.
bool ClipPortalPolygon(const C3Vector* points, uint32_t count, const C3Vector** outPoints, uint32_t* outCount) {
  enum { On = 0, In = 1, Out = 2 };
  const NQuorrel::C4Plane* planes = kCullPlanes;
  const C3Vector* from = points;
  uint32_t fromCount = count;
  for (uint32_t p = 0; p < 4; ++p) {
    // Passes 0 and 2 write the first buffer, 1 and 3 the second, so the source of a pass is never
    // its target and the final polygon lies in the second.
    C3Vector* to = s_clipBuffers[p & 1];
    uint32_t toCount = 0;
    auto emit = [&](const C3Vector& v) {
      if (toCount < MAPOBJ_PORTAL_CLIP_POINTS) to[toCount++] = v;
    };
    auto distance = [&](const C3Vector& v) { return NQuorrel::Dot(planes[p].normal, v) + planes[p].distance; };
    auto classify = [](float d) { return d > CLIP_EPSILON ? In : d < -CLIP_EPSILON ? Out : On; };
    for (uint32_t i = 0; i < fromCount; ++i) {
      const C3Vector& a = from[i];
      const C3Vector& b = from[(i + 1) % fromCount];
      float da = distance(a), db = distance(b);
      int ca = classify(da), cb = classify(db);
      // A corner within the epsilon of the plane is kept, and an edge that touches such a corner
      // adds no crossing, which would nearly repeat it. Otherwise an edge that changes side gets
      // its crossing: distances 3 and -1 put it at 3 / 4 of the way from a to b.
      if (ca != Out) emit(a);
      if (ca != On && cb != On && cb != ca) emit(a + (b - a) * (da / (da - db)));
    }
    if (toCount == 0) {
      *outPoints = nullptr;
      *outCount = 0;
      return false;
    }
    from = to;
    fromCount = toCount;
  }
  *outPoints = from;
  *outCount = fromCount;
  return true;
}

// Leaves the four extent values as they were when it sets PORTALEXT_CLIPPED, so a caller must test
// the flag before reading them.
void CMapObj::ComputePortalExt(const MOPORTAL* portal, SPortalExt* ext) {
  GX_ASSERTT(portal, "portal");
  GX_ASSERTT(ext, "portalExt");
  ext->flags = 0;
  // Outside data: a portal beyond its vertex list or too small or large to be one is
  // never crossed.
  uint32_t count = portal->vertexCount;
  // The upper limit also keeps the loop inside projected, and the lower one guarantees the three
  // corners the normal is made of.
  if (count < 3 || count > MAPOBJ_PORTAL_MAX_VERTICES || uint32_t(portal->firstVertex) + count > m_portalVertexCount) {
    ext->flags |= PORTALEXT_CLIPPED;
    return;
  }
  C3Vector projected[MAPOBJ_PORTAL_MAX_VERTICES];
  for (uint32_t i = 0; i < count; ++i) {
    const MOVEC3& v = m_portalVertexList[portal->firstVertex + i];
    C4Vector h = C4Vector(v.x, v.y, v.z, 1.0f) * s_portalXform;
    // Depth is dropped and w takes its place: the clipper needs only the four side planes, and the
    // division by w waits until the polygon is clipped.
    projected[i] = C3Vector(h.x, h.y, h.w);
  }
  const C3Vector* clipped;
  uint32_t clippedCount;
  if (!ClipPortalPolygon(projected, count, &clipped, &clippedCount)) {
    ext->flags |= PORTALEXT_CLIPPED;
    return;
  }
  // A portal whose plane passes through the eye projects to a line: seen from inside
  // its outline it covers the whole screen. The eye is the origin of clip space and,
  // once clipped, always a corner of the clipped outline, so the whole outline decides.
  C3Vector n = NQuorrel::Cross(projected[1] - projected[0], projected[2] - projected[0]);
  float length2 = NQuorrel::Dot(n, n);
  bool whole = false;
  // Below this the first three corners give no usable normal. The portal then counts as covering
  // the screen when a clipped corner lies almost at the eye.
  if (length2 >= PLANE_EPSILON) {
    n = n * (1.0f / std::sqrt(length2));
    if (std::fabs(NQuorrel::Dot(n, clipped[0])) <= PLANE_EPSILON) {
      float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
      // Takes the axis on which the normal is largest; a normal of (0.1, 0.9, 0.4) gives 1.
      uint32_t axis = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
      whole = NQuorrel::PointInPolygon(C3Vector(0.0f, 0.0f, 0.0f), projected, count, axis);
    }
  } else {
    for (uint32_t i = 0; i < clippedCount && !whole; ++i) whole = NQuorrel::Dot(clipped[i], clipped[i]) < PLANE_EPSILON;
  }
  if (whole) {
    ext->minY = ext->minX = -1.0f;
    ext->maxY = ext->maxX = 1.0f;
    return;
  }
  ext->minY = ext->minX = FLT_MAX;
  ext->maxY = ext->maxX = -FLT_MAX;
  for (uint32_t i = 0; i < clippedCount; ++i) {
    float w = clipped[i].z;
    // Avoids a division by zero. The quotient can then lie far outside -1..1, which does no harm
    // because CullGroup intersects the extent with its rectangle.
    if (std::fabs(w) < PLANE_EPSILON) w = 0.00001f;
    float x = clipped[i].x / w, y = clipped[i].y / w;
    if (x < ext->minX) ext->minX = x;
    if (x > ext->maxX) ext->maxX = x;
    if (y < ext->minY) ext->minY = y;
    if (y > ext->maxY) ext->maxY = y;
  }
}

// Enters a group at the given depth, seen through rect in device coordinates. A group can be
// reported more than once, as nothing marks it visited; going straight back through fromGroup is
// skipped, and longer loops end at the depth limit or when the window becomes empty.
void CMapObj::CullGroup(uint32_t groupIndex, uint32_t fromGroup, const CRect& rect, uint32_t depth) {
  if (depth > MAPOBJ_PORTAL_MAX_DEPTH) return;
  CMapObjGroup* group = GetGroup(groupIndex);
  // A group not loaded yet is neither reported nor looked through. Groups flagged
  // MOGP_NO_PORTAL_CULL are left to AddGroupNoPortals.
  if (!group || !group->m_loaded || (group->m_flags & MOGP_NO_PORTAL_CULL)) return;
  if ((group->m_flags & MOGP_LIQUID) && !s_liquidSeen) {
    s_liquidSeen = true;
    s_liquidParity = depth & 1;
  }
  if (group->m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT)) g_mapObjScene.outdoorsVisible = true;
  if ((group->m_flags & MOGP_SKYBOX) && m_skyBoxName && *m_skyBoxName) {
    g_mapObjScene.outdoorsVisible = true;
    g_mapObjScene.skyName = m_skyBoxName;
  }
  // With the first liquid met at depth 1, later groups at depths 1 and 3 report the same parity
  // and one at depth 2 does not.
  Report(groupIndex, (depth & 1) == s_liquidParity);

  const C3Vector& camera = g_mapObjScene.localCamera;
  for (uint32_t i = 0; i < group->m_portalCount; ++i) {
    uint32_t refIndex = group->m_portalStart + i;
    if (refIndex >= m_portalRefCount) break;
    const MOPORTALREF& ref = m_portalRefList[refIndex];
    if (ref.groupIndex == MAPOBJ_NO_GROUP || ref.groupIndex == fromGroup) continue;
    if (ref.portalIndex >= MAPOBJ_PORTAL_EXT_COUNT || ref.portalIndex >= m_portalCount) continue;
    const MOPORTAL& portal = m_portalList[ref.portalIndex];
    SPortalExt& ext = s_portalExt[ref.portalIndex];
    // A portal can be reached from several groups; it is projected once per walk, and the stamp
    // makes extents of earlier walks or other map objects stale.
    if (ext.computedStamp != s_cullStamp) {
      ComputePortalExt(&portal, &ext);
      ext.computedStamp = s_cullStamp;
    }
    if (ext.flags & PORTALEXT_CLIPPED) continue;
    const MOPLANE& plane = portal.plane;
    float d = plane.normal.x * camera.x + plane.normal.y * camera.y + plane.normal.z * camera.z + plane.distance;
    // The plane has one direction, and side tells on which side of it this group lies. With normal
    // (1, 0, 0), distance -5 and the camera at x = 8, d is 3: a reference with side 1 is crossed,
    // one with side -1 is skipped.
    if (ref.side < 0) d = -d;
    if (d < 0.0f) continue;
    if (!(ext.minX <= rect.maxx && ext.maxX >= rect.minx && ext.minY <= rect.maxy && ext.maxY >= rect.miny)) continue;
    CRect clip;
    clip.minx = ext.minX > rect.minx ? ext.minX : rect.minx;
    clip.miny = ext.minY > rect.miny ? ext.minY : rect.miny;
    clip.maxx = ext.maxX < rect.maxx ? ext.maxX : rect.maxx;
    clip.maxy = ext.maxY < rect.maxy ? ext.maxY : rect.maxy;
    // Rectangles that only touch pass the overlap test above and are dropped here, as is a portal
    // seen edge on.
    if (std::fabs(clip.maxx - clip.minx) < PLANE_EPSILON || std::fabs(clip.maxy - clip.miny) < PLANE_EPSILON) continue;
    const CRect unit = ToUnit(clip);
    CMapObjGroup* other = GetGroup(ref.groupIndex);
    // The second stamp lists a portal at most once per walk, with the window of the visit that
    // listed it.
    if (other && other->m_loaded && (other->m_flags & MOGP_EXTERIOR) && ext.listedStamp != s_cullStamp &&
        s_collectExteriorRects) {
      MapObjAddOutdoorRect(unit);
      ext.listedStamp = s_cullStamp;
    }
    // Each successful push is matched by the pop below; the recursive call leaves the frustum
    // stack as it found it.
    if (!WorldScenePushFrustum()) continue;
    WorldSceneSetFrustumRect(unit);
    CullGroup(ref.groupIndex, groupIndex, clip, depth + 1);
    WorldScenePopFrustum();
  }
}

// Counts as depth 0 for the liquid parity. Unlike CullGroup, it reports the group even when it is
// not loaded.
void CMapObj::AddGroupNoPortals(uint32_t groupIndex) {
  CMapObjGroup* group = GetGroup(groupIndex);
  if (group && group->m_loaded && (group->m_flags & MOGP_LIQUID) && !s_liquidSeen) {
    s_liquidSeen = true;
    s_liquidParity = 0;
  }
  Report(groupIndex, s_liquidParity == 0);
}

void CMapObj::CullPortalsInside(const uint32_t* groups, uint32_t groupCount, const C44Matrix& world) {
  GX_ASSERTT(groupCount != 0, "inGroups.Count()");
  s_collectExteriorRects = true;
  g_mapObjScene.outdoorRectCount = 0;
  BeginWalk();
  if (WorldScenePushFrustum()) {
    s_liquidSeen = false;
    for (uint32_t i = 0; i < groupCount; ++i) CullGroup(groups[i], MAPOBJ_NO_GROUP, FullScreen(), 0);
    WorldScenePopFrustum();
  }
  // Must be off before the loop below, which reads outdoorRectCount on every turn while CullGroup
  // could otherwise add to the list.
  s_collectExteriorRects = false;

  // The exterior groups again, from outside, through every window seen from inside.
  uint32_t infoCount = InfoCount(this);
  for (uint32_t r = 0; r < g_mapObjScene.outdoorRectCount; ++r) {
    if (!WorldScenePushFrustum()) break;
    const CRect unit = g_mapObjScene.outdoorRects[r];
    WorldSceneSetFrustumRect(unit);
    const CRect device = ToDevice(unit);
    for (uint32_t g = 0; g < infoCount; ++g) {
      uint32_t flags = m_groupInfoList[g].flags;
      // The flags and boxes come from the root's records, so groups out of view are dismissed
      // before CullGroup asks for them.
      if ((flags & MOGP_EXTERIOR) && !(flags & MOGP_NO_PORTAL_CULL) && !InfoBoxCulled(m_groupInfoList[g], world))
        CullGroup(g, MAPOBJ_NO_GROUP, device, 0);
    }
    WorldScenePopFrustum();
  }
  for (uint32_t g = 0; g < infoCount; ++g) {
    if ((m_groupInfoList[g].flags & MOGP_NO_PORTAL_CULL) && !InfoBoxCulled(m_groupInfoList[g], world))
      AddGroupNoPortals(g);
  }
}

void CMapObj::CullPortalsOutside(const C44Matrix& world, const CRect& screenRect) {
  s_collectExteriorRects = false;
  g_mapObjScene.outdoorRectCount = 0;
  BeginWalk();
  // The caller's rectangle is in unit form; the frustum takes it as it is, CullGroup needs device
  // coordinates.
  const CRect device = ToDevice(screenRect);
  if (!WorldScenePushFrustum()) return;
  WorldSceneSetFrustumRect(screenRect);
  uint32_t infoCount = InfoCount(this);
  for (uint32_t g = 0; g < infoCount; ++g) {
    const MOGROUPINFO& info = m_groupInfoList[g];
    if (info.flags & MOGP_NO_PORTAL_CULL) {
      if (!InfoBoxCulled(info, world)) AddGroupNoPortals(g);
    } else if ((info.flags & MOGP_EXTERIOR) && !InfoBoxCulled(info, world)) {
      CullGroup(g, MAPOBJ_NO_GROUP, device, 0);
    }
  }
  WorldScenePopFrustum();
}
