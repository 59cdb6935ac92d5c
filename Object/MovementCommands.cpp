// Strafing, pitching, swimming, modes, facing and pitch, rooting, the speed
// setters and the status a mover sends.
#include <cmath>
#include <cstdio>

#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;

// Turns movement commands into changes of the mover's flags, angles and speeds, and builds the
// status it sends. A strafe command given during a fall may only be noted in a pending flag and
// return 0; MovementExecutePendings carries it out later, stops before starts. Changes that affect
// the movement speed raise MOVEFLAG_SPEED_DIRTY, and most commands then refresh the anchors with
// MovementUpdateAnchors. The int32_t results tell the caller whether something took effect.
int32_t MovementStartStrafe(CMovement& m, bool left) {
  m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT | MOVEFLAG_PENDING_STRAFE_STOP);
  uint32_t dir = left ? MOVEFLAG_STRAFE_LEFT : MOVEFLAG_STRAFE_RIGHT;
  if (m.IsFalling()) {
    // A falling mover with a horizontal flag keeps its course, so the request is only noted.
    // Example: strafing left in a fall, a stop sets the pending strafe stop. A new left start
    // clears that bit above and, as the left flag is still set, notes nothing, so the strafe
    // simply goes on.
    if (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) {
      if (!(m.m_flags & dir)) m.m_flags |= left ? MOVEFLAG_PENDING_STRAFE_LEFT : MOVEFLAG_PENDING_STRAFE_RIGHT;
      MovementLog("0x%016llX: Strafe start %s is pending\n", MovementGuidLL(m), left ? "left" : "right");
      return 0;
    }
    // Falling with no horizontal flag: the strafe begins at once, marked as air control.
    m.m_flags |= MOVEFLAG_AIR_CONTROL;
  }
  MovementLogBoth("0x%016llX: Strafe start %s from (%g,%g,%g), (%g)\n", MovementGuidLL(m), left ? "left" : "right",
                  double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  // Left and right exclude each other, so setting one clears the opposite in the same step.
  m.m_flags = (m.m_flags | dir) & ~uint32_t(left ? MOVEFLAG_STRAFE_RIGHT : MOVEFLAG_STRAFE_LEFT);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

// Ends the strafe without asking whether the mover is falling. MovementStopStrafe makes that
// check; MovementExecutePendings comes here directly for a stop that was put off.
void MovementStopStrafeNow(CMovement& m) {
  MovementLogBoth("0x%016llX: Strafe stop at (%g,%g,%g), (%g degrees)\n", MovementGuidLL(m), double(m.m_position.x),
                  double(m.m_position.y), double(m.m_position.z), MovementDegrees(m.m_facing));
  m.m_flags &= ~uint32_t(MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT | MOVEFLAG_PENDING_STRAFE_STOP);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementGetCurrentSpeed(m);
  MovementUpdateAnchors(m);
}

int32_t MovementStopStrafe(CMovement& m) {
  if (m.m_flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) {
    if (m.IsFalling()) {
      MovementLogBoth("0x%016llX: Strafe stop is pending\n", MovementGuidLL(m));
      // The latest request wins: the stop replaces a strafe start that was still waiting.
      m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT);
      m.m_flags |= MOVEFLAG_PENDING_STRAFE_STOP;
      return 0;
    }
    MovementStopStrafeNow(m);
    return 1;
  }
  // No strafe is running, but one may be waiting. Dropping it counts as a change and returns 1.
  if (m.m_flags & (MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT)) {
    m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT);
    return 1;
  }
  return 0;
}

bool MovementExecutePendings(CMovement& m) {
  // The tests below use this copy because the calls clear pending bits as they run;
  // MovementStartStrafe, for one, wipes all three strafe bits on entry.
  uint32_t before = m.m_flags;
  unsigned long long guid = MovementGuidLL(m);
  double x = m.m_position.x, y = m.m_position.y, z = m.m_position.z;
  if (before & MOVEFLAG_PENDING_STOP) {
    MovementLogBoth("0x%016llX: Executing pending stop at (%g,%g,%g)\n", guid, x, y, z);
    MovementStopNow(m);
  }
  // Stops run before starts. In the other order this one would wipe a strafe flag that had just
  // been set.
  if (before & MOVEFLAG_PENDING_STRAFE_STOP) {
    MovementLogBoth("0x%016llX: Executing pending unstrafe at (%g,%g,%g)\n", guid, x, y, z);
    MovementStopStrafeNow(m);
  }
  if (before & (MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD)) {
    MovementLogBoth("0x%016llX: Executing pending move start at (%g,%g,%g)\n", guid, x, y, z);
    MovementStartMove(m, before & MOVEFLAG_PENDING_FORWARD);
  }
  if (before & (MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT)) {
    MovementLogBoth("0x%016llX: Executing pending strafe start at (%g,%g,%g)\n", guid, x, y, z);
    MovementStartStrafe(m, before & MOVEFLAG_PENDING_STRAFE_LEFT);
  }
  // Clears the whole pending range whatever happened above, so a start that was put off again gets
  // no second try. The result is true only if a bit in 0x100F now differs from the copy.
  m.m_flags &= ~uint32_t(0xFC000);
  return ((before ^ m.m_flags) & 0x100F) != 0;
}

int32_t MovementStartPitch(CMovement& m, bool up) {
  // Only a swimmer can pitch this way; otherwise nothing changes and the result is 0.
  if (!(m.m_flags & MOVEFLAG_SWIMMING)) return 0;
  MovementLog("0x%016llX: Pitch start %s from (%g,%g,%g), (%g)\n", MovementGuidLL(m), up ? "up" : "down",
              double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  m.m_flags = (m.m_flags | (up ? MOVEFLAG_PITCH_UP : MOVEFLAG_PITCH_DOWN)) &
              ~uint32_t(up ? MOVEFLAG_PITCH_DOWN : MOVEFLAG_PITCH_UP);
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementStopPitch(CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_SWIMMING) || !(m.m_flags & MOVEFLAG_MASK_PITCHING)) return 0;
  MovementLog("0x%016llX: Pitch stop at (%g,%g,%g), (%g)\n", MovementGuidLL(m), double(m.m_position.x),
              double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_PITCHING);
  MovementUpdateAnchors(m);
  return 1;
}

void MovementSetRunMode(CMovement& m, bool run) {
  if (run) {
    m.m_flags &= ~uint32_t(MOVEFLAG_WALK_MODE);
  } else {
    m.m_flags |= MOVEFLAG_WALK_MODE;
  }
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  MovementLog("0x%016llX: Switching to %s mode\n", MovementGuidLL(m),
              (m.m_flags & MOVEFLAG_WALK_MODE) ? "walk" : "run");
}

void MovementStartSwim(CMovement& m) {
  MovementLogBoth("0x%016llX: Swim start from (%g,%g,%g), (%g)\n", MovementGuidLL(m), double(m.m_position.x),
                  double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
  m.m_flags |= MOVEFLAG_SWIMMING | MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  // Landing comes before the pendings: a strafe start made while still falling could be put off
  // again, and MovementExecutePendings would then erase it.
  MovementLand(m);
  MovementExecutePendings(m);
}

void MovementStopSwim(CMovement& m) {
  MovementLogBoth("0x%016llX: Swim stop from (%g,%g,%g), (%g)\n", MovementGuidLL(m), double(m.m_position.x),
                  double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  // MovementStopPitch refuses once the swimming flag is gone, so the pitching flags must be
  // cleared together with it.
  m.m_flags &= ~uint32_t(MOVEFLAG_SWIMMING | MOVEFLAG_MASK_PITCHING);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_pitch = m.m_anchorPitch = 0.0f;
  MovementGetCurrentSpeed(m);
  // With obstacles ignored no fall begins and only the anchors are refreshed; otherwise leaving
  // the water starts a fall.
  if (MovementGlobals().ignoreObstacles) {
    MovementUpdateAnchors(m);
  } else {
    MovementStartFall(m);
  }
}

void MovementSetWorldFacing(CMovement& m, float facing) {
  if (m.m_transportGUID) {
    // Converting a facing of zero gives the transport's own world facing; taking it off leaves the
    // facing relative to the transport.
    facing -= MovementFacingToWorld(m, 0.0f);
    // Wraps into 0 to 2 pi. World facing 0.5 on a transport facing 1.5 gives -1.0, which becomes
    // 5.2831855. The second test also catches a tiny negative that rounds up to exactly 6.2831855.
    // One turn is enough while both facings lie in that range.
    if (facing < 0.0f) facing += 6.2831855f;
    if (facing >= 6.2831855f) facing -= 6.2831855f;
  }
  MovementSetFacing(m, facing);
}

void MovementSetPitch(CMovement& m, float pitch) {
  // Changes below about a millionth of a radian are ignored, and a NaN fails this test too.
  if (std::fabs(pitch - m.m_pitch) >= 9.536743e-7f) {
    MovementLogBoth("0x%016llX: Set Pitch at (%g,%g,%g), (%g degrees), changed facing to (%g degrees)\n",
                    MovementGuidLL(m), double(m.m_position.x), double(m.m_position.y), double(m.m_position.z),
                    MovementDegrees(m.m_pitch), MovementDegrees(pitch));
    m.m_pitch = pitch;
    // Swimmers just refresh their anchors. The dive needs a mover that stands still and looks down
    // by about 37 degrees (0.6457718 radians) or more.
    if (m.m_flags & MOVEFLAG_SWIMMING) {
      MovementUpdateAnchors(m);
    } else if ((m.m_flags & MOVEFLAG_WATER_WALKING) && !m.IsMoving() && pitch <= -0.6457718f) {
      // Looking down hard while walking on water dives in.
      MovementStartFall(m);
    }
  }
  // Outside the test above, so setting an angle ends any running pitch motion even when the angle
  // hardly differs.
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_PITCHING);
}

// MovementSetPitch reads this flag to decide whether looking down starts a dive.
void MovementSetWaterWalking(CMovement& m, bool on) {
  if (on) {
    m.m_flags |= MOVEFLAG_WATER_WALKING;
  } else {
    m.m_flags &= ~uint32_t(MOVEFLAG_WATER_WALKING);
  }
}

void MovementRoot(CMovement& m) {
  // The flush comes first, so queued modes, speeds and teleports still take effect while queued
  // starts are thrown away and cannot move the rooted mover later.
  MovementFlushEvents(m);
  m.m_flags |= MOVEFLAG_ROOTED;
  const uint32_t pendings = 0xFC000;
  if (!m.IsFalling()) {
    m.m_flags &= ~uint32_t(0xFF | pendings);
    MovementRemoveFromActiveList(m);
    return;
  }
  // A falling mover lands first; its stops wait for that.
  if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) m.m_flags |= MOVEFLAG_PENDING_STOP;
  if (m.m_flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) m.m_flags |= MOVEFLAG_PENDING_STRAFE_STOP;
  // Only the stops may wait for the landing. Pending starts go, or they would set a rooted mover
  // moving; turning and pitching end at once.
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING | MOVEFLAG_MASK_PITCHING | MOVEFLAG_PENDING_FORWARD |
                         MOVEFLAG_PENDING_BACKWARD | MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT);
}

// One speed from the server: a zero keeps the previous value.
static int32_t SetSpeed(CMovement& m, float& slot, float speed, const char* name, bool dirty) {
  // Written as a negated comparison so that NaN is refused along with values near zero; infinity
  // is caught by the second test. A negative speed passes, since only its size is checked.
  if (!(std::fabs(speed) >= 2.3841858e-7f) || !std::isfinite(speed)) {
    char what[64];
    snprintf(what, sizeof(what), "zero %s", name);
    MovementLogRefused(m, what);
    return 0;
  }
  // A value equal to the current one returns 0 without touching the flags or anchors.
  if (std::fabs(speed - slot) < 2.3841858e-7f) return 0;
  MovementLog("0x%016llX: Changing %s from (%g) to (%g)\n", MovementGuidLL(m), name, double(slot), double(speed));
  slot = speed;
  if (dirty) m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementSetRunSpeed(CMovement& m, float v) { return SetSpeed(m, m.m_runSpeed, v, "run speed", true); }
int32_t MovementSetRunBackSpeed(CMovement& m, float v) {
  return SetSpeed(m, m.m_runBackSpeed, v, "run backwards speed", true);
}
int32_t MovementSetWalkSpeed(CMovement& m, float v) { return SetSpeed(m, m.m_walkSpeed, v, "walk speed", true); }
int32_t MovementSetSwimSpeed(CMovement& m, float v) { return SetSpeed(m, m.m_swimSpeed, v, "swim speed", true); }
int32_t MovementSetSwimBackSpeed(CMovement& m, float v) {
  return SetSpeed(m, m.m_swimBackSpeed, v, "swim backwards speed", true);
}
// The turn rate does not enter the movement speed, so it leaves the dirty flag alone.
int32_t MovementSetTurnRate(CMovement& m, float v) { return SetSpeed(m, m.m_turnRate, v, "turn rate", false); }

CMovementStatus MovementGetStatus(CMovement& m, uint32_t time) {
  CMovementStatus s;
  s.time = time;
  // The transport bit is added further down, after this mask, so it depends on the transport GUID
  // and not on the mover's flags.
  s.flags = m.m_flags & MOVEFLAG_MASK_CLIENT_SEND;
  s.position = MovementTransformToWorld(m, m.m_position);
  s.facing = MovementFacingToWorld(m, m.m_facing);
  if (m.m_transportGUID) {
    s.flags |= MOVEFLAG_ON_TRANSPORT;
    s.transport = m.m_transportGUID;
    // On a transport the mover's own position and facing are relative to it, so they go out
    // unconverted beside the world values above.
    s.transportPosition = m.m_position;
    s.transportFacing = m.m_facing;
  }
  s.pitch = m.m_pitch;
  // Tests the masked flags being sent, not the mover's, so the fall fields are filled exactly when
  // the status itself says falling. The step-up height follows the same rule.
  if (s.flags & MOVEFLAG_FALLING) {
    MOVEMENT_CHECK(&m, m.m_timeFallen >= 0, "int(status->timeFallen) >= 0");
    s.timeFallen = m.m_timeFallen;
    s.jumpVelocity = m.m_jumpVelocity;
    s.fallCos = m.m_groundDir[0];
    s.fallSin = m.m_groundDir[1];
    s.fallSpeed = MovementGetCurrentSpeed(m);
  }
  if (s.flags & MOVEFLAG_STEPPING_UP) s.stepUpElevation = m.m_stepUpElevation;
  return s;
}
