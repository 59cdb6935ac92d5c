// Bringing the active mover in line with the control bits: each kind of motion
// compares the signed sum of its held bits with what was started on the mover and
// starts or stops it through the unit's movement operations.
#include <algorithm>

#include "Camera/InputControl.h"
#include "Camera/InputControlInternal.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitMovement.h"

namespace {

const uint32_t kImmobilizedFlags = 0x200u | MOVEFLAG_ROOTED;
const uint32_t kUnitFlagStunned = 0x40000u;
const uint32_t kUnitFlagPlayerControlled = 0x8u;

int32_t Held(uint32_t bits, uint32_t bit) { return (bits & bit) ? 1 : 0; }

void StandUp(CGUnit_C& mover) {
  if (mover.GetStandState() != 0) mover.SetStandState(0);
}

// The forced stops of a mover that may not walk or turn only reach a mover the
// player's side moves.
bool MayStop(const CGUnit_C& mover) { return (mover.m_obj[UNIT_FIELD_FLAGS] & kUnitFlagPlayerControlled) != 0; }

}  // namespace

uint32_t InputControlNow() { return MovementNow(); }

uint32_t InputControlMoveTime(uint32_t time) {
  uint32_t now = InputControlNow();
  if (int32_t(time - now) > 0) time = now;
  uint32_t last = MovementGetLastUpdateTime();
  if (last && int32_t(time - last) < 0) time = last;
  return time;
}

CGUnit_C* InputControlMover() {
  uint64_t guid = UnitGetActiveMover();
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool InputControlMoverMayAct(const CGUnit_C& mover) {
  return int32_t(mover.m_obj[UNIT_FIELD_HEALTH]) > 0 && mover.IsControlledByActivePlayer();
}

bool InputControlImmobilized(const CGUnit_C& mover) { return (mover.m_move.m_flags & kImmobilizedFlags) != 0; }

bool InputControlStunned(const CGUnit_C& mover) { return (mover.m_obj[UNIT_FIELD_FLAGS] & kUnitFlagStunned) != 0; }

void InputControlSetFacingLocal(CGUnit_C& mover, float facing) { MovementSetFacing(mover.m_move, facing); }

void CGInputControl::SyncMover(uint32_t time, bool enabled) {
  CGUnit_C* mover = InputControlMover();
  if (!mover) return;
  time = InputControlMoveTime(time);
  bool mayMove = enabled && InputControlMoverMayAct(*mover);
  bool canWalk = mayMove && !InputControlImmobilized(*mover);
  bool canTurn = mayMove && !InputControlStunned(*mover);
  uint32_t bits = m_controlBits;
  if (canWalk) {
    // Forward and backward: both mouse buttons run forward, so does auto-run.
    const uint32_t both = INPUTCONTROL_TURN_OR_ACTION | INPUTCONTROL_CAMERA_OR_SELECT;
    int32_t s = Held(bits, INPUTCONTROL_FORWARD) + ((bits & both) == both ? 1 : 0) - Held(bits, INPUTCONTROL_BACKWARD) +
                Held(bits, INPUTCONTROL_AUTORUN);
    // A sum that changed sign in one step (backward pressed during auto-run)
    // stops the started movement before the other way starts.
    if (s && (m_controlBits & INPUTCONTROL_MOVING) && m_movingBackward != (s < 0)) {
      mover->StopMove(time);
      m_controlBits &= ~INPUTCONTROL_MOVING;
    }
    if (s) {
      StandUp(*mover);
      if (!(m_controlBits & INPUTCONTROL_MOVING)) {
        mover->StartMove(time, s > 0);
        m_controlBits |= INPUTCONTROL_MOVING;
        m_movingBackward = s < 0;
      }
    } else if (m_controlBits & INPUTCONTROL_MOVING) {
      mover->StopMove(time);
      m_controlBits &= ~INPUTCONTROL_MOVING;
    }
    // Strafing; with the steering button held the turn keys strafe.
    bool steering = bits & INPUTCONTROL_TURN_OR_ACTION;
    s = Held(bits, INPUTCONTROL_STRAFE_LEFT) - Held(bits, INPUTCONTROL_STRAFE_RIGHT);
    if (steering) s += Held(bits, INPUTCONTROL_TURN_LEFT) - Held(bits, INPUTCONTROL_TURN_RIGHT);
    if (s) {
      StandUp(*mover);
      if (!(m_controlBits & INPUTCONTROL_STRAFING)) {
        mover->StartStrafe(time, s > 0);
        m_controlBits |= INPUTCONTROL_STRAFING;
      }
    } else if (m_controlBits & INPUTCONTROL_STRAFING) {
      mover->StopStrafe(time);
      m_controlBits &= ~INPUTCONTROL_STRAFING;
    }
  } else {
    if (!canTurn) mover->StopTracking(false, false);
    if (m_controlBits & INPUTCONTROL_MOVING) {
      if (MayStop(*mover)) mover->StopMove(time);
      m_controlBits &= ~INPUTCONTROL_MOVING;
    }
    if (m_controlBits & INPUTCONTROL_STRAFING) {
      if (MayStop(*mover)) mover->StopStrafe(time);
      m_controlBits &= ~INPUTCONTROL_STRAFING;
    }
    m_controlBits &= ~INPUTCONTROL_AUTORUN;
  }
  if (!canTurn) {
    if (m_controlBits & INPUTCONTROL_TURNING) {
      if (MayStop(*mover)) mover->StopTurn(time);
      m_controlBits &= ~INPUTCONTROL_TURNING;
    }
    if (m_controlBits & INPUTCONTROL_PITCHING) {
      if (MayStop(*mover)) mover->StopPitch(time);
      m_controlBits &= ~INPUTCONTROL_PITCHING;
    }
    return;
  }
  // Turning and (while swimming) pitching, unless the mouse steers.
  if (bits & INPUTCONTROL_TURN_OR_ACTION) return;
  int32_t s = Held(bits, INPUTCONTROL_TURN_LEFT) - Held(bits, INPUTCONTROL_TURN_RIGHT);
  if (s) {
    if (mover->GetStandState() == 0 && !(m_controlBits & INPUTCONTROL_TURNING)) {
      mover->StartTurn(time, s > 0);
      m_controlBits |= INPUTCONTROL_TURNING;
    }
  } else if (m_controlBits & INPUTCONTROL_TURNING) {
    mover->StopTurn(time);
    m_controlBits &= ~INPUTCONTROL_TURNING;
  }
  if (!(mover->m_move.m_flags & MOVEFLAG_SWIMMING)) return;
  s = Held(bits, INPUTCONTROL_PITCH_UP) - Held(bits, INPUTCONTROL_PITCH_DOWN);
  if (s) {
    if (!(m_controlBits & INPUTCONTROL_PITCHING)) {
      mover->StartPitch(time, s > 0);
      m_controlBits |= INPUTCONTROL_PITCHING;
    }
  } else if (m_controlBits & INPUTCONTROL_PITCHING) {
    mover->StopPitch(time);
    m_controlBits &= ~INPUTCONTROL_PITCHING;
  }
}

void CGInputControl::SetActiveMover() {
  uint64_t player = ClntObjMgrGetActivePlayer();
  if (player && !UnitGetActiveMover()) UnitSetActiveMover(player);
}

void CGInputControl::ClearActiveMover() {
  uint64_t player = ClntObjMgrGetActivePlayer();
  if (player && UnitGetActiveMover() == player) UnitSetActiveMover(0);
}
