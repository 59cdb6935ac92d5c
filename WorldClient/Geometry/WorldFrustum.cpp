#include "WorldFrustum.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/Gxu.h"
#include "Quorrel/CMath.h"
#include "SMem.h"

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Plane;
using NQuorrel::CAaBox;
using NQuorrel::CRect;

namespace {

const C4Plane kResetPlane(C3Vector(0.0f, 0.0f, 1.0f), 0.0f);

CWFrustum s_stack[WORLD_FRUSTUM_STACK_SIZE];
uint32_t s_frustumIndex = 0;
C3Vector s_cameraCorners[8];
CWFrustumList s_freeFrustums;

C3Vector Lerp(const C3Vector& a, const C3Vector& b, float t) { return a + (b - a) * t; }

C4Plane PlaneThrough(const C3Vector& a, const C3Vector& b, const C3Vector& c) {
  C3Vector n = NQuorrel::Cross(b - a, c - a);
  NQuorrel::CMath::normalize(n.x, n.y, n.z);
  return C4Plane(n, -NQuorrel::Dot(n, a));
}

float Distance(const C4Plane& plane, const C3Vector& p) { return NQuorrel::Dot(plane.normal, p) + plane.distance; }

void ResetPlanes(CWFrustum* f) {
  for (C4Plane& plane : f->m_planes) plane = kResetPlane;
}

// One quad (four corners from first) narrowed to the rectangle.
void NarrowQuad(const C3Vector* in, const CRect& r, C3Vector* out) {
  C3Vector bottomMin = Lerp(in[0], in[3], r.minx), topMin = Lerp(in[1], in[2], r.minx);
  C3Vector bottomMax = Lerp(in[0], in[3], r.maxx), topMax = Lerp(in[1], in[2], r.maxx);
  out[0] = Lerp(bottomMin, topMin, r.miny);
  out[1] = Lerp(bottomMin, topMin, r.maxy);
  out[2] = Lerp(bottomMax, topMax, r.maxy);
  out[3] = Lerp(bottomMax, topMax, r.miny);
}

CWFrustum& Top() { return s_stack[s_frustumIndex]; }

// A point's distances to the six faces of the unit cube and a mask with bit 31 - i
// set for each face i the point lies outside of.
struct CWClipVertex {
  float d[6];
  uint32_t mask;
};

CWClipVertex ClipRecord(const C3Vector& p) {
  CWClipVertex v;
  v.d[0] = p.x;
  v.d[1] = 1.0f - p.x;
  v.d[2] = p.y;
  v.d[3] = 1.0f - p.y;
  v.d[4] = p.z;
  v.d[5] = 1.0f - p.z;
  v.mask = 0;
  for (uint32_t i = 0; i < 6; ++i)
    if (v.d[i] < 0.0f) v.mask |= 0x80000000u >> i;
  return v;
}

struct ClipPoint {
  const C3Vector* p;
  CWClipVertex c;
};

struct ClipFrame {
  ClipPoint v[WORLD_CLIP_POOL_SIZE];
  uint32_t count;
};

C3Vector s_pointPool[WORLD_CLIP_POOL_SIZE];
// The clipper's two alternating vertex lists.
ClipFrame s_clipFrames[2];

// Keeps the part of in on the inside of face; false when the result would not fit the
// frame or the pool.
bool ClipFace(const ClipFrame& in, uint32_t face, uint32_t* poolUsed, ClipFrame* out) {
  out->count = 0;
  const ClipPoint* a = &in.v[in.count - 1];
  for (uint32_t i = 0; i < in.count; ++i) {
    const ClipPoint* b = &in.v[i];
    float da = a->c.d[face], db = b->c.d[face];
    bool bInside = db >= 0.0f;
    if ((da >= 0.0f) != bInside) {
      if (out->count + 1 >= WORLD_CLIP_POOL_SIZE || *poolUsed >= WORLD_CLIP_POOL_SIZE) return false;
      float denominator = da - db;
      float t = da / (denominator != 0.0f ? denominator : 0.0001f);
      C3Vector* p = &s_pointPool[(*poolUsed)++];
      *p = *a->p + (*b->p - *a->p) * t;
      out->v[out->count++] = {p, ClipRecord(*p)};
    }
    if (bInside) {
      if (out->count + 1 >= WORLD_CLIP_POOL_SIZE) return false;
      out->v[out->count++] = *b;
    }
    a = b;
  }
  return out->count != 0;
}

// A corner of the polygon being cut: plain floats, so the working lists cost nothing
// to set up.
struct DepthPoint {
  float x, y, z;
};

// How far inside one side face of the unit cube a point lies (x or y against 0 or 1).
template <int Axis, bool Upper>
float SideDistance(const DepthPoint& p) {
  float v = Axis == 0 ? p.x : p.y;
  return Upper ? 1.0f - v : v;
}

// Cuts the convex polygon *in (count corners) to one side face, into *out, and swaps the
// two. Nothing to do when no corner of the triangle it came from lies outside the face
// (the bit of SideCode in outside), or when nothing is left.
template <int Axis, bool Upper>
void ClipSide(uint32_t outside, DepthPoint** in, DepthPoint** out, uint32_t* count) {
  constexpr uint32_t bit = 1u << (2 * Axis + (Upper ? 1 : 0));
  if (!(outside & bit) || *count == 0) return;
  const DepthPoint* from = *in;
  DepthPoint* to = *out;
  uint32_t kept = 0;
  const DepthPoint* a = &from[*count - 1];
  float da = SideDistance<Axis, Upper>(*a);
  for (uint32_t i = 0; i < *count; ++i) {
    const DepthPoint& b = from[i];
    float db = SideDistance<Axis, Upper>(b);
    if ((da >= 0.0f) != (db >= 0.0f)) {
      float denominator = da - db;
      float t = da / (denominator != 0.0f ? denominator : 0.0001f);
      to[kept++] = {a->x + (b.x - a->x) * t, a->y + (b.y - a->y) * t, a->z + (b.z - a->z) * t};
    }
    if (db >= 0.0f) to[kept++] = b;
    a = &b;
    da = db;
  }
  *count = kept;
  std::swap(*in, *out);
}

// When the triangle's shadow along z covers the whole unit square, its part inside the
// side faces is the square itself: the depth range is that of its plane over the square's
// corners. False (and nothing set) when some corner is not strictly inside the shadow,
// or the triangle stands edge-on to the square.
bool PlaneRangeOverSquare(const C3Vector p[3], float* low, float* high) {
  C3Vector u = p[1] - p[0], v = p[2] - p[0];
  float area = u.x * v.y - u.y * v.x;
  if (!(area != 0.0f)) return false;
  float sign = area > 0.0f ? 1.0f : -1.0f;
  // Each edge's side function, s * (d x (q - a)), is linear in q: its least value over
  // the corners is at the origin plus the negative parts of its two slopes.
  for (uint32_t i = 0; i < 3; ++i) {
    const C3Vector& a = p[i];
    const C3Vector& b = p[i == 2 ? 0 : i + 1];
    float dx = sign * (b.x - a.x), dy = sign * (b.y - a.y);
    float least = dy * a.x - dx * a.y + std::min(0.0f, -dy) + std::min(0.0f, dx);
    if (!(least > 0.0f)) return false;
  }
  float r = 1.0f / area;
  float slopeX = (v.y * u.z - u.y * v.z) * r, slopeY = (u.x * v.z - v.x * u.z) * r;
  float origin = p[0].z - slopeX * p[0].x - slopeY * p[0].y;
  *low = origin + std::min(0.0f, slopeX) + std::min(0.0f, slopeY);
  *high = origin + std::max(0.0f, slopeX) + std::max(0.0f, slopeY);
  return true;
}

// Bits of the side faces a point lies outside of: x below 0, above 1, y below 0, above 1.
uint32_t SideCode(const C3Vector& p) {
  return uint32_t(p.x < 0.0f) | uint32_t(1.0f - p.x < 0.0f) << 1 | uint32_t(p.y < 0.0f) << 2 |
         uint32_t(1.0f - p.y < 0.0f) << 3;
}

// The depth range of the triangle cut to the side faces it crosses (the bits of
// SideCode in outside); false when nothing is left.
bool ClippedRange(const C3Vector points[3], uint32_t outside, float* low, float* high) {
  // Each face cut adds at most one corner to a convex polygon: 3 + 4.
  DepthPoint a[7], b[7];
  DepthPoint* in = a;
  DepthPoint* out = b;
  uint32_t count = 3;
  for (uint32_t i = 0; i < 3; ++i) in[i] = {points[i].x, points[i].y, points[i].z};
  ClipSide<0, false>(outside, &in, &out, &count);
  ClipSide<0, true>(outside, &in, &out, &count);
  ClipSide<1, false>(outside, &in, &out, &count);
  ClipSide<1, true>(outside, &in, &out, &count);
  if (count == 0) return false;
  *low = *high = in[0].z;
  for (uint32_t i = 1; i < count; ++i) {
    *low = std::min(*low, in[i].z);
    *high = std::max(*high, in[i].z);
  }
  return true;
}

}  // namespace

CWFrustum::CWFrustum() { ResetPlanes(this); }

CWFrustum::CWFrustum(const CWFrustum& other) { *this = other; }

CWFrustum& CWFrustum::operator=(const CWFrustum& other) {
  if (this == &other) return *this;
  for (uint32_t i = 0; i < PlaneCount; ++i) m_planes[i] = other.m_planes[i];
  for (uint32_t i = 0; i < 8; ++i) m_corners[i] = other.m_corners[i];
  m_eye = other.m_eye;
  m_target = other.m_target;
  m_up = other.m_up;
  m_fov = other.m_fov;
  m_aspect = other.m_aspect;
  m_near = other.m_near;
  m_far = other.m_far;
  return *this;
}

void CWFrustum::InitFromCamera(const C3Vector& eye, const C3Vector& target, const C3Vector& up, float fov, float aspect,
                               float nearZ, float farZ) {
  ResetPlanes(this);
  m_eye = eye;
  m_target = target;
  m_up = up;
  m_fov = fov;
  m_aspect = aspect;
  m_near = nearZ;
  m_far = farZ;
  C44Matrix view, projection;
  GxuXformCreateLookAt(eye, target, up, &view);
  GxuXformCreateProjection(fov * 0.017453294f, aspect, nearZ, farZ, &projection);
  GxuXformFrustumCorners(view, projection, m_corners);
  ComputePlanes();
}

void CWFrustum::SetCorners(const C3Vector corners[8]) {
  for (uint32_t i = 0; i < 8; ++i) m_corners[i] = corners[i];
  ComputePlanes();
}

void CWFrustum::ComputePlanes() {
  const C3Vector* c = m_corners;
  m_planes[Top] = PlaneThrough(c[1], c[5], c[6]);
  m_planes[Bottom] = PlaneThrough(c[0], c[7], c[4]);
  m_planes[Left] = PlaneThrough(c[0], c[4], c[5]);
  m_planes[Right] = PlaneThrough(c[3], c[6], c[7]);
  m_planes[Far] = PlaneThrough(c[5], c[4], c[6]);
  C3Vector n = -m_planes[Far].normal;
  m_planes[Near] = C4Plane(n, -NQuorrel::Dot(n, c[2]));
}

void CWFrustum::Translate(const C3Vector& v) {
  for (C3Vector& corner : m_corners) corner += v;
  for (C4Plane& plane : m_planes) plane.distance -= NQuorrel::Dot(plane.normal, v);
  m_eye += v;
  m_target += v;
}

void CWFrustum::Transform(const C44Matrix& m) {
  for (C3Vector& corner : m_corners) corner = corner * m;
  ComputePlanes();
  m_eye = m_eye * m;
  m_target = m_target * m;
}

uint32_t CWFrustum::CullBox(const C3Vector& minimum, const C3Vector& maximum) const {
  for (const C4Plane& plane : m_planes) {
    // The corner farthest along the normal; the sign bit decides, so -0 takes the minimum.
    C3Vector far(std::signbit(plane.normal.x) ? minimum.x : maximum.x,
                 std::signbit(plane.normal.y) ? minimum.y : maximum.y,
                 std::signbit(plane.normal.z) ? minimum.z : maximum.z);
    if (Distance(plane, far) < -WORLD_FRUSTUM_EPSILON) return Outside;
  }
  return Inside;
}

uint32_t CWFrustum::CullOrientedBox(const C3Vector& minimum, const C3Vector& maximum, const C33Matrix& r,
                                    const C3Vector& t) const {
  const C3Vector rows[3] = {C3Vector(r.a0, r.a1, r.a2), C3Vector(r.b0, r.b1, r.b2), C3Vector(r.c0, r.c1, r.c2)};
  for (const C4Plane& plane : m_planes) {
    C3Vector world = t;
    for (uint32_t axis = 0; axis < 3; ++axis) {
      float along = NQuorrel::Dot(plane.normal, rows[axis]);
      world += rows[axis] * (along >= 0.0f ? maximum[axis] : minimum[axis]);
    }
    if (Distance(plane, world) < -WORLD_FRUSTUM_EPSILON) return Outside;
  }
  return Inside;
}

uint32_t CWFrustum::CullSphere(const C3Vector& centre, float radius) const {
  for (const C4Plane& plane : m_planes)
    if (Distance(plane, centre) < -radius) return Outside;
  return Inside;
}

uint32_t CWFrustum::PointOutcode(const C3Vector& point) const {
  uint32_t code = 0;
  for (uint32_t i = 0; i < PlaneCount; ++i)
    if (Distance(m_planes[i], point) < -WORLD_FRUSTUM_EPSILON) code |= 1u << i;
  return code;
}

void WorldSceneNarrowCorners(const C3Vector corners[8], const CRect& rect, C3Vector out[8]) {
  NarrowQuad(corners, rect, out);
  NarrowQuad(corners + 4, rect, out + 4);
}

void WorldSceneFrustumBegin(const C3Vector cameraCorners[8]) {
  for (uint32_t i = 0; i < 8; ++i) s_cameraCorners[i] = cameraCorners[i];
  s_frustumIndex = 0;
}

uint32_t WorldSceneFrustumDepth() { return s_frustumIndex; }

CWFrustum* WorldScenePushFrustum() {
  // Portal data can nest deeper than the stack: the caller skips that portal.
  if (s_frustumIndex + 1 >= WORLD_FRUSTUM_STACK_SIZE) return nullptr;
  s_stack[s_frustumIndex + 1] = s_stack[s_frustumIndex];
  return &s_stack[++s_frustumIndex];
}

void WorldScenePopFrustum() {
  GX_ASSERTT(s_frustumIndex > 0, "frustumIndex > 0");
  --s_frustumIndex;
}

void WorldSceneSetFrustumCorners(const C3Vector corners[8]) { Top().SetCorners(corners); }

void WorldSceneSetFrustumRect(const CRect& rect) { WorldSceneSetFrustumRectFromCorners(s_cameraCorners, rect); }

void WorldSceneSetFrustumRectFromCorners(const C3Vector corners[8], const CRect& rect) {
  C3Vector narrowed[8];
  WorldSceneNarrowCorners(corners, rect, narrowed);
  Top().SetCorners(narrowed);
}

void WorldSceneSetFrustum(const CWFrustum& frustum) { Top() = frustum; }

CWFrustum* WorldSceneGetFrustum() { return &Top(); }

void WorldSceneTransformFrustum(const C44Matrix& m) { Top().Transform(m); }

bool WorldSceneCullSphere(const C3Vector& centre, float radius) {
  return Top().CullSphere(centre, radius) == CWFrustum::Outside;
}

bool WorldSceneCullBox(const CAaBox& box) { return Top().CullBox(box.min, box.max) == CWFrustum::Outside; }

bool WorldSceneCullOrientedBox(const CAaBox& box, const C33Matrix& rotation, const C3Vector& translation) {
  return Top().CullOrientedBox(box.min, box.max, rotation, translation) == CWFrustum::Outside;
}

CWFrustum* WorldSceneAllocFrustum() {
  CWFrustum* frustum = s_freeFrustums.Head();
  if (frustum) {
    frustum->m_link.Unlink();
    return frustum;
  }
  void* memory = SMemAlloc(sizeof(CWFrustum), "9CWFrustum", -2, 0);
  return new (memory) CWFrustum;
}

void WorldSceneFreeFrustum(CWFrustum* frustum) {
  GX_ASSERTT(frustum, "frustum");
  s_freeFrustums.LinkNode(frustum, BTPL_LINK_BEFORE);
}

void WorldSceneFrustumPoolShutdown() {
  while (CWFrustum* frustum = s_freeFrustums.Head()) {
    frustum->~CWFrustum();
    SMemFree(frustum, "9CWFrustum", -2, 0);
  }
}

uint32_t WorldSceneFrustumPoolFreeCount() {
  uint32_t count = 0;
  for (CWFrustum* f = s_freeFrustums.Head(); f; f = s_freeFrustums.Next(f)) ++count;
  return count;
}

void WorldQueryVolumeInit(CWFrustum* volume, const C3Vector corners[8]) {
  ResetPlanes(volume);
  volume->m_eye = volume->m_target = volume->m_up = C3Vector();
  // A volume still in a list leaves it rather than having its link cleared under the list.
  volume->m_link.Unlink();
  volume->SetCorners(corners);
}

bool WorldClipPolygonToUnitCube(const C3Vector* points, uint32_t count, const C3Vector* out[WORLD_CLIP_POOL_SIZE],
                                uint32_t* outCount) {
  *outCount = 0;
  if (count == 0 || count >= WORLD_CLIP_POOL_SIZE) return false;
  ClipFrame* frame = &s_clipFrames[0];
  uint32_t all = ~0u, any = 0;
  for (uint32_t i = 0; i < count; ++i) {
    frame->v[i] = {&points[i], ClipRecord(points[i])};
    all &= frame->v[i].c.mask;
    any |= frame->v[i].c.mask;
  }
  frame->count = count;
  if (all) return false;
  uint32_t poolUsed = 0;
  for (uint32_t face = 0; face < 6 && any; ++face) {
    if (!(any & (0x80000000u >> face))) continue;
    ClipFrame* next = frame == &s_clipFrames[0] ? &s_clipFrames[1] : &s_clipFrames[0];
    if (!ClipFace(*frame, face, &poolUsed, next)) return false;
    frame = next;
  }
  for (uint32_t i = 0; i < frame->count; ++i) out[i] = frame->v[i].p;
  *outCount = frame->count;
  return true;
}

bool WorldDepthRangeInUnitCube(const C3Vector points[3], float* lo, float* hi) {
  uint32_t all = ~0u, any = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t code = SideCode(points[i]);
    all &= code;
    any |= code;
  }
  // Wholly outside one side, or wholly before or behind the cube: nothing to cut.
  if (all) return false;
  if ((points[0].z < 0.0f && points[1].z < 0.0f && points[2].z < 0.0f) ||
      (points[0].z > 1.0f && points[1].z > 1.0f && points[2].z > 1.0f))
    return false;
  float low = 0.0f, high = 0.0f;
  if (!any) {
    low = std::min({points[0].z, points[1].z, points[2].z});
    high = std::max({points[0].z, points[1].z, points[2].z});
  } else if (!PlaneRangeOverSquare(points, &low, &high) && !ClippedRange(points, any, &low, &high)) {
    return false;
  }
  low = std::max(low, 0.0f);
  high = std::min(high, 1.0f);
  if (!(low <= high)) return false;
  *lo = low;
  *hi = high;
  return true;
}

bool WorldUnitCubeMatrix(const C3Vector& origin, const C3Vector edgeEnds[3], bool withTranslation, C44Matrix* out) {
  C3Vector e0 = edgeEnds[0] - origin, e1 = edgeEnds[1] - origin, e2 = edgeEnds[2] - origin;
  // The edge rows' inverse has the cross products of the other two rows as its
  // columns, over the determinant; the origin row's part is its negated image.
  C3Vector c0 = NQuorrel::Cross(e1, e2), c1 = NQuorrel::Cross(e2, e0), c2 = NQuorrel::Cross(e0, e1);
  float det = NQuorrel::Dot(e0, c0);
  if (std::fabs(det) < 2.3841858e-7f) {
    *out = C44Matrix();
    return false;
  }
  float r = 1.0f / det;
  c0 *= r;
  c1 *= r;
  c2 *= r;
  C3Vector o = withTranslation ? origin : C3Vector();
  *out = C44Matrix(c0.x, c1.x, c2.x, 0.0f, c0.y, c1.y, c2.y, 0.0f, c0.z, c1.z, c2.z, 0.0f, -NQuorrel::Dot(o, c0),
                   -NQuorrel::Dot(o, c1), -NQuorrel::Dot(o, c2), 1.0f);
  return true;
}
