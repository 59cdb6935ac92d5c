// The unit's head look, strafe turn and the facing its model shows: the model
// turns smoothly toward a changed facing, its spine and head taking part of the
// turn and the in-place shuffles playing while the feet catch up.
#include <cmath>
#include <cstdio>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"
#include "UnitAnimationInternal.h"

namespace {

// The key-bone ids the looks turn.
const uint32_t kRootObject = 26;
const uint32_t kSpineObject = 4;
const uint32_t kHeadObject = 6;

const float kPi = 3.14159265f;
const float kTwoPi = 6.28318531f;
const float kEpsilon = 2.3841858e-7f;
const float kMaxLook = 0.6981317f;        // 40 degrees
const float kHeadLookCosine = 0.76604f;   // about 40 degrees off the facing
const float kPureStrafe = 0.78539816f;    // 45 degrees
const float kMovingStrafe = 0.39269908f;  // 22.5 degrees

// Brings an angle into -pi to pi, the shorter way round: 3.5 becomes 3.5 - 6.283 = -2.783. It
// steps one turn at a time, so it suits differences of a few turns.
float Wrap(float angle) {
  while (angle > kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
  return angle;
}

float WrapPositive(float angle) {
  angle = std::fmod(angle, kTwoPi);
  // fmod keeps the sign of its input, so a negative remainder needs one more turn: -1 becomes
  // 5.283.
  return angle < 0.0f ? angle + kTwoPi : angle;
}

void Look(HMODEL model, uint32_t object, float angle) {
  if (model) ObjectModelSetObjectLookDirection(model, object, NQuorrel::C3Vector(cosf(angle), sinf(angle), 0.0f));
}

void ClearLook(HMODEL model, uint32_t object) {
  if (model) ObjectModelClearObjectLookDirection(model, object);
}

uint64_t FieldGuid(const CGUnit_C& unit, uint32_t word) {
  // The low half of a GUID is in the first word and the high half in the next.
  return uint64_t(unit.m_obj[word]) | uint64_t(unit.m_obj[word + 1]) << 32;
}

bool IsDead(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_HEALTH]) <= 0; }

// The ground angle from one point toward another.
float FacingToward(const NQuorrel::C3Vector& from, const NQuorrel::C3Vector& to) {
  return WrapPositive(atan2f(to.y - from.y, to.x - from.x));
}

}  // namespace

void CGUnit_C::UpdateHeadLook() {
  uint64_t target = IsActivePlayer() ? m_localTarget : FieldGuid(*this, UNIT_FIELD_TARGET);
  // With nothing to look at, or a root animation that forbids it, the head is left to the strafe
  // turn.
  if (!target || (UnitAnimFlags(m_currentAnims[ANIMBONE_ROOT]) & ANIMFLAG_NO_HEAD_LOOK)) {
    UpdateStrafeTurn();
    return;
  }
  CGObject_C* object = ClntObjMgrFindObject(target);
  if (object && object->IsA(TYPEMASK_UNIT) && !m_combat.victim) LookAtTarget();
}

void CGUnit_C::LookAtTarget() {
  uint64_t target = IsActivePlayer() ? m_localTarget : FieldGuid(*this, UNIT_FIELD_TARGET);
  CGObject_C* object = target ? ClntObjMgrFindObject(target) : nullptr;
  if (!object) return;
  // The renderer gives no attachment positions: the look runs between the units' heads
  // as their model heights place them.
  NQuorrel::C3Vector from = GetPosition();
  NQuorrel::C3Vector to = object->GetPosition();
  from.z += m_modelHeight * GetRenderScale();
  to.z += object->m_modelHeight * object->GetRenderScale();
  NQuorrel::C3Vector d(to.x - from.x, to.y - from.y, to.z - from.z);
  float length = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
  // Two heads at the same point give no direction, and the division below would be by almost zero.
  if (length < kEpsilon) return;
  d = NQuorrel::C3Vector(d.x / length, d.y / length, d.z / length);
  float facing = GetRenderFacing();
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  // d has its full 3D length but only its ground part is compared, so height narrows the cone: a
  // target straight ahead but 45 degrees up gives 0.707 and is not looked at.
  if (d.x * cosf(facing) + d.y * sinf(facing) > kHeadLookCosine) {
    if (!UnitModelHasObject(model, kHeadObject)) {
      char text[320];
      snprintf(text, sizeof(text), "UNITMISSINGBONE|%s|%d", UnitAnimUnitName(*this), int32_t(kHeadObject));
      UnitAnimSysMsg(2, 8, text);
    }
    // The look in the model's own frame.
    float c = cosf(-facing), s = sinf(-facing);
    // Turning by -facing makes ahead the x axis: with a facing of pi/2 and a target along +y, (0,
    // 1) becomes (1, 0).
    if (model)
      ObjectModelSetObjectLookDirection(model, kHeadObject,
                                        NQuorrel::C3Vector(d.x * c - d.y * s, d.x * s + d.y * c, d.z));
    m_unitStateFlags |= UNITSTATE_HEAD_LOOK;
  } else if (m_unitStateFlags & UNITSTATE_HEAD_LOOK) {
    // The flag records that LookAtTarget set the look, so it clears the head only once after the
    // target leaves the cone.
    ClearLook(model, kHeadObject);
    m_unitStateFlags &= ~UNITSTATE_HEAD_LOOK;
  }
}

void CGUnit_C::UpdateStrafeTurn() {
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  uint32_t flags = m_move.m_flags;
  if (!(flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) || (flags & MOVEFLAG_SWIMMING) ||
      m_move.m_jumpVelocity != 0.0f) {
    ClearLook(model, kRootObject);
    ClearLook(model, kSpineObject);
    ClearLook(model, kHeadObject);
    return;
  }
  float angle = (flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) ? kMovingStrafe : kPureStrafe;
  if (flags & MOVEFLAG_STRAFE_RIGHT) angle = -angle;
  // Backing up mirrors the turn: right with forward gives -22.5 degrees, right with backward gives
  // +22.5.
  if (flags & MOVEFLAG_BACKWARD) angle = -angle;
  Look(model, kRootObject, angle);
  // Spine and head each take half the angle the other way, so together they cancel the root's
  // turn: -45 at the root, +22.5 on each.
  Look(model, kSpineObject, -angle * 0.5f);
  Look(model, kHeadObject, -angle * 0.5f);
}

// A false answer holds back only the shuffle animations; UpdateDisplayFacing still turns the
// model.
bool CGUnit_C::CanTurnInPlace() const {
  if (m_move.m_flags & MOVEFLAG_SWIMMING) return false;
  // The melee target is not looked at while stunned, confused, fleeing or the like.
  if (m_combat.victim && !(m_obj[UNIT_FIELD_FLAGS] & (0x40000u | 0x20000u | 0x800000u | 0x400000u))) return false;
  if (GetPlayerDataGUID()) return false;
  return GetStandState() == 0;
}

void CGUnit_C::UpdateDisplayFacing() {
  uint32_t flags = m_move.m_flags;
  float d = m_targetFacing - m_displayFacing;
  if (flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) {
    // The looks are not touched here, because UpdateStrafeTurn sets the same spine and head
    // objects while strafing.
    m_displayFacing = m_targetFacing;
    return;
  }
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  if ((flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD | MOVEFLAG_FALLING)) || std::fabs(d) < kEpsilon) {
    ClearLook(model, kSpineObject);
    ClearLook(model, kHeadObject);
    m_displayFacing = m_targetFacing;
    if (IsShuffling()) PlayAnimation(ANIM_STOP);
    return;
  }
  if (IsDead(*this) || IsInCombat() || m_currentSpell || m_obj[UNIT_CHANNEL_SPELL] || (flags & MOVEFLAG_SWIMMING)) {
    m_displayFacing = m_targetFacing;
    return;
  }
  float e = Wrap(d);
  float gap = std::fabs(e);
  float sign = e >= 0.0f ? 1.0f : -1.0f;
  float turned = 0.0f;
  if (!(m_turnModes & TURNMODE_TURNING)) {
    // Catches up at twice the turn rate from the moment turning stopped: at 3.14 radians a second,
    // 100 ms gives 0.628. The signed difference also holds when the millisecond clock wraps. While
    // the unit is still turning, turned stays 0.
    turned = 2.0f * float(int32_t(MovementNow() - m_turnStartTime)) * m_move.m_turnRate * 0.001f;
    if (turned > gap) turned = gap;
  }
  float absorbed = 0.0f;
  float left;
  if (std::fabs(gap - turned) >= kEpsilon) {
    // The turned part counts twice, as the original turn does.
    float s = gap - 2.0f * turned;
    bool autoMoving = IsAutoMoving();
    // With both bones present, no auto-move and nothing turned yet, a gap of 1.2 gives the spine
    // 0.3 and the head 0.9 cut to 0.698: 0.998 is absorbed and 0.202 is left. An auto-moving unit
    // uses the spine alone, up to 40 degrees.
    float spine = autoMoving ? s : s * 0.25f;
    if (spine > kMaxLook) spine = kMaxLook;
    Look(model, kSpineObject, sign * std::fabs(spine));
    // A model without the bone shows none of its share, so the head is offered that part as well.
    if (UnitModelHasObject(model, kSpineObject)) absorbed = spine;
    float head = s - absorbed;
    float headMax = autoMoving ? 0.0f : kMaxLook;
    if (head > headMax) head = headMax;
    Look(model, kHeadObject, sign * std::fabs(head));
    if (UnitModelHasObject(model, kHeadObject)) absorbed += head;
    left = s - absorbed;
  } else {
    ClearLook(model, kSpineObject);
    ClearLook(model, kHeadObject);
    left = gap - turned;
  }
  if (CanTurnInPlace()) {
    // While steering, the feet step only once spine and head can take no more; after turning
    // stops, they step while the model catches up.
    bool shuffle = (m_turnModes & TURNMODE_STEERING)
                       ? left > kEpsilon
                       : !(m_turnModes & TURNMODE_TURNING) && std::fabs(turned) >= kEpsilon;
    uint32_t step = e >= 0.0f ? ANIM_SHUFFLE_LEFT : ANIM_SHUFFLE_RIGHT;
    if (shuffle) {
      // An unfinished step is not started again on each frame.
      if (!IsPlayingAnimation(step)) PlayAnimation(step);
    } else if (IsShuffling()) {
      PlayAnimation(ANIM_STOP);
    }
  }
  // The model stays behind the target by what spine and head absorbed, so that amount is the gap
  // the next frame works on.
  m_displayFacing = m_targetFacing - sign * std::fabs(absorbed);
}

void CGUnit_C::UpdateTargetFacing() {
  uint32_t flags = m_move.m_flags;
  if (IsActivePlayer() && IsActiveMover()) {
    // The player's own steering is followed at once; the smoothing further down is for the other
    // units.
    m_targetFacing = m_move.m_facing;
    bool turning = flags & MOVEFLAG_MASK_TURNING;
    if (turning) {
      m_turnModes |= TURNMODE_TURNING;
    } else {
      // Only the frame in which turning ends sets the clock that UpdateDisplayFacing measures the
      // catch-up from.
      if (m_turnModes & TURNMODE_TURNING) m_turnStartTime = MovementNow();
      m_turnModes &= ~TURNMODE_TURNING;
    }
    m_turnModes = turning ? (m_turnModes | TURNMODE_STEERING) : (m_turnModes & ~TURNMODE_STEERING);
    return;
  }
  float desired = m_move.m_facing;
  // Only a unit that is standing still with no emote state may turn toward a target; the others
  // keep their movement facing.
  if (!(flags & MOVEFLAG_MASK_HORIZONTAL) && GetStandState() == 0 && !m_obj[UNIT_NPC_EMOTESTATE] &&
      !(m_obj[UNIT_FIELD_FLAGS] & 0x40000)) {
    if (m_unitFlags & 0x1) {
      desired = m_combatFacing;
    } else if (!(IsA(TYPEMASK_PLAYER) && (m_obj[UNIT_FIELD_FLAGS] & 0x8))) {
      uint64_t toward = FieldGuid(*this, UNIT_FIELD_TARGET);
      if (!toward) toward = GetPlayerDataGUID();
      // The unit's own GUID is left out, since the angle from a point to itself means nothing.
      CGObject_C* object = toward && toward != GetGUID() ? ClntObjMgrFindObject(toward) : nullptr;
      if (object) desired = FacingToward(m_move.m_position, object->GetPosition());
    }
  }
  float d = desired - m_targetFacing;
  if (std::fabs(d) > 0.01f) {
    d = Wrap(d);
    // A change of direction discards the history, so old steps the other way cannot hold back the
    // new turn.
    if ((d >= 0.0f) != (m_facingSteps[0] >= 0.0f)) m_facingSteps[0] = 0.0f;
    if (m_facingSteps[0] == 0.0f) {
      // Filling all four with d makes the first average equal to d, so the first step is not cut.
      for (float& step : m_facingSteps) step = d;
    } else {
      for (int i = 3; i > 0; --i) m_facingSteps[i] = m_facingSteps[i - 1];
      m_facingSteps[0] = d;
      // After three steps of 0.4, a d of 0.8 averages 0.5: d is cut to 0.5 and the facing moves
      // 0.25.
      float average = (m_facingSteps[0] + m_facingSteps[1] + m_facingSteps[2] + m_facingSteps[3]) * 0.25f;
      // Toward zero: a step larger than the recent average is cut to it.
      if (std::fabs(d) > std::fabs(average)) d = average;
    }
    // Half of the difference is taken per call, so the turn slows as it nears its goal; below 0.01
    // the facing is set exactly.
    m_targetFacing = WrapPositive(m_targetFacing + d * 0.5f);
  } else {
    m_targetFacing = desired;
    m_facingSteps[0] = 0.0f;
  }
}

// Sets the target facing and clears the step history but leaves m_displayFacing alone; a caller
// that wants the model to snap must copy it, as PostUpdateFrame does.
void CGUnit_C::ResetDisplayFacing(float facing) {
  m_targetFacing = WrapPositive(facing);
  for (float& step : m_facingSteps) step = 0.0f;
}

float CGUnit_C::GetTargetDisplayFacing() const { return MovementFacingToWorld(m_move, m_targetFacing); }

float CGUnit_C::GetRenderFacing() const { return MovementFacingToWorld(m_move, m_displayFacing); }

void CGUnit_C::PostUpdateFrame() {
  // The first frame in view shows the facing as it is.
  if (!(m_objectFlags & OBJFLAG_SEEN)) {
    ResetDisplayFacing(m_move.m_facing);
    m_displayFacing = m_targetFacing;
  }
  // The target comes first, because the display facing moves toward the value set in this same
  // frame.
  UpdateTargetFacing();
  UpdateDisplayFacing();
  UpdateWaterRipples(0);
  // Set after the test above, so only a frame that finds the flag clear skips the smooth turn.
  SetFlag(OBJFLAG_SEEN, true);
  CGObject_C::PostUpdateFrame();
}
