/*
 * Owns the movement globals and the active list, and turns start, stop, turn and facing commands
 * into flag changes on a mover. A command that takes effect sets the flags first, marks the speed
 * stale if it depends on them, and then calls MovementUpdateAnchors, which begins a new stretch at
 * the current position and derives its direction from those flags. The speed is recomputed later,
 * when MovementGetCurrentSpeed finds it stale. During a fall, forward and backward commands may be
 * parked in pending flags instead. Freed events go to a list held by the globals, which must exist
 * before a mover can become active.
 */
#include "Movement.h"

#include "Collision.h"
#include "MovementInternal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Os/OsTime.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {
CMovementGlobals* s_globals;
MOVEMENTHOOKS s_hooks;
MOVEMENTCLOCKPROC s_clock;
}  // namespace

// For code that cannot work without the globals. Paths that may run after their destruction test
// s_globals themselves.
CMovementGlobals& MovementGlobals() {
  BRASK_VALIDATE(s_globals, "globals");
  return *s_globals;
}

CMovementGlobals* MovementGlobalsOrNull() { return s_globals; }

void MovementSetCurrentTime(uint32_t time) {
  CMovementGlobals& g = MovementGlobals();
  // The signed difference keeps working when the millisecond counter wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms forward, although the plain number is smaller. Time may stand still but not go
  // back.
  BRASK_VALIDATE(!g.initialized || int32_t(time - g.lastUpdateTime) >= 0,
                 "!initialized || (int(time - lastUpdateTime) >= 0)");
  g.currentTime = time;
}

const MOVEMENTHOOKS& MovementHooks() { return s_hooks; }

void MovementLogRefused(const CMovement& m, const char* what) {
  if (!s_hooks.logLine) return;
  char line[160];
  snprintf(line, sizeof(line), "Movement of 0x%016llX: %s: refused", static_cast<unsigned long long>(m.Guid()), what);
  s_hooks.logLine(line);
}

void MovementSetHooks(const MOVEMENTHOOKS* hooks) { s_hooks = hooks ? *hooks : MOVEMENTHOOKS{}; }
void MovementSetClock(MOVEMENTCLOCKPROC clock) { s_clock = clock; }
uint32_t MovementNow() { return s_clock ? s_clock() : OsGetTickCount(); }

// ---- globals and the active list ----

void MovementGlobalsCreate(const char* logPath, uint32_t now) {
  BRASK_VALIDATE(!s_globals, "((CMovementGlobals *)MovementGetGlobals()) == __null");
  s_globals = new CMovementGlobals();
  snprintf(s_globals->logPath, sizeof(s_globals->logPath), "%s", logPath ? logPath : "");
  // Starting both at now keeps the first step from being measured from 0.
  s_globals->lastUpdateTime = s_globals->currentTime = now;
  s_globals->initialized = true;
}

void MovementGlobalsDestroy() {
  if (!s_globals) return;
  if (s_globals->moveLog) fclose(s_globals->moveLog);
  if (s_globals->fallLog) fclose(s_globals->fallLog);
  // Events on the free list are owned by the globals and deleted here. Movers on the active list
  // are not; they are only unlinked below.
  while (CPlayerMoveEvent* e = s_globals->freeEvents.Head()) {
    s_globals->freeEvents.UnlinkNode(e);
    delete e;
  }
  s_globals->active.UnlinkAll();
  CollideShutdown();
  delete s_globals;
  s_globals = nullptr;
}

bool MovementGlobalsExist() { return s_globals != nullptr; }
uint32_t MovementGetActiveCount() { return s_globals ? s_globals->activeCount : 0; }
uint32_t MovementGetLastUpdateTime() { return s_globals ? s_globals->lastUpdateTime : 0; }
void MovementSetCollision(bool enabled) { MovementGlobals().ignoreObstacles = !enabled; }

void MovementAddToActiveList(CMovement& m) {
  CMovementGlobals& g = MovementGlobals();
  // A mover already listed must not be counted twice, or activeCount would no longer match the
  // list.
  if (m.m_activeLink.IsLinked()) return;
  g.active.LinkNode(&m, BTPL_LINK_BEFORE, nullptr);
  ++g.activeCount;
}

void MovementRemoveFromActiveList(CMovement& m) {
  // A mover with queued events has to stay listed, because the idle pass advances active movers
  // only.
  MOVEMENT_CHECK(&m, m.m_moveQueue.IsEmpty(), "!m_moveQueue.HasEntries()");
  if (!m.m_activeLink.IsLinked()) return;
  m.m_activeLink.Unlink();
  --MovementGlobals().activeCount;
}

// A mover that stands still but has events queued is left as it is, so the events still get their
// turn.
void MovementActivate(CMovement& m) {
  if (m.IsMoving()) {
    MovementAddToActiveList(m);
  } else if (m.m_moveQueue.IsEmpty()) {
    MovementRemoveFromActiveList(m);
  }
}

void MovementDropSpline(CMovement& m) {
  if (!m.m_spline) return;
  delete m.m_spline;
  m.m_spline = nullptr;
  // A spline mover's speed comes from path length and duration, so without the path the stored
  // speed no longer applies.
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
}

// Events are recycled through the globals, or deleted when those are gone. MovementFreeEvents
// relies on each call taking the event off the mover's queue; otherwise its loop would meet the
// same head again.
void MovementFreeEvent(CPlayerMoveEvent* e) {
  if (s_globals) {
    s_globals->freeEvents.LinkNode(e, BTPL_LINK_BEFORE, nullptr);
  } else {
    e->m_link.Unlink();
    delete e;
  }
}

void MovementFreeEvents(CMovement& m) {
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) MovementFreeEvent(e);
}

void MovementReset(CMovement& m) {
  MovementDropSpline(m);
  MovementFreeEvents(m);
  // Does not go through MovementRemoveFromActiveList, which requires the globals. The destructor
  // calls this function, possibly when they no longer exist.
  if (m.m_activeLink.IsLinked()) {
    m.m_activeLink.Unlink();
    if (s_globals) --s_globals->activeCount;
  }
  m.m_passengerLink.Unlink();
  // Only the GUID is dropped; position and facing are not converted to world values here.
  m.m_transportGUID = 0;
  m.m_flags &= ~uint32_t(MOVEFLAG_AWAITING_TRANSPORT);
}

// ---- the mover ----

void MovementCalcDirection(CMovement& m) {
  float gx = std::cos(m.m_anchorFacing);
  float gy = std::sin(m.m_anchorFacing);
  m.m_groundDir[0] = gx;
  m.m_groundDir[1] = gy;
  // Pitch counts only in water, and a tiny one is treated as level. A walker's direction therefore
  // has no vertical part.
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
  // The ground direction turned by a quarter: facing 0, left is (0, 1) and right is (0, -1). If
  // both strafe flags were set, left would win.
  float px = (f & MOVEFLAG_STRAFE_LEFT) ? -gy : gy;
  float py = (f & MOVEFLAG_STRAFE_LEFT) ? gx : -gx;
  // One over the square root of 2. Two perpendicular unit vectors add up to a length of 1.414, and
  // without the factor diagonal movement would be faster than straight movement.
  const float k = 0.70710677f;
  if (straight && strafe) {
    // Only the straight part is reversed, never the strafe side: on level ground at facing 0,
    // backward with strafe left gives (-0.707, 0.707).
    float s = back ? -1.0f : 1.0f;
    m.m_direction = C3Vector((s * m.m_direction.x + px) * k, (s * m.m_direction.y + py) * k, s * m.m_direction.z * k);
    m.m_groundDir[0] = (s * gx + px) * k;
    m.m_groundDir[1] = (s * gy + py) * k;
  } else if (strafe) {
    // Strafing alone stays level, even for a swimmer who is pitched up or down.
    m.m_direction = C3Vector(px, py, 0.0f);
    m.m_groundDir[0] = px;
    m.m_groundDir[1] = py;
  } else if (back) {
    m.m_direction = C3Vector(-m.m_direction.x, -m.m_direction.y, -m.m_direction.z);
    m.m_groundDir[0] = -gx;
    m.m_groundDir[1] = -gy;
  }
}

// The GUID is kept as a pointer, not copied, so the number it points to must outlive the mover.
// The anchors are set in the initialiser list because MovementCalcDirection reads them.
CMovement::CMovement(const C3Vector& position, float facing, const uint64_t* guid)
    : m_position(position), m_facing(facing), m_guid(guid), m_anchorPosition(position), m_anchorFacing(facing) {
  m_fallStartElevation = position.z;
  MovementCalcDirection(*this);
  m_localTimeBase = MovementNow();
}

CMovement::~CMovement() { MovementReset(*this); }

// Call this whenever the direction of motion changes. Positions are plotted from the anchor, so a
// change without it would bend the part already travelled.
void MovementUpdateAnchors(CMovement& m) {
  m.m_anchorPosition = m.m_position;
  m.m_anchorFacing = m.m_facing;
  m.m_anchorPitch = m.m_pitch;
  m.m_timeMoved = 0;
  MovementFallLog("0x%016llX: setting move start time\n", MovementGuidLL(m));
  MovementLog("0x%016llX: Updating Anchors, position(%g,%g) facing(%g degrees)\n", MovementGuidLL(m),
              double(m.m_position.x), double(m.m_position.y), MovementDegrees(m.m_facing));
  // Comes last because it reads the anchor facing and pitch, not the current ones.
  MovementCalcDirection(m);
}

// The speed the flags call for; the log line is written only when it is stored.
static float ComputeSpeed(const CMovement& m, const char** line) {
  uint32_t f = m.m_flags;
  *line = "0x%016llX: Updating current speed to (%g)\n";
  if (m.IsFalling() && !(f & MOVEFLAG_AIR_CONTROL)) return m.m_currentSpeed;  // a fall keeps its speed
  // Tested before the spline, so a mover without horizontal motion flags has speed 0 even if it
  // still holds a path.
  if (!(f & MOVEFLAG_MASK_HORIZONTAL)) {
    *line = "0x%016llX: Updating current speed to zero\n";
    return 0.0f;
  }
  if (m.IsSplineMover()) {
    *line = "0x%016llX: Updating spline mover's current speed to (%g)\n";
    // The duration is in milliseconds: 30 yards in 6000 ms give 5 yards per second. A duration of
    // 0 gives 0 instead of a division by zero.
    return m.m_spline->time ? m.m_spline->spline.Length() / float(m.m_spline->time) * 1000.0f : 0.0f;
  }
  if (f & MOVEFLAG_SWIMMING)
    return (f & MOVEFLAG_BACKWARD) ? std::fmin(m.m_swimSpeed, m.m_swimBackSpeed) : m.m_swimSpeed;
  // Comes before the backward test, so walk mode wins: with run 7, run back 4.5 and walk 2.5,
  // walking backward gives 2.5. The minimum keeps a slowed runner from walking faster than he
  // runs.
  if (f & (MOVEFLAG_WALK_MODE | MOVEFLAG_AIR_CONTROL)) return std::fmin(m.m_runSpeed, m.m_walkSpeed);
  if (f & MOVEFLAG_BACKWARD) return std::fmin(m.m_runSpeed, m.m_runBackSpeed);
  return m.m_runSpeed;
}

float MovementPeekCurrentSpeed(const CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_SPEED_DIRTY)) return m.m_currentSpeed;
  const char* line;
  return ComputeSpeed(m, &line);
}

float MovementGetCurrentSpeed(CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_SPEED_DIRTY)) return m.m_currentSpeed;
  const char* line;
  float speed = ComputeSpeed(m, &line);
  if (!m.IsFalling() || (m.m_flags & MOVEFLAG_AIR_CONTROL)) MovementLog(line, MovementGuidLL(m), double(speed));
  m.m_currentSpeed = speed;
  // Air control lasts for one recomputation. Once the speed is stored the flag goes, and the rest
  // of the fall keeps that speed.
  m.m_flags &= ~uint32_t(MOVEFLAG_SPEED_DIRTY | MOVEFLAG_AIR_CONTROL);
  return speed;
}

int32_t MovementStartMove(CMovement& m, bool forward) {
  m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD | MOVEFLAG_PENDING_STOP);
  uint32_t dir = forward ? MOVEFLAG_FORWARD : MOVEFLAG_BACKWARD;
  if (m.IsFalling()) {
    // A fall that already moves horizontally keeps its course, so a start in the other direction
    // waits for landing. A start in the direction already held leaves nothing pending; both return
    // 0.
    if (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) {
      if (!(m.m_flags & dir)) m.m_flags |= forward ? MOVEFLAG_PENDING_FORWARD : MOVEFLAG_PENDING_BACKWARD;
      MovementLog("0x%016llX: Move start %s is pending\n", MovementGuidLL(m), forward ? "forward" : "backward");
      return 0;
    }
    // A fall without horizontal motion may still be steered. The flag lets the direction and speed
    // be computed once in mid-air.
    m.m_flags |= MOVEFLAG_AIR_CONTROL;
  }
  MovementLogBoth("0x%016llX: Move start %s from (%g,%g,%g), (%g)\n", MovementGuidLL(m),
                  forward ? "forward" : "backward", double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z), double(m.m_facing));
  // Forward and backward exclude each other, so the new one replaces the old.
  m.m_flags = (m.m_flags | dir) & ~uint32_t(forward ? MOVEFLAG_BACKWARD : MOVEFLAG_FORWARD);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  MovementUpdateAnchors(m);
  return 1;
}

void MovementStopNow(CMovement& m) {
  MovementLogBoth("0x%016llX: Move stop at (%g,%g,%g), (%g degrees)\n", MovementGuidLL(m), double(m.m_position.x),
                  double(m.m_position.y), double(m.m_position.z), MovementDegrees(m.m_facing));
  m.m_flags &= ~uint32_t(MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD | MOVEFLAG_PENDING_STOP);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  // Stores the new speed at once, so m_currentSpeed is 0 after a full stop, or the strafing speed
  // if a strafe goes on.
  MovementGetCurrentSpeed(m);
  MovementUpdateAnchors(m);
  // The path is kept but marked finished, which makes IsSplineMover answer false from here on.
  if (m.m_spline) m.m_spline->flags |= SPLINEFLAG_FINISHED;
}

int32_t MovementStopMove(CMovement& m) {
  if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) {
    // A step-up in progress gives way to a fall.
    if (m.m_flags & MOVEFLAG_STEPPING_UP) {
      m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
      MovementStartFall(m);
    }
    // Tested after the step-up branch, since MovementStartFall may just have begun a fall. The
    // stop then waits for landing and cancels any pending start.
    if (m.IsFalling()) {
      MovementLogBoth("0x%016llX: Move stop is pending\n", MovementGuidLL(m));
      m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD);
      m.m_flags |= MOVEFLAG_PENDING_STOP;
      return 0;
    }
    MovementStopNow(m);
    return 1;
  }
  // The mover has no forward or backward motion but a start is waiting; withdrawing it counts as
  // an applied stop.
  if (m.m_flags & (MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD)) {
    m.m_flags &= ~uint32_t(MOVEFLAG_PENDING_FORWARD | MOVEFLAG_PENDING_BACKWARD);
    return 1;
  }
  return 0;
}

void MovementStartTurn(CMovement& m, bool left) {
  MovementLog("0x%016llX: Turn start %s from (%g,%g,%g), (%g)\n", MovementGuidLL(m), left ? "left" : "right",
              double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  m.m_flags = (m.m_flags | (left ? MOVEFLAG_TURN_LEFT : MOVEFLAG_TURN_RIGHT)) &
              ~uint32_t(left ? MOVEFLAG_TURN_RIGHT : MOVEFLAG_TURN_LEFT);
  // The speed is not marked stale, because turning flags play no part in it.
  MovementUpdateAnchors(m);
}

int32_t MovementStopTurn(CMovement& m) {
  if (!(m.m_flags & MOVEFLAG_MASK_TURNING)) return 0;
  MovementLog("0x%016llX: Turn stop at (%g,%g,%g), (%g)\n", MovementGuidLL(m), double(m.m_position.x),
              double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING);
  MovementUpdateAnchors(m);
  return 1;
}

void MovementSetFacing(CMovement& m, float facing) {
  if (std::fabs(facing - m.m_facing) >= 9.536743e-7f) {
    MovementLogBoth("0x%016llX: Set Facing at (%g,%g,%g), (%g degrees), changed facing to (%g degrees)\n",
                    MovementGuidLL(m), double(m.m_position.x), double(m.m_position.y), double(m.m_position.z),
                    MovementDegrees(m.m_facing), MovementDegrees(facing));
    m.m_facing = facing;
    // In a fall the anchor facing stays, so the mover can look around without bending its path.
    if (!m.IsFalling()) MovementUpdateAnchors(m);
  }
  // Runs even when the angle did not change: an explicit facing ends any turn in progress.
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING);
}
