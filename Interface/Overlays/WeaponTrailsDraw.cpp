// The trail callback: new ribbon segments at each draw of the weapon, the swings drawn
// through the device's immediate path, and their fade.
#include <cmath>

#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C33Matrix.h"
#include "Quorrel/C4Quaternion.h"
#include "SErr.h"
#include "WeaponTrailsInternal.h"
#include "WorldFrameHooks.h"

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::C4Quaternion;
using NQuorrel::CImVector;

namespace {

constexpr float kSlicesPerTurn = 32.0f;
// Alpha taken off per draw once the timer has fired: from 255, ten draws lead to 15 and the
// eleventh ends the emission.
constexpr int32_t kDiscontinueStep = 24;

// Takes the rotation part alone; the translation is interpolated separately.
C4Quaternion Rotation(const C44Matrix& m) {
  return C4Quaternion::FromMatrix(C33Matrix(m.a0, m.a1, m.a2, m.b0, m.b1, m.b2, m.c0, m.c1, m.c2));
}

C3Vector Translation(const C44Matrix& m) { return C3Vector(m.d0, m.d1, m.d2); }

CImVector WithAlpha(CImVector c, uint8_t alpha) {
  c.a = alpha;
  return c;
}

// Base then tip, pair after pair, is the zigzag order a triangle strip needs. With 4 vertices
// present the new indices are 4 and 5; the swing's vertex limit keeps them within 16 bits.
void AppendPair(WTOBJECT* trail, SWING* swing, const C44Matrix& r, uint8_t alpha) {
  const uint32_t n = swing->vertices.Count();
  *swing->vertices.New() = WTVERTEX{trail->basePoint * r, WithAlpha(trail->color, uint8_t(alpha >> 1))};
  *swing->vertices.New() = WTVERTEX{trail->tipPoint * r, WithAlpha(trail->color, alpha)};
  *swing->indices.New() = uint16_t(n);
  *swing->indices.New() = uint16_t(n + 1);
}

void DrawSwings(WTOBJECT* trail, const C3Vector& camera) {
  GxRsPush();
  // The ribbon is a flat sheet seen from either side, so neither face may be culled.
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_Fog, 0);
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_DepthWrite, 1);
  GxRsSet(GxRs_DepthTest, 1);
  C44Matrix world;
  // Vertices are kept in world coordinates, so the camera position is subtracted here, at draw
  // time.
  world.Translate(C3Vector(-camera.x, -camera.y, -camera.z));
  GxXformPushSet(GxXform_World, world);
  for (SWING* swing = trail->swings.Head(); swing; swing = trail->swings.Next(swing)) {
    // A single pair spans no triangle yet.
    if (swing->indices.Count() < 3 || swing->vertices.Count() < 3) continue;
    const WTVERTEX* v = &swing->vertices[0];
    GxPrimLockVertexPtrs(swing->vertices.Count(), &v->position, sizeof(WTVERTEX), nullptr, 0, &v->color,
                         sizeof(WTVERTEX), nullptr, 0, nullptr, 0, nullptr, 0);
    GxPrimDrawElements(GxPrim_TriangleStrip, swing->indices.Count(), &swing->indices[0]);
    GxPrimUnlockVertexPtrs();
  }
  GxXformPop(GxXform_World);
  GxRsPop();
}

}  // namespace

// Emits pairs from the stored placement towards the new one but stops a step short of it: four
// slices sit at 0, 0.25, 0.5 and 0.75. The next call begins at the end point, so no pair is
// doubled. The first call has nothing to start from and only stores the placement.
void WeaponTrailAddSegments(WTOBJECT* trail, SWING* swing, const C44Matrix& placement, uint8_t alpha) {
  if (!(swing->flags & WEAPON_SWING_HAS_XFORM)) {
    swing->lastXform = placement;
    swing->flags |= WEAPON_SWING_HAS_XFORM;
    return;
  }
  const C4Quaternion qa = Rotation(swing->lastXform), qb = Rotation(placement);
  // For unit quaternions this is the cosine of half the angle between the two placements.
  const float d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  int32_t slices = int32_t(kSlicesPerTurn * std::fabs(1.0f - d));
  // Even a motionless weapon adds one pair, and the division below never meets 0.
  if (slices < 1) slices = 1;
  const float step = 1.0f / float(slices);
  const C3Vector ta = Translation(swing->lastXform);
  const C3Vector tb = Translation(placement);
  const C3Vector dt((tb.x - ta.x) * step, (tb.y - ta.y) * step, (tb.z - ta.z) * step);
  float t = 0.0f;
  C3Vector at = ta;
  for (int32_t i = 0; i < slices; ++i) {
    // A long swing goes on in a new one, which the device can still draw at once.
    if (swing->vertices.Count() + 2 > WEAPON_SWING_MAX_VERTICES) {
      SWING* next = WeaponTrailNewSwing(trail);
      // The new swing takes over the stored placement and its flag, so the next draw continues
      // from it instead of starting afresh.
      next->flags = swing->flags;
      next->lastXform = swing->lastXform;
      swing = next;
    }
    C44Matrix r;
    r.Rotate(C4Quaternion::Slerp(t, qa, qb));
    r.d0 = at.x, r.d1 = at.y, r.d2 = at.z;
    AppendPair(trail, swing, r, alpha);
    t += step;
    at = C3Vector(at.x + dt.x, at.y + dt.y, at.z + dt.z);
  }
  swing->lastXform = placement;
}

void WeaponTrailFade(WTOBJECT* trail) {
  BRASK_VALIDATE(trail->fadeOutRate < 0, "m_fadeOutRate < 0");
  for (SWING* swing = trail->swings.Head(); swing;) {
    // Fetched now because the swing may be freed below.
    SWING* next = trail->swings.Next(swing);
    bool visible = false;
    for (uint32_t i = 0; i < swing->vertices.Count(); ++i) {
      CImVector& c = swing->vertices[i].color;
      const int32_t a = int32_t(c.a) + trail->fadeOutRate;
      // An alpha of exactly 0 still counts as visible, so a swing is freed one fade after its last
      // vertex reaches 0.
      if (a < 0) {
        c.a = 0;
      } else {
        c.a = uint8_t(a);
        visible = true;
      }
    }
    // A swing without vertices is kept, since it may have just been started and be waiting for its
    // first segments.
    if (swing->vertices.Count() && !visible) WeaponTrailFreeSwing(swing);
    swing = next;
  }
}

void WeaponTrailRender(HMODEL, const C44Matrix* world, void* param) {
  BRASK_VALIDATE(param, "param");
  WTOBJECT* trail = static_cast<WTOBJECT*>(param);
  if (!trail->model) return;
  SWING* swing = trail->swings.Head();
  if (trail->flags & WEAPON_TRAIL_DISCONTINUING) {
    if (trail->sourceAlpha < kDiscontinueStep)
      trail->flags &= ~(WEAPON_TRAIL_EMITTING | WEAPON_TRAIL_DISCONTINUING);
    else
      trail->sourceAlpha -= kDiscontinueStep;
  }
  const C3Vector camera = WorldFrameCameraPosition();
  if (WeaponTrailsEnabled() && swing && (trail->flags & WEAPON_TRAIL_EMITTING)) {
    C44Matrix placement = *world;
    // Adding the camera turns the placement into world coordinates, so old segments stay put as
    // the camera moves: 5 ahead of a camera at 100 is stored as 105, and drawn at 3 once the
    // camera is at 102.
    placement.d0 += camera.x, placement.d1 += camera.y, placement.d2 += camera.z;
    WeaponTrailAddSegments(trail, swing, placement, uint8_t(trail->sourceAlpha));
  }
  // Drawing comes before the fade, so new segments are shown once at their full emitted alpha.
  DrawSwings(trail, camera);
  WeaponTrailFade(trail);
}
