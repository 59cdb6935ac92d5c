// The player's movement commands, the movement report hook and the animation a
// movement change brings.
#include <cmath>

#include "Base/CDataStore.h"
#include "MoveInfo.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitMovementInternal.h"
#include "UnitTracking.h"

namespace {

// Turns the player's commands into timed movement events, and movement reports into animations and
// messages to the server. Commands queue events on m_move through MovementAddEvent, many after
// ending automatic movement and checking that the unit may move. UnitOnMovementReport takes a
// reported opcode, lets OnMovementAnimation pick the animation for any known unit, then sends
// messages and runs the heartbeat for the active mover alone. SendSpeedCheat skips the event
// queue: it sets the speed directly and sends it.
constexpr uint32_t kImmobilized = 0x200 | MOVEFLAG_ROOTED;
// This bit and kFixedPose are tested in UNIT_FIELD_FLAGS, while kImmobilized is tested in the
// movement flags; the two sets must not be mixed.
constexpr uint32_t kStunned = 0x40000;
constexpr uint32_t kFixedPose = 0x4000;
// In radians, about 5.7 degrees.
constexpr float kMinAngleChange = 0.1f;

// Goes by the unit's field, not by IsRiding: a unit whose mount model was refused still counts as
// mounted here. Read as signed, so an id with its top bit set doesn't count.
bool Mounted(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0; }

bool Immobilized(const CGUnit_C& unit) {
  if (!(unit.m_move.m_flags & kImmobilized)) return false;
  MovementLog("0x%016llX: Immobilized\n", static_cast<unsigned long long>(unit.m_guid));
  return true;
}

void HeadLook(CGUnit_C& unit) { unit.UpdateHeadLook(); }

}  // namespace

// ---- commands ----

void CGUnit_C::InterruptForMovement(bool stopAutoMove, bool keepLoot) {
  // Tracking steers the unit through these same commands, so a command it issues itself must not
  // stop it.
  if (stopAutoMove && IsAutoMoving() && !UnitTrackingIssuesCommand()) StopTracking(false, false);
  if (!keepLoot) m_displayFacing = 0.0f;
}

void CGUnit_C::StartMove(uint32_t time, bool forward) {
  InterruptForMovement(true, false);
  // Checked after the interruption, so a rooted unit still loses its automatic movement even
  // though no step is queued.
  if (Immobilized(*this)) return;
  MovementAddEvent(m_move, time, forward ? PMOVE_START_FORWARD : PMOVE_START_BACKWARD);
}

void CGUnit_C::StopMove(uint32_t time) { MovementAddEvent(m_move, time, PMOVE_STOP); }

void CGUnit_C::StartStrafe(uint32_t time, bool left) {
  // A mounted unit can't strafe, and returning first leaves its automatic movement running.
  if (Mounted(*this)) return;
  InterruptForMovement(true, false);
  if (Immobilized(*this)) return;
  MovementAddEvent(m_move, time, left ? PMOVE_START_STRAFE_LEFT : PMOVE_START_STRAFE_RIGHT);
}

void CGUnit_C::StopStrafe(uint32_t time) {
  if (!Mounted(*this)) MovementAddEvent(m_move, time, PMOVE_STOP_STRAFE);
}

void CGUnit_C::StartTurn(uint32_t time, bool left) {
  InterruptForMovement(true, false);
  // Turning is barred by stun rather than by roots, so a rooted unit can still turn on the spot.
  if (m_obj[UNIT_FIELD_FLAGS] & kStunned) {
    MovementLog("0x%016llX: Stunned\n", static_cast<unsigned long long>(m_guid));
    return;
  }
  MovementAddEvent(m_move, time, left ? PMOVE_START_TURN_LEFT : PMOVE_START_TURN_RIGHT);
}

void CGUnit_C::StopTurn(uint32_t time) { MovementAddEvent(m_move, time, PMOVE_STOP_TURN); }

void CGUnit_C::StartPitch(uint32_t time, bool up) {
  MovementAddEvent(m_move, time, up ? PMOVE_START_PITCH_UP : PMOVE_START_PITCH_DOWN);
}

// Released pitch keys out of water change nothing.
void CGUnit_C::StopPitch(uint32_t time) {
  if (m_move.m_flags & MOVEFLAG_SWIMMING) MovementAddEvent(m_move, time, PMOVE_STOP_PITCH);
}

void CGUnit_C::SetFacing(uint32_t time, float facing) {
  InterruptForMovement(true, true);
  MovementAddEvent(m_move, time, PMOVE_SET_FACING, facing);
}

void CGUnit_C::SetWorldFacing(uint32_t time, float facing) {
  InterruptForMovement(true, true);
  MovementAddEvent(m_move, time, PMOVE_SET_WORLD_FACING, facing);
}

void CGUnit_C::SetPitch(uint32_t time, float pitch) { MovementAddEvent(m_move, time, PMOVE_SET_PITCH, pitch); }

void CGUnit_C::Jump(uint32_t time) {
  // A jump doesn't end automatic movement, unlike the walking, strafing and turning commands.
  InterruptForMovement(false, false);
  if (Immobilized(*this)) return;
  // A mounted unit jumps only while moving horizontally. Standing still, it asks the server for
  // the mount's special animation instead, unless it is turning or submerged.
  if (!Mounted(*this) || (m_move.m_flags & MOVEFLAG_MASK_HORIZONTAL)) {
    MovementAddEvent(m_move, time, PMOVE_JUMP);
    return;
  }
  if ((m_move.m_flags & MOVEFLAG_MASK_TURNING) || IsSubmerged()) return;
  if (IsActivePlayer()) OnMovementEvent();
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_MOUNTSPECIAL_ANIM)).Put64(m_guid);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

void CGUnit_C::StartSwim(uint32_t time) { MovementAddEvent(m_move, time, PMOVE_START_SWIM); }
void CGUnit_C::StopSwim(uint32_t time) { MovementAddEvent(m_move, time, PMOVE_STOP_SWIM); }

void CGUnit_C::SetRunSpeedEvent(uint32_t time, float speed) {
  MovementAddEvent(m_move, time, PMOVE_SET_RUN_SPEED, speed, nullptr);
}
void CGUnit_C::SetSwimSpeedEvent(uint32_t time, float speed) {
  MovementAddEvent(m_move, time, PMOVE_SET_SWIM_SPEED, speed, nullptr);
}

void CGUnit_C::SetRunMode(uint32_t time, bool run) {
  MovementAddEvent(m_move, time, run ? PMOVE_SET_RUN_MODE : PMOVE_SET_WALK_MODE);
}

// The walk flag is itself the answer: set, it asks for run mode; clear, for walk mode.
void CGUnit_C::ToggleRun(uint32_t time) { SetRunMode(time, m_move.m_flags & MOVEFLAG_WALK_MODE); }

void CGUnit_C::SendSpeedCheat(uint32_t time, uint32_t opcode, float value) {
  CMovement& m = m_move;
  switch (opcode) {
    case MSG_MOVE_SET_RUN_SPEED_CHEAT:
      MovementSetRunSpeed(m, value);
      UnitBaseAnimation(*this);
      break;
    case MSG_MOVE_SET_RUN_BACK_SPEED_CHEAT: MovementSetRunBackSpeed(m, value); break;
    case MSG_MOVE_SET_WALK_SPEED_CHEAT: MovementSetWalkSpeed(m, value); break;
    case MSG_MOVE_SET_SWIM_SPEED_CHEAT: MovementSetSwimSpeed(m, value); break;
    case MSG_MOVE_SET_SWIM_BACK_SPEED_CHEAT: MovementSetSwimBackSpeed(m, value); break;
    case MSG_MOVE_SET_ALL_SPEED_CHEAT:
      MovementSetRunSpeed(m, value);
      MovementSetWalkSpeed(m, value);
      MovementSetSwimSpeed(m, value);
      UnitBaseAnimation(*this);
      break;
    case MSG_MOVE_SET_TURN_RATE_CHEAT: MovementSetTurnRate(m, value); break;
    // An opcode not listed here changes no speed and sends nothing.
    default: return;
  }
  SendMoveMessage(time, opcode, &value);
}

// ---- the animation of a movement change ----

void CGUnit_C::OnMovementAnimation(uint32_t opcode) {
  bool alive = UnitIsAlive(*this);
  uint32_t f = m_move.m_flags;
  // These range tests rely on the order of the opcode values; a start or stop opcode outside the
  // range would be missed.
  bool starts =
      (opcode >= MSG_MOVE_START_FORWARD && opcode <= MSG_MOVE_START_STRAFE_RIGHT && opcode != MSG_MOVE_STOP) ||
      opcode == MSG_MOVE_JUMP;
  if (alive && (m_obj[UNIT_FIELD_FLAGS] & kFixedPose) &&
      (starts || opcode == MSG_MOVE_TELEPORT || opcode == MSG_MOVE_START_SWIM)) {
    ClearDeathPoses();
  }
  bool startStop = opcode >= MSG_MOVE_START_FORWARD && opcode <= MSG_MOVE_STOP_STRAFE;
  // Swimming units are handled wholly here and return, so the switch below serves only units
  // without the swimming flag.
  if (f & MOVEFLAG_SWIMMING) {
    if (opcode == MSG_MOVE_START_SWIM) {
      HeadLook(*this);
      UnitBaseAnimation(*this);
    } else if (startStop || opcode == MSG_MOVE_STOP_TURN || opcode == MSG_MOVE_STOP_SWIM ||
               opcode == CMSG_FORCE_SWIM_SPEED_CHANGE_ACK) {
      UnitBaseAnimation(*this);
    } else if (opcode == CMSG_MOVE_KNOCK_BACK_ACK) {
      UnitPlay(*this, ANIM_FALL);
    }
    return;
  }
  switch (opcode) {
    case MSG_MOVE_START_FORWARD:
    case MSG_MOVE_START_BACKWARD:
    case MSG_MOVE_STOP:
    case MSG_MOVE_START_STRAFE_LEFT:
    case MSG_MOVE_START_STRAFE_RIGHT:
    case MSG_MOVE_STOP_STRAFE:
    case MSG_MOVE_STOP_SWIM:
      HeadLook(*this);
      UnitBaseAnimation(*this);
      break;
    case CMSG_FORCE_SPEED_CHANGE_ACK: UnitBaseAnimation(*this); break;
    case MSG_MOVE_JUMP:
      if (m_move.m_jumpVelocity != 0.0f) HeadLook(*this);
      UnitPlay(*this, ANIM_JUMP_START);
      break;
    case MSG_MOVE_SET_RUN_MODE:
    case MSG_MOVE_SET_WALK_MODE:
      // A standing or dead unit has no gait to change; the new mode shows once it moves.
      if (!alive || !(f & MOVEFLAG_MASK_HORIZONTAL)) break;
      if (f & MOVEFLAG_BACKWARD) {
        UnitPlay(*this, ANIM_WALK_BACKWARDS);
      } else if (opcode == MSG_MOVE_SET_WALK_MODE) {
        UnitPlay(*this, ANIM_WALK);
      } else {
        // On foot, 7 yards a second gives the run and 14 the sprint; a mounted unit at 14 still
        // runs.
        bool sprint = !Mounted(*this) && MovementPeekCurrentSpeed(m_move) >= 12.0f;
        UnitPlay(*this, sprint ? ANIM_SPRINT : ANIM_RUN);
      }
      break;
    case MSG_MOVE_START_SWIM: UnitBaseAnimation(*this); break;
    case CMSG_MOVE_KNOCK_BACK_ACK: UnitPlay(*this, ANIM_FALL); break;
    default: break;
  }
}

// ---- the report hook ----

void UnitOnMovementReport(uint32_t time, uint64_t guid, uint32_t opcode) {
  CGUnit_C* unit = UnitFind(guid);
  if (!unit) return;
  uint32_t f = unit->m_move.m_flags;
  bool stop = opcode == MSG_MOVE_STOP || opcode == MSG_MOVE_STOP_STRAFE;
  // Played before OnMovementAnimation, which then picks the base animation for the same stop.
  if (!(f & MOVEFLAG_MASK_HORIZONTAL) && stop && UnitIsAlive(*unit)) UnitPlay(*unit, ANIM_STOP);
  unit->OnMovementAnimation(opcode);
  // Other units' reports end here, having only changed their animation; messages and the heartbeat
  // belong to the mover this client controls.
  if (!unit->IsActiveMover() || opcode == 0) return;
  if (opcode == MSG_MOVE_TELEPORT_ACK) {
    UnitSendBareOpcode(opcode);
  } else if (opcode == MSG_MOVE_SET_FACING) {
    // Measured from the last facing sent, so small turns add up: after 1.00 was sent, 1.06 is held
    // back and 1.12 goes out.
    if (std::fabs(unit->GetFacing() - unit->m_lastSentFacing) >= kMinAngleChange) unit->SendMoveMessage(time, opcode);
  } else if (opcode == MSG_MOVE_SET_PITCH) {
    if (std::fabs(unit->m_move.m_pitch - unit->m_lastSentPitch) >= kMinAngleChange) unit->SendMoveMessage(time, opcode);
  } else {
    unit->SendMoveMessage(time, opcode);
  }
  switch (opcode) {
    case MSG_MOVE_START_FORWARD:
    case MSG_MOVE_START_BACKWARD:
    case MSG_MOVE_START_STRAFE_LEFT:
    case MSG_MOVE_START_STRAFE_RIGHT:
    case MSG_MOVE_JUMP: unit->RestartHeartbeat(); break;
    case MSG_MOVE_STOP:
    case MSG_MOVE_STOP_STRAFE:
      // Releasing one key while another still moves the unit must not end the heartbeat or finish
      // the automatic movement's action. The flags are read afresh, since the calls above may have
      // changed them.
      if (!(unit->m_move.m_flags & MOVEFLAG_MASK_MOVING)) {
        UnitFinishAutoMoveAction(*unit);
        UnitKillHeartbeat();
      }
      break;
    case MSG_MOVE_TELEPORT_ACK: UnitBaseAnimation(*unit); break;
    case MSG_MOVE_STOP_SWIM:
      // Leaving the water into a fall is still movement, so the heartbeat starts again.
      if (unit->m_move.m_flags & MOVEFLAG_FALLING) unit->RestartHeartbeat();
      break;
    default: break;
  }
}
