// The third-person step: the camera behind the target, eased, kept out of walls
// (the segment to the target and the volume its near plane sweeps), fading the
// target when close.
#include <algorithm>
#include <cmath>

#include "CGObject_C.h"
#include "Camera/Camera.h"
#include "Camera/CameraInternal.h"
#include "Camera/CameraWorld.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "SErr.h"
#include "WorldFrustum.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using namespace camera;

namespace {

constexpr float kMargin = 0.11111111f;
constexpr float kTiny = 9.536743e-7f;
constexpr uint32_t kSegmentFlags = 0x151;
constexpr uint32_t kVolumeFlags = 0x161;
constexpr uint32_t kMaxFreeIntervals = 4;

struct Interval {
  float lo, hi;
};

// Removes [a, b] from the sorted free intervals; a split of a full list drops the
// last interval.
void RemoveRange(Interval* free, uint32_t* count, float a, float b) {
  Interval out[kMaxFreeIntervals + 1];
  uint32_t n = 0;
  for (uint32_t i = 0; i < *count; ++i) {
    Interval v = free[i];
    if (v.hi <= a || v.lo >= b) {
      out[n++] = v;
    } else if (v.lo < a && v.hi > b) {
      out[n++] = {v.lo, a};
      out[n++] = {b, v.hi};
    } else if (v.lo < a) {
      out[n++] = {v.lo, a};
    } else if (v.hi > b) {
      out[n++] = {b, v.hi};
    }
  }
  *count = std::min(n, kMaxFreeIntervals);
  for (uint32_t i = 0; i < *count; ++i) free[i] = out[i];
}

// Steps an easing to now; a value within reach of its target settles there.
float StepEasing(CameraEasing& easing, float current, uint32_t now, bool* settled) {
  float value = EaseValue(easing, current, now);
  if (std::fabs(easing.target - value) < kEpsilon) {
    value = easing.target;
    easing.start = 0;
    *settled = true;
  }
  return value;
}

}  // namespace

void CGCamera::UpdateFollow(CGObject_C* target, uint32_t now) {
  BRASK_VALIDATE(target, "target");
  if (!(m_flags & FLAG_MEASURED) && !MeasureTarget(target)) return;
  C3Vector p = target->GetPosition();
  bool moved = p != m_lastTargetPosition;
  m_lastTargetPosition = p;
  p.z += m_targetHeight;

  float f = WrapTwoPi(target->GetFacing() - TransportFacing());
  if (target->IsA(TYPEMASK_UNIT) && !static_cast<CGUnit_C*>(target)->IsControlledByActivePlayer())
    f = SmoothFacing(f, moved);

  if (m_motionFlags) UpdateMotions(now);
  bool settled = false;
  m_distance = StepEasing(m_distanceEase, m_distance, now, &settled);
  if (!m_distanceEase.start) m_flags &= ~FLAG_PULLED_IN;
  if (!IsFreeLook()) {
    settled = false;
    m_pitch = StepEasing(m_pitchEase, m_pitch, now, &settled);
    if (settled) m_flags |= FLAG_PITCH_SETTLED;
    m_yawOffset = StepEasing(m_yawEase, m_yawOffset, now, &settled);
    m_yaw = f + m_yawOffset;
    ClampAngles();
  }
  SetFacing(m_yaw, m_pitch, m_roll);

  float d = CollideDistance(p);
  // World geometry of no number (broken facets) leaves the camera at the target.
  if (!(d >= 0.0f)) d = 0.0f;
  m_position = p - GetForward() * d;
  if (m_distance - d > kMargin) {
    // Pulled in by a wall: ease back out over 2 seconds once it is gone.
    m_distance = d + kMargin + kTiny;
    m_distanceEase.start = now;
    m_distanceEase.startValue = m_distance;
    m_distanceEase.duration = 2.0f;
    m_flags |= FLAG_PULLED_IN;
  }

  float limit = 0.33f * VarFloat(s_vars.cameraDistance[0], 5.55f);
  if (m_pitch < -1.1868238f) {
    float e = (m_pitch + kPitchLimit) * 2.72837f;
    if (std::fabs(e) >= kEpsilon) limit /= e * e;
  }
  float gap = d - m_nearClip;
  if (gap >= limit) {
    SetCameraAlpha(255);
  } else if (gap > 0.0027777778f) {
    SetCameraAlpha(uint8_t(255.0f * (1.0f - std::cos(kPi * gap / limit)) * 0.5f));
  } else {
    SetCameraAlpha(0);
    SetDirection(C3Vector(std::cos(m_yaw), std::sin(m_yaw), CSimpleCamera::GetForward().z));
  }
}

float CGCamera::CollideDistance(const C3Vector& p) {
  float r = std::max(m_distance, m_distanceEase.target);
  if (!s_cameraClip) return r;
  if (r - m_nearClip <= kTiny) return std::min(r, m_distance);
  C3Vector end = p - GetForward() * r;
  float t = 1.0f;
  float u = CameraWorldIntersectSegment(p, end, &t, kSegmentFlags) ? r * std::clamp(t, 0.0f, 1.0f) : r;
  float clipped = u;
  if (u > kTiny) {
    clipped = ClipDistanceToWorld(u, p);
    if (std::fabs(r - clipped) >= kEpsilon) clipped = std::max(clipped - kMargin, 0.0f);
  }
  return std::min(clipped, m_distance);
}

float CGCamera::ClipDistanceToWorld(float x, const C3Vector& p) {
  float depth = x - m_nearClip;
  if (!(depth > kTiny)) return x;
  C3Vector forward = GetForward();
  C3Vector eye = p - forward * x;
  CWFrustum frustum;
  frustum.InitFromCamera(eye, eye + forward, GetUp(), m_fov * 57.29578f, m_aspect, m_nearClip, m_farClip);
  // Near corners run (-1,-1) (-1,+1) (+1,+1) (+1,-1); the volume's corners are in box
  // order (bit 0 across, bit 1 up, bit 2 toward p).
  const C3Vector* n = frustum.m_corners;
  C3Vector sweep = forward * depth;
  const C3Vector corners[8] = {n[0], n[3], n[1], n[2], n[0] + sweep, n[3] + sweep, n[1] + sweep, n[2] + sweep};
  CWorldQueryHull hull;
  WorldQueryVolumeInit(&hull, corners);
  static CWorldFacetResult s_facets;
  CameraWorldQueryVolumeFacets(hull, &s_facets, kVolumeFlags);
  uint32_t facetCount = s_facets.facets.Count();
  if (facetCount == 0) return x;

  const C3Vector edgeEnds[3] = {n[3], n[1], n[0] + sweep};
  NQuorrel::C44Matrix toUnit;
  if (!WorldUnitCubeMatrix(n[0], edgeEnds, false, &toUnit)) return x;

  // The matrix's translation is zero: each vertex goes through its three columns.
  const C3Vector across(toUnit.a0, toUnit.b0, toUnit.c0), up(toUnit.a1, toUnit.b1, toUnit.c1),
      along(toUnit.a2, toUnit.b2, toUnit.c2);
  Interval free[kMaxFreeIntervals] = {{0.0f, 1.0f}};
  uint32_t freeCount = 1;
  bool removed = false;
  for (uint32_t i = 0; i < facetCount; ++i) {
    const NQuorrel::CFacet& facet = s_facets.facets[i];
    C3Vector points[3];
    for (uint32_t k = 0; k < 3; ++k) {
      C3Vector v = facet.vertices[k] - n[0];
      points[k] = C3Vector(NQuorrel::Dot(v, across), NQuorrel::Dot(v, up), NQuorrel::Dot(v, along));
    }
    float lo = 0.0f, hi = 0.0f;
    if (!WorldDepthRangeInUnitCube(points, &lo, &hi) || !(lo < hi)) continue;
    RemoveRange(free, &freeCount, lo, hi);
    removed = true;
  }
  if (!removed) return x;
  float margin = kMargin / depth;
  float c = 1.0f;
  for (uint32_t i = 0; i < freeCount; ++i) {
    if (free[i].hi - free[i].lo > margin) {
      c = free[i].lo + margin;
      break;
    }
  }
  return x - c * depth;
}
