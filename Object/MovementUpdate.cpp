// The idle pass, the update step and the plotted trajectories.
#include <cmath>

#include "CollideInternal.h"
#include "Collision.h"
#include "ConsoleOutput.h"
#include "Movement.h"
#include "MovementInternal.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {
// Advances the active movers from the last update to now. MovementIdle walks the active list,
// MovementUpdate cuts each mover's time at its queued events, and MovementAdvance carries out one
// such step: plot, check the speed, apply, check the position. Plotting measures from the anchors
// over the whole of m_timeMoved, not from the previous step, so rounding does not build up between
// steps. MovementPlot and MovementApplyMove also serve a late status that has to catch up.
const float TWO_PI = 6.2831855f;
const float HALF_PI = 1.5707964f;
}  // namespace

// Left is positive and wins if both flags are set.
static float TurnRate(const CMovement& m) {
  float r = (m.m_flags & MOVEFLAG_TURN_LEFT) ? m.m_turnRate : (m.m_flags & MOVEFLAG_TURN_RIGHT) ? -m.m_turnRate : 0.0f;
  // 0x100F is the four direction flags plus falling: a mover that travels or falls turns at three
  // quarters of its rate, so 3.0 becomes 2.25 radians per second.
  return (m.m_flags & 0x100F) ? r * 0.75f : r;
}

static float PitchRate(const CMovement& m) {
  float r = (m.m_flags & MOVEFLAG_PITCH_UP) ? m.m_turnRate : (m.m_flags & MOVEFLAG_PITCH_DOWN) ? -m.m_turnRate : 0.0f;
  return (m.m_flags & 0x100F) ? r * 0.75f : r;
}

// A swimmer's arc in the vertical plane (and, with turning, the combined arc). A
// pitch that reaches straight up or down keeps climbing or sinking for the rest.
static C3Vector PitchArc(const CMovement& m, float v, float s, bool turning) {
  // MovementPlot has ruled out a rate near zero, for pitch and, when turning, for facing; both are
  // divisors below.
  float wp = PitchRate(m);
  float p0 = m.m_anchorPitch;
  float theta = wp * s, e = 0.0f;
  bool clampedDown = false;
  if (p0 + theta > HALF_PI) {
    theta = HALF_PI - p0;
    // Seconds left after the pitch reaches the vertical. From 1.2 at 1 radian per second for 0.5
    // s, the end would be 1.7, so theta stops at about 0.371 and e is about 0.129. In the downward
    // case numerator and rate are both negative, so e is again positive.
    e = (p0 + wp * s - HALF_PI) / wp;
  } else if (p0 + theta < -HALF_PI) {
    theta = -HALF_PI - p0;
    e = (p0 + wp * s + HALF_PI) / wp;
    clampedDown = true;
  }
  float gx = m.m_groundDir[0], gy = m.m_groundDir[1], pc = m.m_pitchCos, ps = m.m_pitchSin;
  C3Vector out;
  if (!turning) {
    // The arc's chord in the swimmer's own plane, f along the starting direction and b across it.
    // The next lines tilt it by the pitch and lay it along m_groundDir.
    float r = v / wp, f = r * std::sin(theta), b = r * (1.0f - std::cos(theta));
    float h = f * pc - b * ps;
    out = C3Vector(h * gx, h * gy, f * ps + b * pc);
  } else {
    float wt = TurnRate(m);
    // Turning counts only until the vertical is reached; from then on the mover goes straight up
    // or down.
    float tt = wt * (s - e);
    float rt = v / wt, rp = v / wp;
    // Two arcs share one forward distance, so the turning and the pitching chord are averaged.
    float mm = (rt * std::sin(tt) + rp * std::sin(theta)) * 0.5f;
    float h = rt * std::cos(tt) - rt;
    float b = rp - rp * std::cos(theta);
    float o = mm * gx - h * gy;
    out = C3Vector(o * pc - b * ps, mm * gy + h * gx, o * ps + b * pc);
  }
  if (std::fabs(e) >= 9.536743e-7f) out.z += clampedDown ? -v * std::fabs(e) : v * std::fabs(e);
  return out;
}

// Gives the displacement from the anchor after timeMoved milliseconds in all, not the gain since
// the last call. Facing and pitch are written to the mover even when it returns false, which means
// there is no displacement to apply.
bool MovementPlot(CMovement& m, uint32_t timeMoved, C3Vector& out) {
  float s = float(timeMoved) * 0.001f;
  // Bits: 1 forward or backward, 2 turning, 4 strafing, 8 pitching. Forward while turning is 3.
  uint32_t code = 0;
  out = C3Vector(0.0f, 0.0f, 0.0f);
  if (m.m_flags & MOVEFLAG_MASK_TURNING) {
    float f = std::fmod(m.m_anchorFacing + TurnRate(m) * s, TWO_PI);
    if (f < 0.0f) f += TWO_PI;
    m.m_facing = f;
    // A falling mover still turns to face elsewhere, but its path stays straight.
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
    // Turning, pitching or both on the spot.
    case 10: return false;
    case 3:
    case 6:
    case 7:
    case 14: {
      float w = TurnRate(m);
      // A rate never set (a refused block) bends nothing.
      if (std::fabs(w) < 2.3841858e-7f) break;
      // A circle of radius v / w. With v = 8, w = 2 and s = 0.5, theta is 1 and r is 4, so the
      // mover gets about 3.37 ahead and 1.84 to the side, where a straight line would give 4
      // ahead.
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
    // Unlike turning on the spot this returns true, so a mover that only falls still reaches
    // MovementApplyMove.
    case 0: return true;
    default: break;
  }
  out = C3Vector(m.m_direction.x * v * s, m.m_direction.y * v * s, m.m_direction.z * v * s);
  return true;
}

static bool PositionValid(const CMovement& m) {
  const C3Vector& p = m.m_position;
  // A NaN z needs no test of its own, since its comparison with -500 is false. Height has no upper
  // limit.
  if (!std::isnan(p.x) && !std::isnan(p.y) && std::fabs(p.x) <= 17064.666f && std::fabs(p.y) <= 17064.666f &&
      p.z >= -500.0f)
    return true;
  MovementLogBoth("0x%016llX: Bogus position (%g,%g,%g), teleporting\n", MovementGuidLL(m), double(p.x), double(p.y),
                  double(p.z));
  if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
  return false;
}

// While the world hands out facets (its pools exist) a move goes through collision;
// without them it is placed directly and a fall ends on the height the server gave.
void MovementApplyMove(CMovement& m, uint32_t elapsed, const C3Vector& d) {
  bool falls = !MovementGlobals().ignoreObstacles;
  if (falls && CollideWorldHasFacets() && !(m.m_flags & MOVEFLAG_NO_COLLISION) && !m.IsSplineFlyer()) {
    // d starts at the anchor but collision wants the way still to go: anchor 10, d 3.5 and
    // position 13 leave 0.5.
    C3Vector delta = m.m_anchorPosition + d - m.m_position;
    // Only swimmers plot their height; for others the vertical part is left to collision.
    if (!(m.m_flags & MOVEFLAG_SWIMMING)) delta.z = 0.0f;
    CollideMoveRequest(m, MovementGlobals().lastUpdateTime, elapsed, delta);
    return;
  }
  m.m_position = C3Vector(m.m_anchorPosition.x + d.x, m.m_anchorPosition.y + d.y, m.m_anchorPosition.z + d.z);
  if (!falls) return;
  if (m.m_jumpVelocity != 0.0f) {
    m.m_timeFallen += int32_t(elapsed);
    // Height over the start of the fall, linear in time. With m_jumpVelocity at -8 it reaches 0.4
    // after 100 ms; once it exceeds 1, after about 250 ms, the mover is put back at the starting
    // height and lands.
    float h = -m.m_jumpVelocity * float(m.m_timeFallen) * 0.001f * 0.5f;
    if (h > 1.0f) {
      m.m_position.z = m.m_fallStartElevation;
      MovementLand(m);
      MovementExecutePendings(m);
      return;
    }
    m.m_position.z = m.m_fallStartElevation + h;
    MovementCheckFallenFar(m);
  } else if (m.IsFalling()) {
    MovementLand(m);
    MovementExecutePendings(m);
  }
}

// A step faster than 60 units/s (or any distance in no time) is bogus: the host
// hears of it and the step ends.
static bool SpeedValid(CMovement& m, const C3Vector& d) {
  if (m.IsSplineMover()) return true;
  const C3Vector& p = m.m_position;
  float dx = m.m_anchorPosition.x + d.x - p.x;
  float dy = m.m_anchorPosition.y + d.y - p.y;
  float dz = (m.m_flags & MOVEFLAG_SWIMMING) ? m.m_anchorPosition.z + d.z - p.z : 0.0f;
  float d2 = dx * dx + dy * dy + dz * dz;
  float t = float(m.m_timeMoved) * 0.001f;
  // Squares are compared, 3600 being 60 squared. Three units with m_timeMoved at 40 ms give 9 /
  // 0.0016 = 5625 and are refused. With no time passed, about a thousandth of a unit is tolerated.
  // A NaN distance fails both tests.
  if (m.m_timeMoved ? d2 / (t * t) <= 3600.0f : d2 < 9.536743e-7f) return true;
  if (m.m_timeMoved) {
    MovementLogBoth("0x%016llX: Tried moving bogus speed (%g), from (%g,%g,%g), teleporting\n", MovementGuidLL(m),
                    double(std::sqrt(d2) / t), double(p.x), double(p.y), double(p.z));
  } else {
    MovementLogBoth("0x%016llX: Tried moving bogus distance (%g) in zero time, from (%g,%g,%g), teleporting\n",
                    MovementGuidLL(m), double(std::sqrt(d2)), double(p.x), double(p.y), double(p.z));
  }
  if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
  return false;
}

void MovementAdvance(CMovement& m, uint32_t time, uint32_t elapsed) {
  if (!PositionValid(m)) return;
  if (elapsed > MOVEMENT_MAX_STEP_MS) elapsed = MOVEMENT_MAX_STEP_MS;
  m.m_timeMoved += elapsed;
  C3Vector d;
  bool spline = m.IsSplineMover();
  bool moved = spline ? MovementFollowSpline(m, time, d) : MovementPlot(m, m.m_timeMoved, d);
  // Taken before the move, so that a spline mover pushed aside can be compared with where its path
  // wanted it.
  C3Vector pathPoint = m.m_anchorPosition + d;
  if (!moved || !SpeedValid(m, d)) return;
  // Kept from before the move, which can land the mover and so alter its state.
  uint32_t oldFlags = m.m_flags;
  bool hadJump = m.m_jumpVelocity != 0.0f;
  MovementApplyMove(m, elapsed, d);
  if (!PositionValid(m)) return;
  if (spline) MovementKeepOnPath(m, pathPoint);
  MovementPostMove(m, oldFlags, hadJump, MovementGlobals().currentTime);
  if (MovementLogOpen())
    MovementLog("0x%016llX: Moving for %u ms, (%g,%g) from (%g,%g) to (%g,%g)\n", MovementGuidLL(m), m.m_timeMoved,
                double(d.x), double(d.y), double(m.m_anchorPosition.x), double(m.m_anchorPosition.y),
                double(m.m_position.x), double(m.m_position.y));
  if (m.IsFalling() && MovementLogOpen())
    MovementLog("0x%016llX: Falling %u ms, %g from %g to %g\n", MovementGuidLL(m), uint32_t(m.m_timeFallen),
                double(m.m_fallStartElevation - m.m_position.z), double(m.m_fallStartElevation),
                double(m.m_position.z));
  if (m.IsSplineFlyer()) MovementUpdateAnchors(m);
}
// Advances one mover from last to now; true when it has stopped.
static bool MovementUpdate(CMovement& m, uint32_t now, uint32_t last) {
  unsigned long long guid = MovementGuidLL(m);
  uint32_t total = now - last;
  if (MovementLogOpen())
    MovementLog("0x%016llX: current time(0x%08X) last update(0x%08X) time elapsed(%u)\n", guid, now, last, total);
  MOVEMENT_CHECK(&m, total > 0, "elapsedMS > 0");
  uint32_t c = last;
  uint32_t used = 0;
  while (used < total) {
    uint32_t step = total - used;
    if (CPlayerMoveEvent* e = m.m_moveQueue.Head()) {
      // Stops the step at the next event, so movement before it uses the old state. From 1000 to
      // 1050 with an event at 1020, the mover advances 20 ms, handles the event, then advances 30
      // ms.
      uint32_t toEvent = e->time - c;
      if (toEvent < step) step = toEvent;
      if (MovementLogOpen())
        MovementLog("0x%016llX: first event time(0x%08X), time to consume(%u)\n", guid, e->time, step);
    } else {
      if (MovementLogOpen()) MovementLog("0x%016llX: no events, consuming(%u)\n", guid, step);
    }
    if (MovementLogOpen())
      MovementLog(
          "0x%016llX: update time(0x%08X) last update(0x%08X) moving for (%u) ms, falling for (%u) ms, time "
          "used(%u)\n",
          guid, c + step, last, m.m_timeMoved, uint32_t(m.m_timeFallen), used);
    MovementSetCurrentTime(c + step);
    // An event due right now makes a step of 0: nothing advances and only the events are
    // processed.
    if (m.IsMoving() && step > 0) MovementAdvance(m, c + step, step);
    used += step;
    if (!MovementProcessEvents(m, last + used)) {
      if (MovementLogOpen()) MovementLog("0x%016llX: No more movement and player not in motion\n", guid);
      break;
    }
    c = last + used;
  }
  const MOVEMENTHOOKS& hooks = MovementHooks();
  if (hooks.afterUpdate) hooks.afterUpdate(m.Guid(), now);
  if (std::isnan(m.m_position.x) || std::isnan(m.m_position.y) || std::isnan(m.m_position.z)) {
    ConsoleWrite("Mover at invalid position", DEFAULT_COLOR);
    if (hooks.bogusPosition) hooks.bogusPosition(m.Guid());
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
  // Runs before the movers, so frames the host gives during their updates can already be those of
  // now.
  if (MovementHooks().advanceTransports) MovementHooks().advanceTransports(now, float(timeDiff) * 0.001f);
  uint32_t last = g.lastUpdateTime;
  CMovement* m = g.active.Head();
  if (m) MovementFallLog("___IDLE EVENT: timeNow(0x%X)\n", now);
  bool opened = m != nullptr;
  while (m) {
    // Fetched first, because the mover may leave the list below.
    CMovement* next = g.active.Next(m);
    if (m->m_flags & MOVEFLAG_AWAITING_TRANSPORT) {
      MovementFlushEvents(*m);
    } else if (MovementUpdate(*m, now, last)) {
      MovementRemoveFromActiveList(*m);
    }
    m = next;
  }
  if (opened) MovementFallLog("___END IDLE EVENT\n");
  // MovementUpdate sets the current time per step and can stop early, so it is brought to now
  // here.
  MovementSetCurrentTime(now);
  // Written last: until then the pass hands the old value to CollideMoveRequest and to each
  // MovementUpdate.
  g.lastUpdateTime = now;
  return 1;
}
