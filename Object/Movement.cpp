#include "Movement.h"

#include "MovementInternal.h"

#include <cmath>
#include <cstdio>

#include "Os/OsTime.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {
CMovementGlobals* s_globals;
MOVEMENTHOSTHOOKS s_hooks;
MOVEMENTCLOCKPROC s_clock;
const float EPSILON_SPEED = 2.3841858e-7f;
}  // namespace

CMovementGlobals& MovementGlobals() {
  BRASK_VALIDATE(s_globals, "globals");
  return *s_globals;
}

const MOVEMENTHOSTHOOKS& MovementHooks() { return s_hooks; }

void MovementLogRefused(const CMovement& m, const char* what) {
  if (!s_hooks.logLine) return;
  char line[160];
  snprintf(line, sizeof(line), "Movement of 0x%016llX: %s: refused", static_cast<unsigned long long>(m.Guid()), what);
  s_hooks.logLine(line);
}

void MovementSetHostHooks(const MOVEMENTHOSTHOOKS* hooks) { s_hooks = hooks ? *hooks : MOVEMENTHOSTHOOKS{}; }
void MovementSetClock(MOVEMENTCLOCKPROC clock) { s_clock = clock; }
uint32_t MovementNow() { return s_clock ? s_clock() : OsGetTickCount(); }

// ---- globals and the active list ----

void MovementGlobalsCreate(uint32_t now) {
  BRASK_VALIDATE(!s_globals, "((CMovementGlobals *)MovementGetGlobals()) == __null");
  s_globals = new CMovementGlobals();
  s_globals->lastUpdateTime = s_globals->currentTime = now;
  s_globals->initialized = true;
}

void MovementGlobalsDestroy() {
  if (!s_globals) return;
  while (CPlayerMoveEvent* e = s_globals->freeEvents.Head()) {
    s_globals->freeEvents.UnlinkNode(e);
    delete e;
  }
  s_globals->active.UnlinkAll();
  delete s_globals;
  s_globals = nullptr;
}

bool MovementGlobalsExist() { return s_globals != nullptr; }
uint32_t MovementGetActiveCount() { return s_globals ? s_globals->activeCount : 0; }
uint32_t MovementGetLastUpdateTime() { return s_globals ? s_globals->lastUpdateTime : 0; }

void MovementAddToActiveList(CMovement& m) {
  CMovementGlobals& g = MovementGlobals();
  if (m.m_activeLink.IsLinked()) return;
  g.active.LinkNode(&m, BTPL_LINK_BEFORE, nullptr);
  ++g.activeCount;
}

void MovementRemoveFromActiveList(CMovement& m) {
  BRASK_VALIDATE(m.m_moveQueue.IsEmpty(), "!m_moveQueue.HasEntries()");
  if (!m.m_activeLink.IsLinked()) return;
  m.m_activeLink.Unlink();
  --MovementGlobals().activeCount;
}

void MovementActivate(CMovement& m) {
  if (m.IsMoving()) {
    MovementAddToActiveList(m);
  } else if (m.m_moveQueue.IsEmpty()) {
    MovementRemoveFromActiveList(m);
  }
}

static void DropSpline(CMovement& m) {
  if (!m.m_spline) return;
  delete m.m_spline;
  m.m_spline = nullptr;
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
}

void MovementFreeEvent(CPlayerMoveEvent* e) {
  if (s_globals) {
    s_globals->freeEvents.LinkNode(e, BTPL_LINK_BEFORE, nullptr);
  } else {
    e->m_link.Unlink();
    delete e;
  }
}

void MovementReset(CMovement& m) {
  DropSpline(m);
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) MovementFreeEvent(e);
  if (m.m_activeLink.IsLinked()) {
    m.m_activeLink.Unlink();
    if (s_globals) --s_globals->activeCount;
  }
  m.m_passengerLink.Unlink();
  m.m_transportGUID = 0;
  m.m_flags &= ~uint32_t(MOVEFLAG_AWAITING_TRANSPORT);
}

// ---- the mover ----

void MovementCalcDirection(CMovement& m) {
  float gx = std::cos(m.m_anchorFacing);
  float gy = std::sin(m.m_anchorFacing);
  m.m_groundDir[0] = gx;
  m.m_groundDir[1] = gy;
  if ((m.m_flags & MOVEFLAG_SWIMMING) && std::fabs(m.m_anchorPitch) >= 9.536743e-7f) {
    m.m_pitchCos = std::cos(m.m_anchorPitch);
    m.m_pitchSin = std::sin(m.m_anchorPitch);
    m.m_direction = C3Vector(gx * m.m_pitchCos, gy * m.m_pitchCos, m.m_pitchSin);
  } else {
    m.m_pitchCos = 1.0f;
    m.m_pitchSin = 0.0f;
    m.m_direction = C3Vector(gx, gy, 0.0f);
  }
  if (m.IsFalling() && !(m.m_flags & MOVEFLAG_AIR_CONTROL)) return;
  uint32_t f = m.m_flags;
  bool back = f & MOVEFLAG_BACKWARD;
  bool straight = f & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD);
  bool strafe = f & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT);
  float px = (f & MOVEFLAG_STRAFE_LEFT) ? -gy : gy;
  float py = (f & MOVEFLAG_STRAFE_LEFT) ? gx : -gx;
  const float k = 0.70710677f;
  if (straight && strafe) {
    float s = back ? -1.0f : 1.0f;
    m.m_direction = C3Vector((s * m.m_direction.x + px) * k, (s * m.m_direction.y + py) * k, s * m.m_direction.z * k);
    m.m_groundDir[0] = (s * gx + px) * k;
    m.m_groundDir[1] = (s * gy + py) * k;
  } else if (strafe) {
    m.m_direction = C3Vector(px, py, 0.0f);
    m.m_groundDir[0] = px;
    m.m_groundDir[1] = py;
  } else if (back) {
    m.m_direction = C3Vector(-m.m_direction.x, -m.m_direction.y, -m.m_direction.z);
    m.m_groundDir[0] = -gx;
    m.m_groundDir[1] = -gy;
  }
}

CMovement::CMovement(const C3Vector& position, float facing, const uint64_t* guid)
    : m_position(position), m_facing(facing), m_guid(guid), m_anchorPosition(position), m_anchorFacing(facing) {
  m_fallStartElevation = position.z;
  MovementCalcDirection(*this);
  m_localTimeBase = MovementNow();
}

CMovement::~CMovement() { MovementReset(*this); }

void MovementUpdateAnchors(CMovement& m) {
  m.m_anchorPosition = m.m_position;
  m.m_anchorFacing = m.m_facing;
  m.m_anchorPitch = m.m_pitch;
  m.m_timeMoved = 0;
  MovementCalcDirection(m);
}

float MovementGetCurrentSpeed(CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_SPEED_DIRTY)) return m.m_currentSpeed;
  uint32_t f = m.m_flags;
  float speed = m.m_currentSpeed;
  if (m.IsFalling() && !(f & MOVEFLAG_AIR_CONTROL)) {
    // A fall keeps the speed it started with.
  } else if (!(f & MOVEFLAG_MASK_HORIZONTAL)) {
    speed = 0.0f;
  } else if (m.IsSplineMover()) {
    speed = m.m_spline->time ? m.m_spline->spline.Length() / float(m.m_spline->time) * 1000.0f : 0.0f;
  } else if (f & MOVEFLAG_SWIMMING) {
    speed = (f & MOVEFLAG_BACKWARD) ? std::fmin(m.m_swimSpeed, m.m_swimBackSpeed) : m.m_swimSpeed;
  } else if (f & (MOVEFLAG_WALK_MODE | MOVEFLAG_AIR_CONTROL)) {
    speed = std::fmin(m.m_runSpeed, m.m_walkSpeed);
  } else if (f & MOVEFLAG_BACKWARD) {
    speed = std::fmin(m.m_runSpeed, m.m_runBackSpeed);
  } else {
    speed = m.m_runSpeed;
  }
  m.m_currentSpeed = speed;
  m.m_flags &= ~uint32_t(MOVEFLAG_SPEED_DIRTY | MOVEFLAG_AIR_CONTROL);
  return speed;
}

// Speeds from the server are outside data: a zero keeps the previous value.
static bool SpeedUsable(float v) { return std::fabs(v) >= EPSILON_SPEED && std::isfinite(v); }

int32_t MovementSetRunSpeed(CMovement& m, float speed) {
  if (!SpeedUsable(speed)) {
    MovementLogRefused(m, "zero run speed");
    return 0;
  }
  if (std::fabs(speed - m.m_runSpeed) < EPSILON_SPEED) return 0;
  m.m_runSpeed = speed;
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementSetTurnRate(CMovement& m, float rate) {
  if (!SpeedUsable(rate)) {
    MovementLogRefused(m, "zero turn rate");
    return 0;
  }
  if (std::fabs(rate - m.m_turnRate) < EPSILON_SPEED) return 0;
  m.m_turnRate = rate;
  MovementUpdateAnchors(m);
  return 1;
}

int32_t MovementStartMove(CMovement& m, bool forward) {
  m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD | MOVEFLAG_PENDING_STOP);
  uint32_t dir = forward ? MOVEFLAG_FORWARD : MOVEFLAG_BACKWARD;
  if (m.IsFalling()) {
    if (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) {
      if (!(m.m_flags & dir)) m.m_flags |= forward ? MOVEFLAG_PENDING_FORWARD : MOVEFLAG_PENDING_BACKWARD;
      return 0;
    }
    m.m_flags |= MOVEFLAG_AIR_CONTROL;
  }
  m.m_flags = (m.m_flags | dir) & ~uint32_t(forward ? MOVEFLAG_BACKWARD : MOVEFLAG_FORWARD);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

void MovementStopNow(CMovement& m) {
  m.m_flags &= ~uint32_t(MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD | MOVEFLAG_PENDING_STOP);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementGetCurrentSpeed(m);
  MovementUpdateAnchors(m);
  if (m.m_spline) m.m_spline->flags |= SPLINEFLAG_FINISHED;
}

int32_t MovementStopMove(CMovement& m) {
  if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) {
    if (m.IsFalling()) {
      m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD);
      m.m_flags |= MOVEFLAG_PENDING_STOP;
      return 0;
    }
    MovementStopNow(m);
    return 1;
  }
  if (m.m_flags & (MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD)) {
    m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD);
    return 1;
  }
  return 0;
}

void MovementStartTurn(CMovement& m, bool left) {
  m.m_flags = (m.m_flags | (left ? MOVEFLAG_TURN_LEFT : MOVEFLAG_TURN_RIGHT)) &
              ~uint32_t(left ? MOVEFLAG_TURN_RIGHT : MOVEFLAG_TURN_LEFT);
  MovementUpdateAnchors(m);
}

int32_t MovementStopTurn(CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_MASK_TURNING)) return 0;
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING);
  MovementUpdateAnchors(m);
  return 1;
}

void MovementSetFacing(CMovement& m, float facing) {
  if (std::fabs(facing - m.m_facing) >= 9.536743e-7f) {
    m.m_facing = facing;
    if (!m.IsFalling()) MovementUpdateAnchors(m);
  }
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING);
}

int32_t MovementSetSpline(CMovement& m, uint32_t startTime, const C3Vector* points, uint32_t count, uint32_t time,
                          uint32_t flags) {
  // Paths come from the server: a short or timeless one stops the mover where it is.
  if (count < 4 || time == 0 || !points) {
    MovementLogRefused(m, count < 4 ? "spline of fewer than 4 points" : "spline of no duration");
    DropSpline(m);
    if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) MovementStopNow(m);
    return 0;
  }
  if (!m.m_spline) m.m_spline = new CMovementSpline();
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) MovementFreeEvent(e);
  m.m_spline->flags = flags & ~(SPLINEFLAG_ARRIVED | SPLINEFLAG_FINISHED);
  m.m_spline->startTime = startTime;
  m.m_spline->time = time;
  m.m_spline->spline.SetPoints(points, count);
  if (m.IsFalling()) MovementLand(m);
  m.m_flags &= ~uint32_t(MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT | MOVEFLAG_MASK_TURNING | MOVEFLAG_MASK_PITCHING);
  if (flags & SPLINEFLAG_RUN) {
    m.m_flags &= ~uint32_t(MOVEFLAG_WALK_MODE);
  } else {
    m.m_flags |= MOVEFLAG_WALK_MODE;
  }
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_flags = (m.m_flags | MOVEFLAG_FORWARD) & ~uint32_t(MOVEFLAG_BACKWARD);
  MovementUpdateAnchors(m);
  MovementAddToActiveList(m);
  return 1;
}

// ---- falls and teleports ----

float MovementFallDistance(uint32_t timeMs, float jumpVelocity, bool featherFall) {
  float vt = featherFall ? MOVEMENT_FEATHER_TERMINAL_VELOCITY : MOVEMENT_TERMINAL_VELOCITY;
  float u = std::fmin(jumpVelocity, vt);
  float t = float(timeMs) * 0.001f;
  const float g = MOVEMENT_GRAVITY;
  if (u + g * t > vt) {
    float te = (vt - u) / g;
    return te * (u + te * g * 0.5f) + vt * (t - te);
  }
  return t * (u + g * t * 0.5f);
}

static void StartFallNow(CMovement& m) {
  MovementUpdateAnchors(m);
  m.m_flags = (m.m_flags | MOVEFLAG_FALLING) & ~uint32_t(MOVEFLAG_SWIMMING);
  m.m_fallStartElevation = m.m_position.z;
  m.m_timeFallen = 0;
}

int32_t MovementStartFall(CMovement& m) {
  if (m.IsSplineFlyer() || (m.m_flags & (MOVEFLAG_SWIMMING | MOVEFLAG_FALLING | MOVEFLAG_NO_COLLISION))) return 0;
  StartFallNow(m);
  return MovementGlobals().ignoreObstacles ? 0 : 1;
}

int32_t MovementJump(CMovement& m) {
  if (MovementGlobals().ignoreObstacles || m.IsSplineFlyer() || m.IsFalling() || (m.m_flags & MOVEFLAG_HOVER)) return 0;
  bool swimming = m.m_flags & MOVEFLAG_SWIMMING;
  StartFallNow(m);
  m.m_jumpVelocity = swimming ? MOVEMENT_SWIM_JUMP_VELOCITY : MOVEMENT_JUMP_VELOCITY;
  return 1;
}

void MovementLand(CMovement& m) {
  if (!m.IsFalling()) return;
  m.m_flags &= ~uint32_t(MOVEFLAG_FALLING | MOVEFLAG_FALLING_FAR);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_jumpVelocity = 0.0f;
  MovementUpdateAnchors(m);
  // Pending stops and starts take effect on landing.
  uint32_t f = m.m_flags;
  if (f & MOVEFLAG_PENDING_STOP) MovementStopNow(m);
  if (f & MOVEFLAG_PENDING_STRAFE_STOP) m.m_flags &= ~uint32_t(MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT);
  if (f & (MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD)) MovementStartMove(m, f & MOVEFLAG_PENDING_FORWARD);
  m.m_flags &= ~uint32_t(0xFC000);
}

bool MovementTeleport(CMovement& m, const C3Vector& position, float facing) {
  float dx = position.x - m.m_position.x, dy = position.y - m.m_position.y, dz = position.z - m.m_position.z;
  bool far = dx * dx + dy * dy + dz * dz > MOVEMENT_FAR_TELEPORT_SQ;
  MovementSetTransport(m, 0);
  m.m_position = position;
  m.m_facing = facing;
  m.m_pitch = 0.0f;
  m.m_flags &=
      ~uint32_t(0xFF | MOVEFLAG_PENDING_STOP | MOVEFLAG_PENDING_STRAFE_STOP | MOVEFLAG_SWIMMING | MOVEFLAG_STEPPING_UP);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  if (m.IsFalling()) MovementLand(m);
  MovementUpdateAnchors(m);
  if (m.m_spline) m.m_spline->flags |= SPLINEFLAG_FINISHED;
  if (far && s_hooks.preload) s_hooks.preload(m.Guid(), position);
  return far;
}
