// Where the unit's model stands each frame: its world matrix (pitched while
// swimming forward, laid on the ground in lying poses, moved by a hit's flinch), the
// character texture finished before placement, the floating name's anchor, and the
// world frame's display step with the visibility it keeps.
#include <cmath>

#include "CGGameObject_C.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"
#include "UnitAnimationCalls.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"
#include "UnitDisplayFrame.h"

namespace {

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

const float kTwoPi = 6.28318531f;
const uint32_t kGroundKind = 2;
const uint32_t kNameAnchor = 22, kRiderNameAnchor = 23;
const uint32_t kShipType = 15;

// Where the model stands before a hit's flinch.
void PlacementMatrix(const CGUnit_C& unit, C44Matrix* out) {
  const uint32_t swimmingForward = MOVEFLAG_SWIMMING | MOVEFLAG_FORWARD;
  if ((unit.m_move.m_flags & swimmingForward) == swimmingForward) {
    C44Matrix matrix;
    matrix.Translate(unit.GetPosition());
    matrix.Rotate(unit.GetRenderFacing(), C3Vector(0, 0, 1), true);
    matrix.Rotate(kTwoPi - unit.m_move.m_pitch, C3Vector(0, 1, 0), true);
    matrix.Scale(unit.GetRenderScale());
    *out = matrix;
    return;
  }
  // Lying down, the body follows the ground as far as the pose has gone.
  // The pose's progress is asked of the model only for the poses that follow it.
  uint32_t root = unit.m_currentAnims[ANIMBONE_ROOT];
  auto progress = [&unit] { return unit.m_model ? ObjectModelGetSequenceProgress(unit.m_model) : 0.0f; };
  float blend = -1.0f;
  if (unit.IsPlayingDeathPose() || root == ANIM_SLEEP_DOWN)
    blend = progress();
  else if (unit.m_move.IsSplineFlyer() || root == ANIM_SLEEP)
    blend = 1.0f;
  else if (root == ANIM_SLEEP_UP)
    blend = 1.0f - progress();
  if (blend >= 0.0f && unit.m_model) {
    ObjectModelGetGroundMatrixBlended(unit.m_model, unit.GetPosition(), unit.GetUpVector(), unit.GetRenderFacing(),
                                      unit.GetRenderScale(), kGroundKind, blend, out);
    return;
  }
  unit.CGObject_C::GetWorldMatrix(out);
}

}  // namespace

void CGUnit_C::GetWorldMatrix(C44Matrix* out) const {
  PlacementMatrix(*this, out);
  ApplyHitFlinch(out);
}

int32_t CGUnit_C::UpdateModelPosition(uint32_t flags) {
  if ((flags & 1) && !UnitComponentFinishTextures(m_guid)) return 0;
  return CGObject_C::UpdateModelPosition(flags);
}

void CGUnit_C::OnTargetChanged() {
  if (!m_nameRecord) return;
  bool riderPoint = IsRiding() && m_model && ObjectModelHasLinkPoint(m_model, kRiderNameAnchor);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (hooks.nameRecordSetAnchor)
    hooks.nameRecordSetAnchor(m_nameRecord, m_model, riderPoint ? kRiderNameAnchor : kNameAnchor);
  MarkPlayerNameDirty();
}

void CGUnit_C::UpdateVisibility() {
  bool wasVisible = m_unitStateFlags & UNITSTATE_VISIBLE;
  bool visible = m_unitStateFlags & UNITSTATE_VISITED;
  m_unitStateFlags &= ~(UNITSTATE_VISIBLE | UNITSTATE_VISITED);
  if (visible) m_unitStateFlags |= UNITSTATE_VISIBLE;
  if (wasVisible && !visible) {
    if (UnitClientHooks().unitCombatEndVisuals) UnitClientHooks().unitCombatEndVisuals(m_guid);
    FreeImpacts();
    ReleaseNamePlate();
  } else if (!(UnitGlobalsGetFlags() & 0x1) || IsDeadOrGhost()) {
    ReleaseNamePlate();
  }
}

void CGUnit_C::UpdateDisplayFrame() {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  // Arriving on a ship, the loading screen waits for the ship's model.
  if (IsActivePlayer() && hooks.loadingScreenShown && hooks.loadingScreenShown()) {
    CGObject_C* transport = ClntObjMgrFindObject(m_move.m_transportGUID);
    bool ship = transport && transport->IsA(TYPEMASK_GAMEOBJECT) &&
                static_cast<CGGameObject_C*>(transport)->GetObjectType() == kShipType;
    if ((!ship || (transport->m_worldEntity && transport->IsModelLoaded())) && hooks.loadingScreenHide)
      hooks.loadingScreenHide();
  }
  if (m_timedEmote && int32_t(m_timedEmote - MovementNow()) <= 0) {
    m_timedEmote = 0;
    UnitAnimStop(*this, m_timedEmoteAnim);
    UnitAnimUpdateBase(*this);
  }
  if (hooks.moveLoopingSounds) hooks.moveLoopingSounds(m_guid, GetPosition());
  UpdateVisibility();
  // A unit outside the world has nothing to place.
  if (!m_worldEntity) return;
  UnitAnimUpdateHeadLook(*this);
  UpdateWorldTransform();
}

void UnitUpdateDisplayFrames() {
  ClntObjMgrEnumObjects(
      [](uint64_t guid, void*) -> int32_t {
        CGObject_C* object = ClntObjMgrFindObject(guid);
        if (object && object->IsA(TYPEMASK_UNIT) && !object->IsDisabled())
          static_cast<CGUnit_C*>(object)->UpdateDisplayFrame();
        return 1;
      },
      nullptr);
}
