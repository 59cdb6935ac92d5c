// The idle pass, the update step and the plotted trajectories, received statuses
// and initialisation from a movement block.
#include <cmath>

#include "MoveInfo.h"
#include "Movement.h"
#include "MovementInternal.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {
const float TWO_PI = 6.2831855f;
const float HALF_PI = 1.5707964f;
}  // namespace

static float TurnRate(const CMovement& m) {
  float r = (m.m_flags & MOVEFLAG_TURN_LEFT) ? m.m_turnRate : (m.m_flags & MOVEFLAG_TURN_RIGHT) ? -m.m_turnRate : 0.0f;
  return (m.m_flags & 0x100F) ? r * 0.75f : r;
}

static float PitchRate(const CMovement& m) {
  float r = (m.m_flags & MOVEFLAG_PITCH_UP) ? m.m_turnRate : (m.m_flags & MOVEFLAG_PITCH_DOWN) ? -m.m_turnRate : 0.0f;
  return (m.m_flags & 0x100F) ? r * 0.75f : r;
}

// A swimmer's arc in the vertical plane (and, with turning, the combined arc). A
// pitch that reaches straight up or down keeps climbing or sinking for the rest.
static C3Vector PitchArc(const CMovement& m, float v, float s, bool turning) {
  float wp = PitchRate(m);
  float p0 = m.m_anchorPitch;
  float theta = wp * s, e = 0.0f;
  bool clampedDown = false;
  if (p0 + theta > HALF_PI) {
    theta = HALF_PI - p0;
    e = (p0 + wp * s - HALF_PI) / wp;
  } else if (p0 + theta < -HALF_PI) {
    theta = -HALF_PI - p0;
    e = (p0 + wp * s + HALF_PI) / wp;
    clampedDown = true;
  }
  float gx = m.m_groundDir[0], gy = m.m_groundDir[1], pc = m.m_pitchCos, ps = m.m_pitchSin;
  C3Vector out;
  if (!turning) {
    float r = v / wp, f = r * std::sin(theta), b = r * (1.0f - std::cos(theta));
    float h = f * pc - b * ps;
    out = C3Vector(h * gx, h * gy, f * ps + b * pc);
  } else {
    float wt = TurnRate(m);
    float tt = wt * (s - e);
    float rt = v / wt, rp = v / wp;
    float mm = (rt * std::sin(tt) + rp * std::sin(theta)) * 0.5f;
    float h = rt * std::cos(tt) - rt;
    float b = rp - rp * std::cos(theta);
    float o = mm * gx - h * gy;
    out = C3Vector(o * pc - b * ps, mm * gy + h * gx, o * ps + b * pc);
  }
  if (std::fabs(e) >= 9.536743e-7f) out.z += clampedDown ? -v * std::fabs(e) : v * std::fabs(e);
  return out;
}

// Displacement since the anchors after timeMoved ms; false when only facing or
// pitch changed.
static bool MovementPlot(CMovement& m, uint32_t timeMoved, C3Vector& out) {
  float s = float(timeMoved) * 0.001f;
  uint32_t code = 0;
  out = C3Vector(0.0f, 0.0f, 0.0f);
  if (m.m_flags & MOVEFLAG_MASK_TURNING) {
    float f = std::fmod(m.m_anchorFacing + TurnRate(m) * s, TWO_PI);
    if (f < 0.0f) f += TWO_PI;
    m.m_facing = f;
    if (!m.IsFalling()) code = 2;
  }
  if (m.m_flags & MOVEFLAG_MASK_PITCHING) {
    float p = m.m_anchorPitch + PitchRate(m) * s;
    m.m_pitch = std::fmax(-HALF_PI, std::fmin(HALF_PI, p));
    code |= 8;
  }
  if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) code |= 1;
  if (m.m_flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) code |= 4;
  float v = MovementGetCurrentSpeed(m);
  switch (code) {
    case 2:
    case 8:
    case 10: return false;
    case 3:
    case 6:
    case 7:
    case 14: {
      float w = TurnRate(m);
      // A rate never set (a refused block) bends nothing.
      if (std::fabs(w) < 2.3841858e-7f) break;
      float theta = w * s;
      float r = v / w;
      float e = r * std::sin(theta);
      float c = r * (1.0f - std::cos(theta));
      float gx = m.m_groundDir[0], gy = m.m_groundDir[1];
      out = C3Vector((e * gx - c * gy) * m.m_pitchCos, (c * gx + e * gy) * m.m_pitchCos, s * v * m.m_pitchSin);
      return true;
    }
    case 9:
    case 13:
    case 11:
    case 15: {
      bool turning = code == 11 || code == 15;
      if (std::fabs(PitchRate(m)) < 2.3841858e-7f || (turning && std::fabs(TurnRate(m)) < 2.3841858e-7f)) break;
      out = PitchArc(m, v, s, turning);
      return true;
    }
    case 0: return true;
    default: break;
  }
  out = C3Vector(m.m_direction.x * v * s, m.m_direction.y * v * s, m.m_direction.z * v * s);
  return true;
}

static bool MovementFollowSpline(CMovement& m, uint32_t time, C3Vector& out) {
  out = C3Vector(0.0f, 0.0f, 0.0f);
  if (!(m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD))) return m.IsMoving();
  CMovementSpline& sp = *m.m_spline;
  if (sp.flags & 0x80000000u) return true;
  int32_t t = int32_t(time - sp.startTime);
  float u;
  if (t < 0) {
    u = 0.0f;
  } else if (uint32_t(t) < sp.time) {
    u = float(t) / float(sp.time);
  } else {
    u = 1.0f;
    sp.flags |= SPLINEFLAG_ARRIVED;
  }
  C3Vector point, tangent;
  // The path runs between the inner control points; the outer ones only steer it.
  uint32_t n = sp.spline.points.Count();
  if (u <= 0.0f) {
    point = sp.spline.points[1];
  } else if (u >= 1.0f) {
    point = sp.spline.points[n - 2];
  } else {
    sp.spline.Evaluate(u, point, NQuorrel::C3Spline::MODE_LENGTH);
  }
  sp.spline.EvaluateDerivative(u, tangent, NQuorrel::C3Spline::MODE_LENGTH);
  float len = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
  if (len > 1e-6f) {
    float f = std::atan2(tangent.y, tangent.x);
    if (f < 0.0f) f += TWO_PI;
    m.m_facing = f;
    m.m_direction = C3Vector(tangent.x / len, tangent.y / len, tangent.z / len);
  }
  out = C3Vector(point.x - m.m_anchorPosition.x, point.y - m.m_anchorPosition.y, point.z - m.m_anchorPosition.z);
  return true;
}

static bool PositionValid(const CMovement& m) {
  const C3Vector& p = m.m_position;
  return !std::isnan(p.x) && !std::isnan(p.y) && std::fabs(p.x) <= 17064.666f && std::fabs(p.y) <= 17064.666f &&
         p.z >= -500.0f;
}

// Without a world to collide with, a move is placed directly and a fall ends on the
// height the server gave.
static void MovementApplyMove(CMovement& m, uint32_t elapsed, const C3Vector& d) {
  m.m_position = C3Vector(m.m_anchorPosition.x + d.x, m.m_anchorPosition.y + d.y, m.m_anchorPosition.z + d.z);
  if (m.m_jumpVelocity != 0.0f) {
    m.m_timeFallen += int32_t(elapsed);
    float h = -m.m_jumpVelocity * float(m.m_timeFallen) * 0.001f * 0.5f;
    if (h > 1.0f) {
      h = 1.0f;
      m.m_position.z = m.m_fallStartElevation;
      MovementLand(m);
      return;
    }
    m.m_position.z = m.m_fallStartElevation + h;
  } else if (m.IsFalling()) {
    MovementLand(m);
  }
}

// A step faster than 60 units/s (or any distance in no time) is bogus: the host
// hears of it and the step ends.
static bool SpeedValid(CMovement& m, const C3Vector& d) {
  if (m.IsSplineMover()) return true;
  float dx = m.m_anchorPosition.x + d.x - m.m_position.x;
  float dy = m.m_anchorPosition.y + d.y - m.m_position.y;
  float dz = (m.m_flags & MOVEFLAG_SWIMMING) ? m.m_anchorPosition.z + d.z - m.m_position.z : 0.0f;
  float d2 = dx * dx + dy * dy + dz * dz;
  float t = float(m.m_timeMoved) * 0.001f;
  bool bogus = m.m_timeMoved ? d2 / (t * t) > 3600.0f : d2 >= 9.536743e-7f;
  if (bogus && MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
  return !bogus;
}

void MovementAdvance(CMovement& m, uint32_t time, uint32_t elapsed) {
  if (!PositionValid(m)) {
    if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
    return;
  }
  if (elapsed > MOVEMENT_MAX_STEP_MS) elapsed = MOVEMENT_MAX_STEP_MS;
  m.m_timeMoved += elapsed;
  C3Vector d;
  bool moved = m.IsSplineMover() ? MovementFollowSpline(m, time, d) : MovementPlot(m, m.m_timeMoved, d);
  if (!moved || !SpeedValid(m, d)) return;
  MovementApplyMove(m, elapsed, d);
  // A spline that has arrived stops the mover and takes its final facing.
  if (m.IsSplineMover() && (m.m_spline->flags & SPLINEFLAG_ARRIVED)) {
    CMovementSpline& sp = *m.m_spline;
    uint32_t flags = sp.flags;
    C3Vector finalPoint = sp.finalPoint;
    float finalFacing = sp.finalFacing;
    MovementStopMove(m);
    if (flags & SPLINEFLAG_FINAL_FACING) {
      MovementSetFacing(m, finalFacing);
    } else if (flags & SPLINEFLAG_FINAL_POINT) {
      MovementSetFacing(m, GetFacingAngle(m.m_position, finalPoint));
    }
  }
}

// ---- events ----

void MovementAddEvent(CMovement& m, uint32_t time, uint32_t type) {
  BRASK_VALIDATE(type < NUM_PMOVE_EVTS, "uint(eventType) < NUM_PMOVE_EVTS");
  CMovementGlobals& g = MovementGlobals();
  CPlayerMoveEvent* e = g.freeEvents.Head();
  if (e) {
    g.freeEvents.UnlinkNode(e);
    *e = CPlayerMoveEvent();
  } else {
    e = new CPlayerMoveEvent();
  }
  e->time = time;
  e->type = type;
  // Equal times stay in arrival order.
  CPlayerMoveEvent* at = m.m_moveQueue.Head();
  while (at && int32_t(at->time - time) <= 0) at = m.m_moveQueue.Next(at);
  m.m_moveQueue.LinkNode(e, BTPL_LINK_BEFORE, at);
  MovementAddToActiveList(m);
}

static void ApplyEventStatus(CMovement& m, const CPlayerMoveEvent& e) {
  m.m_flags = (m.m_flags & MOVEFLAG_KEEP_CLIENT) | e.flags;
  m.m_position = e.position;
  m.m_facing = e.facing;
  m.m_pitch = e.pitch;
  m.m_transportGUID = e.transport;
  if (m.IsFalling())
    m.m_fallStartElevation = m.m_position.z + MovementFallDistance(uint32_t(m.m_timeFallen), m.m_jumpVelocity, false);
  MovementUpdateAnchors(m);
}

// Applies the events due at time; returns whether the mover stays active.
static bool MovementProcessEvents(CMovement& m, uint32_t time) {
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) {
    if (int32_t(e->time - time) > 0) break;
    CPlayerMoveEvent ev = *e;
    MovementFreeEvent(e);
    uint32_t opcode = 0;
    bool applied = true;
    switch (ev.type) {
      case PMOVE_START_FORWARD:
        applied = MovementStartMove(m, true);
        opcode = 181;
        break;
      case PMOVE_START_BACKWARD:
        applied = MovementStartMove(m, false);
        opcode = 182;
        break;
      case PMOVE_STOP:
        applied = MovementStopMove(m);
        opcode = 183;
        break;
      case PMOVE_FALL:
        MovementStartFall(m);
        applied = false;
        break;
      case PMOVE_JUMP:
        applied = MovementJump(m);
        opcode = 187;
        break;
      case PMOVE_START_TURN_LEFT:
        MovementStartTurn(m, true);
        opcode = 188;
        break;
      case PMOVE_START_TURN_RIGHT:
        MovementStartTurn(m, false);
        opcode = 189;
        break;
      case PMOVE_STOP_TURN:
        MovementStopTurn(m);
        opcode = 190;
        break;
      case PMOVE_SET_FACING:
        MovementSetFacing(m, ev.facing);
        opcode = 218;
        break;
      case PMOVE_SET_RUN_SPEED:
        MovementSetRunSpeed(m, ev.value);
        opcode = 227;
        break;
      case PMOVE_SET_TURN_RATE: MovementSetTurnRate(m, ev.value); break;
      case PMOVE_TELEPORT:
        MovementTeleport(m, ev.position, ev.facing);
        opcode = 199;
        break;
      default: applied = false; break;
    }
    if (applied && opcode && MovementHooks().reportEvent) MovementHooks().reportEvent(time, m.Guid(), opcode);
    if (ev.hasStatus) ApplyEventStatus(m, ev);
  }
  return !m.m_moveQueue.IsEmpty() || m.IsMoving();
}

// Advances one mover from last to now; true when it has stopped.
static bool MovementUpdate(CMovement& m, uint32_t now, uint32_t last) {
  CMovementGlobals& g = MovementGlobals();
  uint32_t total = now - last;
  uint32_t c = last;
  uint32_t used = 0;
  while (used < total) {
    uint32_t step = total - used;
    if (CPlayerMoveEvent* e = m.m_moveQueue.Head()) {
      uint32_t toEvent = e->time - c;
      if (toEvent < step) step = toEvent;
    }
    g.currentTime = c + step;
    if (m.IsMoving() && step > 0) MovementAdvance(m, c + step, step);
    used += step;
    if (!MovementProcessEvents(m, last + used)) break;
    c = last + used;
  }
  if (MovementHooks().afterUpdate) MovementHooks().afterUpdate(m.Guid(), now);
  if (std::isnan(m.m_position.x) || std::isnan(m.m_position.y) || std::isnan(m.m_position.z)) {
    if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
  }
  return !m.IsMoving() && m.m_moveQueue.IsEmpty();
}

int32_t MovementIdle() {
  CMovementGlobals& g = MovementGlobals();
  BRASK_VALIDATE(g.initialized, "globals->initialized");
  uint32_t now = MovementNow();
  int32_t timeDiff = int32_t(now - g.lastUpdateTime);
  BRASK_VALIDATE(timeDiff >= 0, "timeDiff >= 0");
  if (timeDiff == 0) return 1;
  if (MovementHooks().advanceTransports) MovementHooks().advanceTransports(now, float(timeDiff) * 0.001f);
  uint32_t last = g.lastUpdateTime;
  CMovement* m = g.active.Head();
  while (m) {
    CMovement* next = g.active.Next(m);
    if (m->m_flags & MOVEFLAG_AWAITING_TRANSPORT) {
      while (CPlayerMoveEvent* e = m->m_moveQueue.Head()) MovementFreeEvent(e);
    } else if (MovementUpdate(*m, now, last)) {
      m->m_activeLink.Unlink();
      --g.activeCount;
    }
    m = next;
  }
  g.currentTime = g.lastUpdateTime = now;
  return 1;
}

// ---- received statuses ----

int32_t MovementAdvanceOrQueue(CMovement& m, uint32_t eventTime, const CMovementStatus& status, uint32_t type,
                               int32_t* delayOut) {
  CMovementGlobals& g = MovementGlobals();
  int32_t d = int32_t(status.time - m.m_remoteTimeBase);
  if (d < 0) d = 0;
  if (!m.IsMoving() && m.m_moveQueue.IsEmpty()) {
    if (int32_t(eventTime - m.m_localTimeBase) >= 0) m.m_localTimeBase = eventTime;
    m.m_remoteTimeBase += uint32_t(d);
    d = 0;
  }
  if (int32_t(eventTime - g.lastUpdateTime) < 0) eventTime = g.lastUpdateTime;
  int32_t delay = int32_t(eventTime - m.m_localTimeBase) - d;
  if (delay < -1000) delay = -1000;
  if (delay > 500) delay = 500;
  if (int32_t(eventTime - uint32_t(delay) - m.m_localTimeBase) >= 0) m.m_localTimeBase = eventTime - uint32_t(delay);
  m.m_remoteTimeBase += uint32_t(d);
  if (delayOut) *delayOut = delay;
  if (int32_t(g.lastUpdateTime - m.m_localTimeBase) < 0 || delay < 0 || !m.m_moveQueue.IsEmpty()) {
    // Not yet due (or behind queued events): queue it.
    MovementAddEvent(m, eventTime - uint32_t(delay), type);
    CPlayerMoveEvent* e = m.m_moveQueue.Head();
    while (m.m_moveQueue.Next(e)) e = m.m_moveQueue.Next(e);
    e->hasStatus = 1;
    e->flags = status.flags & MOVEFLAG_MASK_SERVER_SEND;
    e->transport = status.transport;
    e->position = status.transport ? status.transportPosition : status.position;
    e->facing = status.transport ? status.transportFacing : status.facing;
    e->pitch = status.pitch;
    return 0;
  }
  m.m_flags = (m.m_flags & MOVEFLAG_KEEP_CLIENT) | (status.flags & MOVEFLAG_MASK_SERVER_SEND & ~MOVEFLAG_KEEP_CLIENT);
  m.m_position = m.m_anchorPosition = status.position;
  m.m_facing = m.m_anchorFacing = status.facing;
  m.m_pitch = m.m_anchorPitch = status.pitch;
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_stepUpElevation = status.stepUpElevation;
  m.m_timeMoved = (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) ? uint32_t(delay) : 0;
  MovementCalcDirection(m);
  if (m.m_timeMoved > 0) {
    C3Vector d3;
    if (MovementPlot(m, m.m_timeMoved, d3)) MovementApplyMove(m, 0, d3);
  }
  MovementActivate(m);
  return 1;
}

int32_t MovementInitialize(CMovement& m, const CMovementInit& init, uint32_t now) {
  const float speeds[6] = {init.runSpeed,  init.runBackSpeed,  init.walkSpeed,
                           init.swimSpeed, init.swimBackSpeed, init.turnRate};
  for (float v : speeds) {
    if (!(std::fabs(v) >= 2.3841858e-7f) || !std::isfinite(v)) {
      MovementLogRefused(m, "zero speed or turn rate in a movement block");
      return 0;
    }
  }
  bool spline = init.status.flags & MOVEFLAG_SPLINE;
  if (spline && (init.spline.count < 4 || init.spline.time == 0)) {
    MovementLogRefused(m, init.spline.count < 4 ? "spline of fewer than 4 points" : "spline of no duration");
    return 0;
  }
  m.m_walkSpeed = init.walkSpeed;
  m.m_runSpeed = init.runSpeed;
  m.m_runBackSpeed = init.runBackSpeed;
  m.m_swimSpeed = init.swimSpeed;
  m.m_swimBackSpeed = init.swimBackSpeed;
  m.m_turnRate = init.turnRate;
  m.m_timeMoved = 0;
  m.m_flags = 0;
  while (CPlayerMoveEvent* e = m.m_moveQueue.Head()) MovementFreeEvent(e);
  if (m.m_spline) {
    delete m.m_spline;
    m.m_spline = nullptr;
  }
  m.m_localTimeBase = now;
  m.m_remoteTimeBase = init.status.time;
  const CMovementStatus& st = init.status;
  m.m_flags = st.flags & MOVEFLAG_MASK_SERVER_SEND & ~uint32_t(MOVEFLAG_SPLINE | MOVEFLAG_ON_TRANSPORT);
  m.m_transportGUID = st.transport;
  m.m_position = m.m_anchorPosition = st.transport ? st.transportPosition : st.position;
  m.m_facing = m.m_anchorFacing = st.transport ? st.transportFacing : st.facing;
  m.m_pitch = m.m_anchorPitch = st.pitch;
  m.m_stepUpElevation = st.stepUpElevation;
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  if (m.IsFalling()) {
    m.m_timeFallen = st.timeFallen < 0 ? 0 : st.timeFallen;
    m.m_jumpVelocity = st.jumpVelocity;
    m.m_fallStartElevation = m.m_position.z + MovementFallDistance(uint32_t(m.m_timeFallen), m.m_jumpVelocity, false);
  } else {
    m.m_fallStartElevation = m.m_position.z;
  }
  MovementCalcDirection(m);
  if (spline) {
    MovementSetSpline(m, init.spline.startTime, init.spline.points, init.spline.count, init.spline.time,
                      init.spline.flags);
    CMovementSpline& sp = *m.m_spline;
    sp.finalPoint = init.spline.finalPoint;
    sp.finalTarget = init.spline.finalTarget;
    sp.finalFacing = init.spline.finalFacing;
  }
  MovementActivate(m);
  return 1;
}
