// Spline movers: receiving a path, following it (with a flyer's banking), and the
// reactions after each step (the path's end, the host's flag, landing and fall hooks).
#include <cmath>

#include "MoveInfo.h"
#include "Movement.h"
#include "MovementInternal.h"
#include "Quorrel/C33Matrix.h"
#include "World.h"

using NQuorrel::C3Vector;

namespace {

// Moves a mover along a timed path and settles it at the end. MovementSetSpline installs the path,
// and the final facing, target or point is added afterwards, since installing overwrites the
// flags. MovementFollowSpline turns the time into a path point, facing and displacement from the
// anchor, and marks arrival once the duration has passed. MovementPostMove acts on that mark after
// the step, then compares old and new flags to tell the hooks what changed.
const float TWO_PI = 6.2831855f;
const float HALF_PI = 1.5707964f;

// Squared distance, so limits are squared as well: 9.0 below means 3 yards.
float Dist2(const C3Vector& a, const C3Vector& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The path point at u: the inner control points at the ends (the outer ones only steer).
void PathPoint(CMovementSpline& sp, float u, C3Vector& point, C3Vector& tangent) {
  // Needs at least four points, which MovementSetSpline and MovementReadStateWithSpline ensure.
  // With four, the path runs from point 1 to point 2.
  uint32_t n = sp.spline.points.Count();
  if (u <= 0.0f) {
    point = sp.spline.points[1];
  } else if (u >= 1.0f) {
    point = sp.spline.points[n - 2];
  } else {
    sp.spline.Evaluate(u, point, NQuorrel::C3Spline::MODE_LENGTH);
  }
  sp.spline.EvaluateDerivative(u, tangent, NQuorrel::C3Spline::MODE_LENGTH);
}

C3Vector Horizontal(float x, float y) {
  float len = std::sqrt(x * x + y * y);
  // A zero vector comes back unchanged, avoiding a division by zero for purely vertical input.
  return len > 0.0f ? C3Vector(x / len, y / len, 0.0f) : C3Vector(x, y, 0.0f);
}

// A flyer leans into its turn: the angle between where it heads and where the path
// is one second ahead, doubled and held to a quarter turn.
void Bank(CMovement& m, CMovementSpline& sp, int32_t t, const C3Vector& tangent) {
  // At 2500 ms of a 4000 ms path this looks at 3500 / 4000 = 0.875; in the last second it stays at
  // the end.
  float u2 = std::fmin(1.0f, std::fmax(0.0f, float(t + 1000) / float(sp.time)));
  C3Vector ahead, unused;
  PathPoint(sp, u2, ahead, unused);
  C3Vector world = MovementTransformToWorld(m, m.m_position);
  C3Vector a = Horizontal(tangent.x, tangent.y);
  C3Vector b = Horizontal(ahead.x - world.x, ahead.y - world.y);
  // Rounding can push the product of two unit vectors just past 1, where acos would give NaN.
  float c = std::fmin(1.0f, std::fmax(-1.0f, a.x * b.x + a.y * b.y));
  float angle = std::acos(c);
  // The cross product's sign tells the side of the turn: left gives a negative roll. A path 30
  // degrees to the left rolls by -60 degrees; 50 degrees would double to 100 and is held at 90.
  float k = (a.x * b.y - a.y * b.x >= 0.0f) ? -angle : angle;
  k = std::fmin(HALF_PI, std::fmax(-HALF_PI, 2.0f * k));
  float len = std::sqrt(m.m_direction.x * m.m_direction.x + m.m_direction.y * m.m_direction.y +
                        m.m_direction.z * m.m_direction.z);
  // The heading is the axis of the roll, so without one the up vector stays as it was.
  if (len < 1e-6f) return;
  NQuorrel::C33Matrix r = NQuorrel::C33Matrix::Rotation(k, m.m_direction, false);
  m.m_up = C3Vector(r.c0, r.c1, r.c2);
}

void ForceOntoPath(CMovement& m, const C3Vector& point) {
  MovementFallLog("0x%016llX: %g away from path, forcing to (%.7g,%.7g,%.7g)\n", MovementGuidLL(m),
                  double(std::sqrt(Dist2(m.m_position, point))), double(point.x), double(point.y), double(point.z));
  m.m_position = point;
  // The fall keeps its elapsed time, so its start is moved to suit the new height. Forced to 50
  // after a computed drop of 5, it now counts as begun at 55. This has to follow the position
  // change, which GetFallStartHeight reads.
  if (m.IsFalling()) m.m_fallStartElevation = Movement::GetFallStartHeight(m, uint32_t(m.m_timeFallen));
}

// The path's end: the mover stops on the ground under the last point and takes the
// final facing.
void ArriveAtPathEnd(CMovement& m) {
  CMovementSpline& sp = *m.m_spline;
  MovementStopNow(m);
  C3Vector end = sp.spline.points[sp.spline.points.Count() - 2];
  // Probes one yard above and below the end point; if nothing is hit, the end point itself serves
  // as the ground.
  C3Vector hit = end;
  const MOVEMENTHOOKS& hooks = MovementHooks();
  C3Vector top(end.x, end.y, end.z + 1.0f), bottom(end.x, end.y, end.z - 1.0f), found;
  float t = 1.0f;
  if (CWorld::IntersectSegment(&top, &bottom, &found, &t,
                               CWorld::WQF_doodadCollision | CWorld::WQF_mapObjCollision | CWorld::WQF_terrain))
    hit = found;
  // A mover within a yard of that spot stays where it is, which avoids a visible snap.
  if (Dist2(m.m_position, hit) > 1.0f) {
    m.m_position = hit;
    MovementLand(m);
  }
  C3Vector target;
  // An explicit facing wins over a target, and a target over a point, whatever order they were set
  // in. A target whose position cannot be found falls through to the point.
  if (sp.flags & SPLINEFLAG_FINAL_FACING) {
    MovementSetFacing(m, sp.finalFacing);
  } else if ((sp.flags & SPLINEFLAG_FINAL_TARGET) && hooks.objectPosition &&
             hooks.objectPosition(sp.finalTarget, &target)) {
    MovementSetFacing(m, GetFacingAngle(MovementTransformToWorld(m, m.m_position), target));
  } else if (sp.flags & SPLINEFLAG_FINAL_POINT) {
    MovementSetFacing(m, GetFacingAngle(m.m_position, sp.finalPoint));
  }
}

uint32_t FlagsOpcode(uint32_t before, uint32_t now, bool jumpBegan) {
  // One step yields one code, so the first change tested wins: starting forward and strafing
  // together reports 181, not 184.
  uint32_t changed = before ^ now;
  if (changed & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD))
    return (now & MOVEFLAG_FORWARD) ? 181 : (now & MOVEFLAG_BACKWARD) ? 182 : 183;
  if (changed & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT))
    return (now & MOVEFLAG_STRAFE_LEFT) ? 184 : (now & MOVEFLAG_STRAFE_RIGHT) ? 185 : 186;
  if (jumpBegan) return 187;
  if (changed & MOVEFLAG_SWIMMING) return (now & MOVEFLAG_SWIMMING) ? 202 : 203;
  return 183;
}

}  // namespace

bool MovementFollowSpline(CMovement& m, uint32_t time, C3Vector& out) {
  out = C3Vector(0.0f, 0.0f, 0.0f);
  if (!(m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD))) return m.IsMoving();
  CMovementSpline& sp = *m.m_spline;
  if (sp.flags & 0x80000000u) return true;
  // The signed difference survives a wrap of the clock and turns negative before the start, which
  // holds the mover at the first path point. At 1500 ms of 6000, u is 0.25.
  int32_t t = int32_t(time - sp.startTime);
  float u;
  // A time of 0 asks for the end of the path without marking arrival.
  if (time == 0) {
    u = 1.0f;
  } else if (t < 0) {
    u = 0.0f;
  } else if (uint32_t(t) < sp.time) {
    u = float(t) / float(sp.time);
  } else {
    u = 1.0f;
    sp.flags |= SPLINEFLAG_ARRIVED;
  }
  C3Vector point, tangent;
  PathPoint(sp, u, point, tangent);
  float len = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
  if (len > 1e-6f) {
    float f = std::atan2(tangent.y, tangent.x);
    if (f < 0.0f) f += TWO_PI;
    m.m_facing = f;
    m.m_direction = C3Vector(tangent.x / len, tangent.y / len, tangent.z / len);
    float tz = m.m_direction.z;
    if (m.m_flags & MOVEFLAG_SWIMMING) {
      // The direction has unit length, so its horizontal part follows from z: z = 0.6 gives 0.8
      // and a pitch of about 0.64 radians. The fmax guards the root against rounding below zero.
      m.m_pitch = std::atan2(tz, std::sqrt(std::fmax(0.0f, 1.0f - tz * tz)));
    } else if (sp.flags & SPLINEFLAG_FLYER) {
      Bank(m, sp, t, m.m_direction);
    }
  }
  out = point - m.m_anchorPosition;
  if (m.IsMoving() && Dist2(m.m_position, point) > 9.0f) {
    ForceOntoPath(m, point);
    // The position has already been set, so the displacement in out must not be applied on top of
    // it.
    return false;
  }
  return true;
}

void MovementKeepOnPath(CMovement& m, const C3Vector& point) {
  if (m.IsSplineMover() && Dist2(m.m_position, point) > 9.0f) ForceOntoPath(m, point);
}

void MovementPostMove(CMovement& m, uint32_t oldFlags, bool hadJump, uint32_t time) {
  // Arrival is handled before the flags are read below, so the hooks see the state after the stop.
  // The arrived mark is not cleared here; the test for forward or backward motion is what keeps a
  // halted mover out.
  if (m.IsSplineMover() && (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) &&
      (m.m_spline->flags & SPLINEFLAG_ARRIVED))
    ArriveAtPathEnd(m);
  const MOVEMENTHOOKS& hooks = MovementHooks();
  uint32_t f = m.m_flags;
  bool jumpBegan = m.m_jumpVelocity != 0.0f && !hadJump;
  if ((((oldFlags ^ f) & (MOVEFLAG_MASK_HORIZONTAL | MOVEFLAG_SWIMMING)) || jumpBegan) && hooks.flagsChanged)
    hooks.flagsChanged(m.Guid(), FlagsOpcode(oldFlags, f, jumpBegan), time);
  bool falling = f & MOVEFLAG_FALLING, wasFalling = oldFlags & MOVEFLAG_FALLING;
  // The old flags and hadJump are passed along because MovementLand has already cleared the
  // falling flags and the jump velocity.
  if (!falling && wasFalling && hooks.landed) hooks.landed(m.Guid(), time, oldFlags, hadJump);
  bool newlyFar = (f & MOVEFLAG_FALLING_FAR) && !(oldFlags & MOVEFLAG_FALLING_FAR);
  if (falling && (!wasFalling || newlyFar) && hooks.moverEvent) hooks.moverEvent(m.Guid(), time);
  // Leaving the water is the player's own news to tell.
  if ((oldFlags & MOVEFLAG_SWIMMING) && !(f & MOVEFLAG_SWIMMING) && hooks.isActiveMover &&
      hooks.isActiveMover(m.Guid()) && hooks.isPlayerControlled && hooks.isPlayerControlled(m.Guid()) &&
      hooks.reportEvent)
    hooks.reportEvent(time, m.Guid(), 203);
}

int32_t MovementSetSpline(CMovement& m, uint32_t startTime, const C3Vector* points, uint32_t count, uint32_t time,
                          uint32_t flags) {
  // Paths come from the server: a short or timeless one stops the mover where it is.
  if (count < 4 || time == 0 || !points) {
    MovementLogRefused(m, count < 4 ? "spline of fewer than 4 points" : "spline of no duration");
    MovementDropSpline(m);
    if (m.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD)) MovementStopNow(m);
    return 0;
  }
  MovementLogBoth("0x%016llX: Receiving new spline path\n", MovementGuidLL(m));
  if (!m.m_spline) m.m_spline = new CMovementSpline();
  MovementFlushEvents(m);
  // These two bits record progress on this side; taken from the input, they would make a new path
  // look finished before it began.
  m.m_spline->flags = flags & ~(SPLINEFLAG_ARRIVED | SPLINEFLAG_FINISHED);
  m.m_spline->startTime = startTime;
  m.m_spline->time = time;
  m.m_spline->spline.SetPoints(points, count);
  // The points must be in place before they are converted to the transport's frame.
  MovementSplineToTransport(m);
  MovementLand(m);
  if (m.m_flags & (MOVEFLAG_STRAFE_LEFT | MOVEFLAG_STRAFE_RIGHT)) MovementStopStrafeNow(m);
  m.m_flags &= ~uint32_t(MOVEFLAG_MASK_TURNING | MOVEFLAG_MASK_PITCHING);
  MovementSetRunMode(m, flags & SPLINEFLAG_RUN);
  m.m_flags = (m.m_flags | MOVEFLAG_FORWARD | MOVEFLAG_SPEED_DIRTY) & ~uint32_t(MOVEFLAG_BACKWARD);
  MovementUpdateAnchors(m);
  MovementAddToActiveList(m);
  MovementLogBoth("0x%016llX: Done receiving new spline path\n", MovementGuidLL(m));
  return 1;
}

bool MovementSetSplineFinalPoint(CMovement& m, const C3Vector& point) {
  if (!m.IsSplineMover()) return false;
  m.m_spline->finalPoint = point;
  m.m_spline->flags |= SPLINEFLAG_FINAL_POINT;
  return true;
}

bool MovementSetSplineFinalTarget(CMovement& m, uint64_t target) {
  if (!m.IsSplineMover()) return false;
  m.m_spline->finalTarget = target;
  m.m_spline->flags |= SPLINEFLAG_FINAL_TARGET;
  return true;
}

bool MovementSetSplineFinalFacing(CMovement& m, float facing) {
  if (!m.IsSplineMover()) return false;
  m.m_spline->finalFacing = facing;
  m.m_spline->flags |= SPLINEFLAG_FINAL_FACING;
  return true;
}
