// The vertical side of a mover: falls and their ends, jumps, knock-backs, feather
// fall and hover, collision of one mover, its collision box, and teleports.
#include <cmath>

#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;

namespace {

// Computes a fall in closed form from three values on the mover: the elevation where it began, the
// milliseconds since then, and a start velocity counted positive downwards, so a negative one
// rises. Speed and distance come from these instead of being summed step by step. Falls, jumps and
// knock-backs start through MovementStartFallNow, which resets elevation and time; jumps and
// knock-backs then set the velocity. A change in mid-fall has to rebase the three values together,
// or the computed height would leap. MovementLand ends the fall and zeroes the velocity.
bool IgnoreObstacles() { return MovementGlobals().ignoreObstacles; }

void MoverEvent(const CMovement& m, uint32_t time) {
  if (MovementHooks().moverEvent) MovementHooks().moverEvent(m.Guid(), time);
}

const float kYardsPerMetre = 1.0936f;
const float kMetresPerYard = 0.9144f;
const float kHalfGravity = 9.645552f;
const float kInverseTwoGravity = 0.025918683f;
// Below this a jump velocity still counts as moving up.
const float kRisingVelocity = -2.3841858e-7f;

// Yards per second, shared by all movers. Distance is recomputed from the start of the fall, so a
// new value also affects falls already under way.
float s_terminalVelocity = MOVEMENT_TERMINAL_VELOCITY;
float s_slowFallTerminalVelocity = MOVEMENT_FEATHER_TERMINAL_VELOCITY;

}  // namespace

float Movement::GetFlagsTerminalVelocity(uint32_t flags) {
  return (flags & MOVEFLAG_FEATHER_FALL) ? s_slowFallTerminalVelocity : s_terminalVelocity;
}

float Movement::GetFallSpeed(const CMovement& m, float seconds) {
  float t = GetFlagsTerminalVelocity(m.m_flags);
  // The cap applies to the start velocity and again to the sum, so neither a hard downward knock
  // nor a long fall goes past the terminal velocity.
  return std::fmin(t, std::fmin(t, m.m_jumpVelocity) + MOVEMENT_GRAVITY * seconds);
}

float Movement::GetCurrentFallSpeed(const CMovement& m) {
  return GetFallSpeed(m, float(uint32_t(m.m_timeFallen)) * 0.001f);
}

bool Movement::IsRising(const CMovement& m) { return GetCurrentFallSpeed(m) < 0.0f; }

float Movement::GetFallDistance(const CMovement& m, uint32_t timeMs) {
  const float g = MOVEMENT_GRAVITY;
  float t = GetFlagsTerminalVelocity(m.m_flags);
  float d = float(timeMs) * 0.001f;
  float c = std::fmin(t, m.m_jumpVelocity);
  // Past the moment e when terminal velocity is reached, the rest of the time counts at constant
  // speed. With t = 10, c = 0 and one second, e is about 0.518 s: 2.59 yards while accelerating
  // plus 4.82 at full speed gives 7.41.
  if (t < c + g * d) {
    float e = (t - c) / g;
    return e * (c + e * kHalfGravity) + t * (d - e);
  }
  return d * (c + d * kHalfGravity);
}

float Movement::GetFallStartHeight(const CMovement& m, uint32_t timeMs) {
  return m.m_position.z + GetFallDistance(m, timeMs);
}

float Movement::GetFallHeight(const CMovement& m) {
  float h = m.m_fallStartElevation - m.m_position.z;
  // An upward start peaks v * v / 2g above the start elevation, and that rise counts as height
  // fallen. A start at -8 adds about 1.66 yards, so landing at the take-off level still gives
  // 1.66.
  if (m.m_jumpVelocity < kRisingVelocity) h += m.m_jumpVelocity * m.m_jumpVelocity * kInverseTwoGravity;
  return h > 0.0f ? h : 0.0f;
}

void Movement::SetTerminalVelocity(float metresPerSecond) { s_terminalVelocity = metresPerSecond * kYardsPerMetre; }
void Movement::SetSlowFallTerminalVelocity(float metresPerSecond) {
  s_slowFallTerminalVelocity = metresPerSecond * kYardsPerMetre;
}
float Movement::GetTerminalVelocity() { return s_terminalVelocity * kMetresPerYard; }
float Movement::GetSlowFallTerminalVelocity() { return s_slowFallTerminalVelocity * kMetresPerYard; }

// For a falling mover this is what remains between its present height and where the fall puts it
// at timeFallen. Begun at 100, now at 95, with a computed distance of 8, it must drop 95 - 92 = 3.
// A mover not yet falling gets the whole distance.
float MovementFallDrop(const CMovement& m, uint32_t timeFallen) {
  float d = Movement::GetFallDistance(m, timeFallen);
  return m.IsFalling() ? m.m_position.z - (m.m_fallStartElevation - d) : d;
}

// Leaves m_jumpVelocity as it is: a plain fall relies on the zero left by MovementLand, and a jump
// or knock-back must write its own velocity after this call.
void MovementStartFallNow(CMovement& m) {
  MovementUpdateAnchors(m);
  m.m_flags = (m.m_flags | MOVEFLAG_FALLING) & ~uint32_t(MOVEFLAG_SWIMMING);
  m.m_fallStartElevation = m.m_position.z;
  m.m_timeFallen = 0;
  MovementFallLog("0x%016llX: Started to fall from (%g elevation)\n", MovementGuidLL(m), double(m.m_position.z));
}

int32_t MovementStartFall(CMovement& m) {
  if (m.IsSplineFlyer() || (m.m_flags & (MOVEFLAG_SWIMMING | MOVEFLAG_FALLING | MOVEFLAG_NO_COLLISION))) return 0;
  MovementStartFallNow(m);
  // With obstacles ignored the fall has begun all the same; the 0 only keeps callers from
  // activating the mover or sending an event.
  return IgnoreObstacles() ? 0 : 1;
}

int32_t MovementJump(CMovement& m) {
  if (IgnoreObstacles() || m.IsSplineFlyer() || m.IsFalling() || (m.m_flags & MOVEFLAG_HOVER)) return 0;
  // Must be read before MovementStartFallNow, which clears the swimming flag that picks the
  // velocity below. Without a nearWaterSurface hook a swimmer cannot jump.
  bool swimming = m.m_flags & MOVEFLAG_SWIMMING;
  if (swimming && !(MovementHooks().nearWaterSurface && MovementHooks().nearWaterSurface(m.Guid()))) return 0;
  MovementLog("0x%016llX: Jump started from (%g,%g,%g) (%g)\n", MovementGuidLL(m), double(m.m_position.x),
              double(m.m_position.y), double(m.m_position.z), double(m.m_facing));
  MovementStartFallNow(m);
  m.m_jumpVelocity = swimming ? MOVEMENT_SWIM_JUMP_VELOCITY : MOVEMENT_JUMP_VELOCITY;
  return 1;
}

int32_t MovementKnockBack(CMovement& m, const float direction[2], float horizontalSpeed, float verticalVelocity) {
  // The server asks for it: a mover that cannot fall refuses instead of ending the program.
  if (IgnoreObstacles() || m.IsSplineFlyer() || !std::isfinite(horizontalSpeed) || !std::isfinite(verticalVelocity) ||
      !std::isfinite(direction[0]) || !std::isfinite(direction[1])) {
    MovementLogRefused(m, "knock-back of a mover that cannot fall");
    return 0;
  }
  if (m.m_flags & MOVEFLAG_SWIMMING) {
    m.m_flags &= ~uint32_t(MOVEFLAG_SWIMMING | MOVEFLAG_MASK_PITCHING);
    m.m_pitch = 0.0f;
  }
  // A mover already in the air is accepted too: its fall restarts here with the new velocity,
  // where MovementJump would refuse.
  MovementStartFallNow(m);
  m.m_groundDir[0] = direction[0];
  m.m_groundDir[1] = direction[1];
  m.m_direction = C3Vector(direction[0], direction[1], 0.0f);
  m.m_currentSpeed = horizontalSpeed;
  // Positive is downwards, so a throw into the air needs a negative value. The direction above is
  // stored as given, without being normalised.
  m.m_jumpVelocity = verticalVelocity;
  m.m_flags |= MOVEFLAG_FORWARD | MOVEFLAG_PENDING_STOP;
  return 1;
}

void MovementSetFeatherFall(CMovement& m, uint32_t time, bool on) {
  if (m.IsFalling()) {
    MovementLogBoth("0x%016llX: %s feather fall (%g)\n", MovementGuidLL(m), on ? "setting" : "unsetting",
                    double(m.m_position.z));
    m.m_flags &= ~uint32_t(MOVEFLAG_FALLING_FAR);
    // The fall goes on from here at the speed it has now.
    float v = Movement::GetCurrentFallSpeed(m);
    // The speed had to be taken before the time is zeroed and while the old feather flag still
    // chose the terminal velocity. As the new start velocity it carries the fall on; with feather
    // fall now set, the distance formula caps it at the slower limit.
    MovementUpdateAnchors(m);
    m.m_jumpVelocity = v;
    m.m_timeFallen = 0;
    m.m_fallStartElevation = m.m_position.z;
  }
  if (on) {
    m.m_flags |= MOVEFLAG_FEATHER_FALL;
  } else {
    m.m_flags &= ~uint32_t(MOVEFLAG_FEATHER_FALL);
  }
  if (m.IsFalling()) MoverEvent(m, time);
}

void MovementSetHover(CMovement& m, uint32_t time, bool on) {
  if (on) {
    // The jump has to precede the flag, because MovementJump refuses a hovering mover. Its result
    // is ignored: hover is set even when no jump was possible.
    MovementJump(m);
    m.m_flags |= MOVEFLAG_HOVER;
  } else {
    if (MovementStartFall(m)) MoverEvent(m, time);
    m.m_flags &= ~uint32_t(MOVEFLAG_HOVER);
  }
}

void MovementLand(CMovement& m) {
  if (!m.IsFalling()) return;
  MovementLogBoth("0x%016llX: Landed (%g)\n", MovementGuidLL(m), double(m.m_position.z));
  m.m_flags &= ~uint32_t(MOVEFLAG_FALLING | MOVEFLAG_FALLING_FAR);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  // MovementCheckFallenFar compares this with exactly zero to recognise a fall without a jump.
  // Time fallen and start elevation keep their last values after landing.
  m.m_jumpVelocity = 0.0f;
  MovementUpdateAnchors(m);
}

void MovementHitCeiling(CMovement& m) {
  MovementLogBoth("0x%016llX: Hit ceiling (%g)\n", MovementGuidLL(m), double(m.m_position.z));
  m.m_jumpVelocity = 0.0f;
  m.m_timeFallen = 0;
  m.m_fallStartElevation = m.m_position.z;
  m.m_flags |= MOVEFLAG_FALLING_FAR;
}

void MovementCheckFallenFar(CMovement& m) {
  if (m.m_flags & (MOVEFLAG_FEATHER_FALL | MOVEFLAG_FALLING_FAR)) return;
  // A fall from rest counts as far after half a second, about 2.4 yards. One with a start velocity
  // must get a ninth of a yard below its start, so the arc of a jump on level ground does not
  // qualify: begun at 100, it turns far at about 99.89.
  bool far = m.m_jumpVelocity == 0.0f ? m.m_timeFallen >= 500 : m.m_position.z <= m.m_fallStartElevation - 0.11111111f;
  if (!far) return;
  m.m_flags |= MOVEFLAG_FALLING_FAR;
  MovementFallLog("0x%016llX: Fallen far\n", MovementGuidLL(m));
}

void MovementChangeCollision(CMovement& m, uint32_t type) {
  MovementUpdateAnchors(m);
  if (type == PMOVE_TOGGLE_COLLISION) {
    m.m_flags ^= MOVEFLAG_NO_COLLISION;
  } else if (type == PMOVE_COLLISION_ON) {
    m.m_flags &= ~uint32_t(MOVEFLAG_NO_COLLISION);
  } else {
    m.m_flags |= MOVEFLAG_NO_COLLISION;
  }
  // The no-collision flag must already be clear here, since MovementStartFall refuses a mover that
  // has it. A spline flyer takes the landing path below even when its collision comes on.
  if (!(m.m_flags & MOVEFLAG_NO_COLLISION) && !m.IsSplineFlyer()) {
    if (MovementStartFall(m)) {
      MovementAddToActiveList(m);
      if (type == PMOVE_TOGGLE_COLLISION) MoverEvent(m, MovementGlobals().currentTime);
    }
    return;
  }
  if (IgnoreObstacles()) return;
  MovementLand(m);
  MovementExecutePendings(m);
  uint32_t motion = type == PMOVE_TOGGLE_COLLISION ? MOVEFLAG_MASK_HORIZONTAL : MOVEFLAG_MASK_MOVING;
  if (!(m.m_flags & motion) && m.m_moveQueue.IsEmpty()) MovementRemoveFromActiveList(m);
}

bool MovementSetCollisionBox(CMovement& m, const C3Vector& boxMin, const C3Vector& boxMax, float scale) {
  const float eps = 9.536743e-7f;
  float width = boxMax.x - boxMin.x, height = boxMax.z - boxMin.z;
  if (std::fabs(scale) < eps || width < eps || height < eps) return false;
  m.m_collisionRadius = width * scale * 0.5f;
  m.m_collisionHeight = height * scale;
  m.m_stepHeight = scale;
  // Caps the radius at about 0.54 of the scale. A box 2 wide at scale 1 gives radius 1, which
  // becomes 0.54; one 1 wide keeps 0.5.
  if (m.m_collisionRadius * 1.849399f > scale) m.m_collisionRadius = scale * 0.54071623f;
  return true;
}

bool MovementTeleport(CMovement& m, const C3Vector& position, float facing) {
  MovementLogBoth("0x%016llX: Teleporting from (%g,%g,%g) (%g) to (%g,%g,%g)\n", MovementGuidLL(m),
                  double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(m.m_facing),
                  double(position.x), double(position.y), double(position.z));
  // Leaving the transport comes first, so that the distance is measured and the new position
  // stored with no transport attached.
  MovementSetTransport(m, 0);
  float dx = position.x - m.m_position.x, dy = position.y - m.m_position.y, dz = position.z - m.m_position.z;
  bool far = dx * dx + dy * dy + dz * dz > MOVEMENT_FAR_TELEPORT_SQ;
  m.m_position = position;
  m.m_facing = facing;
  m.m_pitch = 0.0f;
  m.m_flags &=
      ~uint32_t(0xFF | MOVEFLAG_PENDING_STOP | MOVEFLAG_PENDING_STRAFE_STOP | MOVEFLAG_SWIMMING | MOVEFLAG_STEPPING_UP);
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  // Ends a fall in progress; otherwise MovementStartFall below would refuse the mover as already
  // falling.
  MovementLand(m);
  MovementUpdateAnchors(m);
  if (m.m_spline) m.m_spline->flags |= SPLINEFLAG_FINISHED;
  // The client drops every mover onto the ground it arrives on.
  if (MovementStartFall(m)) MovementAddToActiveList(m);
  const MOVEMENTHOOKS& hooks = MovementHooks();
  if (hooks.cameraFollow) hooks.cameraFollow(m.Guid(), 0);
  if (far && hooks.preload) hooks.preload(m.Guid(), position);
  return far;
}
