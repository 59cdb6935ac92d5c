// Ranged weapons while shooting: the weapon moved into the hand, the bow model's
// pull, the release, and the bowstring drawn each frame through the drawing hand or
// quivering for a second after the shot.
#include <initializer_list>

#include "BTPLArray.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"
#include "UnitBowstrings.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"
#include "UnitOverlayHooks.h"
#include "WorldFrameHooks.h"

namespace {

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

// Attachment points of the unit's model and event objects of the bow's.
constexpr uint32_t kMainHand = 1, kOffHand = 2, kProjectilePoint = 35;
constexpr uint32_t kStringTop = 0, kStringBottom = 1, kNockPoint = 3;
constexpr uint32_t kDrawingHand = 19;  // the unit model's event object
constexpr uint32_t kAttackBow = 46;
constexpr uint32_t kBowPull = 2;
constexpr int32_t kQuiverMs = 1000;
constexpr uint32_t kItemClassQuiver = 11;

// The frame's strings; 16-bit indices bound each collection.
TSGrowableArray<C3Vector> s_lineVertices;
TSGrowableArray<uint16_t> s_lineIndices;
TSGrowableArray<BOWSTRINGVERTEX> s_quadVertices;
TSGrowableArray<uint16_t> s_quadIndices;
// A vertex index must fit in 16 bits, so both collectors test this bound before adding and drop a
// whole string rather than part of one.
constexpr uint32_t kMaxVertices = 0xFFFF;

// Accepts null, so callers can pass on the result of GetModel without testing it first.
void Release(HMODEL model) {
  if (model) ObjectModelRelease(model);
}

// An event object's position in the world (the model gives it relative to the camera).
bool EventWorldPosition(HMODEL model, uint32_t object, const C3Vector& camera, C3Vector* out) {
  // With false the position comes back relative to the camera, hence the addition below; on
  // failure the caller must not use the output.
  if (!ObjectModelGetEventObjectPosition(model, object, false, out)) return false;
  *out += camera;
  return true;
}

// Offsets count from the string's own first vertex. The narrowing cast keeps the value because
// both callers have checked that their vertices stay within kMaxVertices.
void AddIndices(TSGrowableArray<uint16_t>& indices, uint32_t first, std::initializer_list<uint32_t> offsets) {
  for (uint32_t offset : offsets) *indices.New() = uint16_t(first + offset);
}

// Takes points in model space and stores them in world space, as a line list. With a hand the
// string is two segments meeting there: for first = 6 the indices are 6, 8, 8, 7. Without one it
// is the single segment 6, 7.
void AddString(const C44Matrix& world, const C3Vector& top, const C3Vector& bottom, const C3Vector* hand) {
  uint32_t first = s_lineVertices.Count();
  // Room for three vertices is required even when only two follow. A full collection leaves this
  // string out for the frame.
  if (first + 3 > kMaxVertices) return;
  *s_lineVertices.New() = top * world;
  *s_lineVertices.New() = bottom * world;
  if (hand) {
    *s_lineVertices.New() = *hand * world;
    AddIndices(s_lineIndices, first, {0, 2, 2, 1});
  } else {
    AddIndices(s_lineIndices, first, {0, 1});
  }
}

}  // namespace

void CGUnit_C::AttachRangedWeaponToHand(HMODEL model) {
  uint64_t info = 0;
  if (!model || !GetWeaponInfo(2, false, &info)) return;
  // A model built for another display than the unit's current one gets no weapon.
  if (m_builtDisplayId != m_obj[UNIT_FIELD_DISPLAYID]) return;
  // Thrown and right-handed ranged weapons (inventory types 25, 26) are held in the main
  // hand, the others in the off hand.
  uint32_t inventoryType = uint32_t(info >> 24) & 0xFF;
  ObjectModelItemAttachRanged(model, GetWeaponDisplayId(2), inventoryType == 25 || inventoryType == 26);
  // A player drawing its bow wears the first quiver of its inventory.
  if (!IsA(TYPEMASK_PLAYER) || !IsDrawingBow()) return;
  const CGItem_C* quiver = GetBag() ? GetBag()->FindItemByClass(kItemClassQuiver, 0, 0) : nullptr;
  if (!quiver) return;
  UnitComponentShowQuiver(m_guid, quiver->GetDisplayID());
}

// The caller owns the returned handle and must release it. Only inventory types 15 (off hand) and
// 26 (main hand) give a bow; other types give null, so they have neither pull nor string.
HMODEL CGUnit_C::GetBowModel() const {
  uint64_t info = 0;
  if (!IsDrawingBow() || !GetWeaponInfo(2, false, &info)) return nullptr;
  uint32_t inventoryType = uint32_t(info >> 24) & 0xFF;
  uint32_t point = inventoryType == 15 ? kOffHand : inventoryType == 26 ? kMainHand : 0;
  if (!point) return nullptr;
  HMODEL model = GetModel();
  if (!model) return nullptr;
  HMODEL bow = ObjectModelGetFirstAttached(model, point);
  // Only the unit model's reference ends here; the bow's passes to the caller.
  Release(model);
  return bow;
}

// Zero puts the bow back to animation 0. Another duration plays the pull, stretched or squeezed to
// last that long.
void CGUnit_C::PlayBowAnimation(uint32_t durationMs) {
  if (!IsPlayingRangedAnimation()) return;
  HMODEL bow = GetBowModel();
  if (!bow) return;
  if (!durationMs) {
    ObjectModelSetAnimation(bow, 0, 0);
  } else if (ObjectModelSetAnimation(bow, kBowPull, 0)) {
    // The projectile is attached only once the pull animation has been accepted, and only if the
    // unit has a projectile model.
    HMODEL model = m_projectileModel ? GetModel() : nullptr;
    if (model) ObjectModelAttach(model, kProjectilePoint, m_projectileModel, 1.0f);
    Release(model);
    uint32_t pull = 0;
    // Speed is the sequence's own length over the wanted one: a 1000 ms pull over 2000 ms runs at
    // 0.5. A missing or zero length leaves the speed as it is.
    if (ObjectModelGetSequenceDuration(bow, kBowPull, &pull) && pull)
      ObjectModelSetAnimationSpeed(bow, float(pull) / float(durationMs), false);
  }
  Release(bow);
}

// Ends the draw: the projectile leaves the hand, the bow goes back to rest and the quiver's clock
// starts. The clock and flag are set even when the unit has no model or bow.
void CGUnit_C::ReleaseBowDraw() {
  if (HMODEL model = GetModel()) {
    ObjectModelDetachAllAt(model, kProjectilePoint);
    Release(model);
  }
  PlayBowAnimation(0);
  // AddBowstringVibration measures the quiver from this time; -1 there means that none is running.
  m_bowReleaseTime = int32_t(MovementNow());
  m_unitFlags &= ~UNITFLAG_BOW_PULLED;
}

void CGUnit_C::OnTransformApplied() {
  if (IsDrawingBow()) UpdateBowstring(WorldFrameCameraPosition());
}

// Adds at most one string for this unit, chosen by the animation on its spine: quivering or
// straight after the shot, bent through the hand while loading or holding, none otherwise.
void CGUnit_C::UpdateBowstring(const C3Vector& camera) {
  HMODEL bow = GetBowModel();
  if (!bow) return;
  C3Vector top, bottom, nock;
  // Both ends are required. The nock is optional, since only the quiver uses it.
  bool ends =
      EventWorldPosition(bow, kStringTop, camera, &top) && EventWorldPosition(bow, kStringBottom, camera, &bottom);
  bool hasNock = ends && EventWorldPosition(bow, kNockPoint, camera, &nock);
  // Released before the early return below, so that no path keeps the handle.
  Release(bow);
  if (!ends) return;
  C44Matrix world;
  GetWorldMatrix(&world);
  // The ends are taken back into model space because the drawing hand is read there; AddString and
  // the quiver then apply the world matrix to all points alike.
  C44Matrix toModel = world.AffineInverseScaled(GetRenderScale());
  top = top * toModel;
  bottom = bottom * toModel;
  uint32_t upper = m_currentAnims[ANIMBONE_SPINE];
  if (upper == kAttackBow) {
    // False means that no quiver is running, and the straight string is drawn instead.
    if (hasNock && AddBowstringVibration(world, top, bottom, nock * toModel)) return;
    AddString(world, top, bottom, nullptr);
    return;
  }
  // While loading, the string appears only once the pulled flag is set; ReleaseBowDraw clears it
  // again.
  if (upper == ANIM_LOAD_BOW && !(m_unitFlags & UNITFLAG_BOW_PULLED)) return;
  if (upper != ANIM_LOAD_BOW && upper != ANIM_HOLD_BOW) return;
  C3Vector hand;
  HMODEL model = GetModel();
  // Unlike the bow's points, this one is asked for with true and used as model space directly,
  // without the camera. If it fails the string is drawn straight.
  bool hasHand = model && ObjectModelGetEventObjectPosition(model, kDrawingHand, true, &hand);
  Release(model);
  AddString(world, top, bottom, hasHand ? &hand : nullptr);
}

// Returns true when the string has been dealt with, and false when the caller should draw a plain
// line.
bool CGUnit_C::AddBowstringVibration(const C44Matrix& world, const C3Vector& top, const C3Vector& bottom,
                                     const C3Vector& nock) {
  if (m_bowReleaseTime == -1) return false;
  int32_t elapsed = int32_t(MovementNow()) - m_bowReleaseTime;
  if (elapsed < 0) elapsed = 0;
  // Past the limit the clock is reset to -1, so later calls stop at the first test. At exactly
  // 1000 ms the quad is still added, with no width.
  if (elapsed > kQuiverMs) {
    m_bowReleaseTime = -1;
    return false;
  }
  uint32_t first = s_quadVertices.Count();
  // Returns true although nothing is added, so a full quad collection does not fall back to a
  // line.
  if (first + 5 > kMaxVertices) return true;
  C3Vector middle = (top + bottom) * 0.5f;
  // The swing starts at 0.33 of the distance from the string's middle to the nock and shrinks
  // linearly: at 500 ms it is 0.165, at 1000 ms zero.
  float k = (1.0f - float(elapsed) * 0.001f) * 0.33f;
  C3Vector offset = (nock - middle) * k;
  const C3Vector points[5] = {top, middle - offset, middle + offset, bottom, middle};
  // The ends and middle are half opaque and the two side points transparent, so the blur fades
  // outwards.
  const uint32_t colors[5] = {0x7FFFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu};
  for (uint32_t i = 0; i < 5; ++i) *s_quadVertices.New() = {points[i] * world, colors[i]};
  // Four triangles share the middle vertex 4, two towards the top and two towards the bottom.
  AddIndices(s_quadIndices, first, {0, 1, 4, 0, 4, 2, 4, 1, 3, 2, 4, 3});
  return true;
}

void UnitDrawBowstrings(const C3Vector& camera) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (s_lineIndices.Count() && hooks.drawBowstringLines)
    hooks.drawBowstringLines(s_lineVertices.Ptr(), s_lineVertices.Count(), s_lineIndices.Ptr(), s_lineIndices.Count(),
                             camera);
  // Emptied even when no hook is installed; otherwise strings would pile up from frame to frame.
  s_lineVertices.SetCount(0);
  s_lineIndices.SetCount(0);
}

void UnitDrawBowstringVibrations(const C3Vector& camera) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (s_quadVertices.Count() && hooks.drawBowstringQuads)
    hooks.drawBowstringQuads(s_quadVertices.Ptr(), s_quadVertices.Count(), s_quadIndices.Ptr(), s_quadIndices.Count(),
                             camera);
  s_quadVertices.SetCount(0);
  s_quadIndices.SetCount(0);
}

// The pointers lead into the live collection, so read them before more strings are added or the
// frame's are drawn.
uint32_t UnitBowstringLineVertices(const C3Vector** vertices, const uint16_t** indices, uint32_t* indexCount) {
  *vertices = s_lineVertices.Ptr();
  *indices = s_lineIndices.Ptr();
  *indexCount = s_lineIndices.Count();
  return s_lineVertices.Count();
}

uint32_t UnitBowstringQuadVertices(const BOWSTRINGVERTEX** vertices, const uint16_t** indices, uint32_t* indexCount) {
  *vertices = s_quadVertices.Ptr();
  *indices = s_quadIndices.Ptr();
  *indexCount = s_quadIndices.Count();
  return s_quadVertices.Count();
}

void UnitBowstringsShutdown() {
  s_lineVertices.Clear();
  s_lineIndices.Clear();
  s_quadVertices.Clear();
  s_quadIndices.Clear();
}
