// Strafing, swimming, the remaining speed setters, the status a mover sends, and the
// whole-mover state record.
#include <cmath>

#include "Base/CDataStore.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;

int32_t MovementStartStrafe(CMovement& m, bool left) {
  m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT | MOVEFLAG_PENDING_STRAFE_STOP);
  uint32_t dir = left ? MOVEFLAG_STRAFE_LEFT : MOVEFLAG_STRAFE_RIGHT;
  if (m.IsFalling()) {
    if (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) {
      if (!(m.m_flags & dir)) m.m_flags |= left ? MOVEFLAG_PENDING_STRAFE_LEFT : MOVEFLAG_PENDING_STRAFE_RIGHT;
      return 0;
    }
    m.m_flags |= MOVEFLAG_AIR_CONTROL;
  }
  m.m_flags = (m.m_flags | dir) & ~uint32_t(left ? MOVEFLAG_STRAFE_RIGHT : MOVEFLAG_STRAFE_LEFT);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementStopStrafe(CMovement& m) {
  if (m.m_flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) {
    if (m.IsFalling()) {
      m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT);
      m.m_flags |= MOVEFLAG_PENDING_STRAFE_STOP;
      return 0;
    }
    m.m_flags &= ~uint32_t(MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT | MOVEFLAG_PENDING_STRAFE_STOP);
    m.m_flags |= MOVEFLAG_SPEED_DIRTY;
    MovementGetCurrentSpeed(m);
    MovementUpdateAnchors(m);
    return 1;
  }
  if (m.m_flags & (MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT)) {
    m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_STRAFE_LEFT | MOVEFLAG_PENDING_STRAFE_RIGHT);
    return 1;
  }
  return 0;
}

void MovementStartSwim(CMovement& m) {
  m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
  m.m_flags |= MOVEFLAG_SWIMMING | MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  MovementLand(m);
}

void MovementStopSwim(CMovement& m) {
  m.m_flags &= ~uint32_t(MOVEFLAG_SWIMMING | MOVEFLAG_MASK_PITCHING);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_pitch = m.m_anchorPitch = 0.0f;
  MovementGetCurrentSpeed(m);
  if (MovementGlobals().ignoreObstacles || !MovementStartFall(m)) MovementUpdateAnchors(m);
}

// One speed from the server: a zero keeps the previous value.
static int32_t SetSpeed(CMovement& m, float& slot, float speed, const char* what, bool dirty) {
  if (!(std::fabs(speed) >= 2.3841858e-7f) || !std::isfinite(speed)) {
    MovementLogRefused(m, what);
    return 0;
  }
  if (std::fabs(speed - slot) < 2.3841858e-7f) return 0;
  slot = speed;
  if (dirty) m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementSetRunBackSpeed(CMovement& m, float v) {
  return SetSpeed(m, m.m_runBackSpeed, v, "zero run back speed", true);
}
int32_t MovementSetWalkSpeed(CMovement& m, float v) { return SetSpeed(m, m.m_walkSpeed, v, "zero walk speed", true); }
int32_t MovementSetSwimSpeed(CMovement& m, float v) { return SetSpeed(m, m.m_swimSpeed, v, "zero swim speed", true); }
int32_t MovementSetSwimBackSpeed(CMovement& m, float v) {
  return SetSpeed(m, m.m_swimBackSpeed, v, "zero swim back speed", true);
}

CMovementStatus MovementGetStatus(CMovement& m, uint32_t time) {
  CMovementStatus s;
  s.time = time;
  s.flags = m.m_flags & MOVEFLAG_MASK_CLIENT_SEND;
  s.position = m.m_position;
  s.facing = m.m_facing;
  if (m.m_transportGUID) {
    // Without a transport registry the local frame is the only one known.
    s.flags |= MOVEFLAG_ON_TRANSPORT;
    s.transport = m.m_transportGUID;
    s.transportPosition = m.m_position;
    s.transportFacing = m.m_facing;
  }
  s.pitch = m.m_pitch;
  if (s.flags & MOVEFLAG_FALLING) {
    s.timeFallen = m.m_timeFallen;
    s.jumpVelocity = m.m_jumpVelocity;
    s.fallCos = m.m_groundDir[0];
    s.fallSin = m.m_groundDir[1];
    s.fallSpeed = MovementGetCurrentSpeed(m);
  }
  if (s.flags & MOVEFLAG_STEPPING_UP) s.stepUpElevation = m.m_stepUpElevation;
  return s;
}

void MovementWriteState(const CMovement& m, CDataStore& s) {
  s.PutFloat(m.m_position.x).PutFloat(m.m_position.y).PutFloat(m.m_position.z).PutFloat(m.m_facing);
  s.Put32(m.m_flags | (m.IsSplineMover() ? uint32_t(MOVEFLAG_SPLINE) : 0u));
  s.PutFloat(m.m_anchorPosition.x).PutFloat(m.m_anchorPosition.y).PutFloat(m.m_anchorPosition.z);
  s.PutFloat(m.m_anchorFacing).Put32(m.m_timeMoved);
  s.PutFloat(m.m_direction.x).PutFloat(m.m_direction.y).PutFloat(m.m_direction.z);
  s.PutFloat(m.m_groundDir[0]).PutFloat(m.m_groundDir[1]);
  s.Put32(m.m_timeFallen).PutFloat(m.m_fallStartElevation).PutFloat(m.m_stepUpElevation);
  const float tail[10] = {m.m_walkSpeed, m.m_runSpeed,        m.m_runBackSpeed,    m.m_swimSpeed,  m.m_swimBackSpeed,
                          m.m_turnRate,  m.m_collisionRadius, m.m_collisionHeight, m.m_stepHeight, m.m_jumpVelocity};
  s.PutArray32(tail, 10);
  s.Put64(m.m_transportGUID).Put32(m.m_localTimeBase).Put32(m.m_remoteTimeBase);
}

bool MovementReadState(CMovement& m, CDataStore& s) {
  s.GetFloat(m.m_position.x).GetFloat(m.m_position.y).GetFloat(m.m_position.z).GetFloat(m.m_facing);
  s.Get32(m.m_flags);
  s.GetFloat(m.m_anchorPosition.x).GetFloat(m.m_anchorPosition.y).GetFloat(m.m_anchorPosition.z);
  s.GetFloat(m.m_anchorFacing).Get32(m.m_timeMoved);
  s.GetFloat(m.m_direction.x).GetFloat(m.m_direction.y).GetFloat(m.m_direction.z);
  s.GetFloat(m.m_groundDir[0]).GetFloat(m.m_groundDir[1]);
  s.Get32(m.m_timeFallen).GetFloat(m.m_fallStartElevation).GetFloat(m.m_stepUpElevation);
  float tail[10];
  s.GetArray32(tail, 10);
  if (s.m_read <= s.m_size) {
    m.m_walkSpeed = tail[0];
    m.m_runSpeed = tail[1];
    m.m_runBackSpeed = tail[2];
    m.m_swimSpeed = tail[3];
    m.m_swimBackSpeed = tail[4];
    m.m_turnRate = tail[5];
    m.m_collisionRadius = tail[6];
    m.m_collisionHeight = tail[7];
    m.m_stepHeight = tail[8];
    m.m_jumpVelocity = tail[9];
  }
  s.Get64(m.m_transportGUID).Get32(m.m_localTimeBase).Get32(m.m_remoteTimeBase);
  bool spline = m.m_flags & MOVEFLAG_SPLINE;
  m.m_flags &= ~uint32_t(MOVEFLAG_SPLINE);
  return spline;
}
