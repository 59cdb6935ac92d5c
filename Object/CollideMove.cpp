// Move requests and walking: slide along obstacles, step up, follow the ground.
#include <cmath>

#include "CollideInternal.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::CFacet;

namespace {

const C3Vector kDown(0.0f, 0.0f, -1.0f);
const C3Vector kUp(0.0f, 0.0f, 1.0f);
// A piece of a move shorter than this counts as a bump; six in a row end the mode.
const float kBumpShare = 0.99999905f;
const uint32_t kMaxBumps = 6;

// The index must be below the count: callers first rule out hit == count, which stands for no hit.
const C3Vector& FacetNormal(uint32_t index) { return CollideFacets(COLLIDE_LIST_SOLID)[index].plane.normal; }

// A sideways push that treats a steep slope like an upright wall. With n = (-0.8,0,0.6), w =
// (0.6,0.8,0) and amount 2, e is 0.96, then 1.2; the push (-1.2,0,0) turns the rest (1.2,1.6,0)
// into (0,1.6,0), a slide along the wall.
C3Vector PushOutUnwalkable(const CMovement& m, const C3Vector& n, const C3Vector& w, float amount) {
  C3Vector nh(n.x, n.y, 0.0f);
  float len = nh.Mag();
  C3Vector h = len < COLLIDE_EPSILON_NORMAL ? nh : nh * (1.0f / len);
  float e = -NQuorrel::Dot(n, w) * amount;
  float hn = NQuorrel::Dot(h, nh);
  if (std::fabs(hn) >= COLLIDE_EPSILON_NORMAL) e /= hn;
  MovementFallLog("0x%016llX: Pushing (%g) out along (%g,%g) to redirect off of unwalkable slope\n", MovementGuidLL(m),
                  double(e), double(h.x), double(h.y));
  return C3Vector(h.x * e, h.y * e, 0.0f);
}

// The fall a step onto a steep facet would start: it passes when 500 ms of it carry
// the mover more than one radius on along its ground direction (within 10 degrees).
bool FallTest(CMovement& m, const C3Vector& saved) {
  // The trial fall runs on the mover itself and may turn its ground direction, so that is kept
  // here and put back. The position stays where the fall ended; CollideStepUp resets it whatever
  // the result.
  float dir[2] = {m.m_groundDir[0], m.m_groundDir[1]};
  MovementStartFallNow(m);
  float drop = Movement::GetFallDistance(m, 500);
  CollideTryFall(m, MovementGlobals().currentTime, 500, drop, false);
  m.m_groundDir[0] = dir[0];
  m.m_groundDir[1] = dir[1];
  MovementLand(m);
  m.m_jumpVelocity = 0.0f;
  float dx = m.m_position.x - saved.x, dy = m.m_position.y - saved.y;
  float d = std::sqrt(dx * dx + dy * dy);
  if (d <= m.m_collisionRadius) return false;
  // Compares the cosine of the angle between the way covered and the old direction. For direction
  // (1,0), a way of (3,0.4) gives 0.991 and passes, (3,0.6) gives 0.981 and fails.
  return (dx * dir[0] + dy * dir[1]) / d > 0.9848077f;
}

}  // namespace

// Looks for a contact on a face of the solid that points straight up; CollideFallStep takes that
// as a ceiling.
bool CollideTopContact(const CCollideContacts& contacts) {
  for (uint32_t i = 0; i < contacts.count; ++i) {
    if (std::fabs(contacts.planes[i].normal.z - 1.0f) < COLLIDE_EPSILON) return true;
  }
  return false;
}

// Looks for a contact on one of the faces that slant downwards. The owner of the ground is looked
// up only after such a contact.
bool CollidePyramidContact(const CCollideContacts& contacts) {
  for (uint32_t i = 0; i < contacts.count; ++i) {
    if (std::fabs(contacts.planes[i].normal.z + 0.4756366f) < COLLIDE_EPSILON) return true;
  }
  return false;
}

C3Vector CollidePushUpWalkable(const CMovement& m, const C3Vector& n, const C3Vector& w, float amount) {
  float e = -NQuorrel::Dot(n, w) * amount;
  // Gives the height the slope gains over the rest of the way: with n = (-0.6,0,0.8), w = (1,0,0)
  // and amount 2, e is 1.2, then 1.5. The clamp below keeps one push within a step height, up or
  // down.
  if (std::fabs(n.z) >= COLLIDE_EPSILON_NORMAL) e /= n.z;
  e = std::fmax(-m.m_stepHeight, std::fmin(e, m.m_stepHeight));
  MovementFallLog("0x%016llX: Pushing (%g) up to redirect off of walkable slope\n", MovementGuidLL(m), double(e));
  return C3Vector(0.0f, 0.0f, e);
}

void CollideHoverRise(CMovement& m, uint32_t ms) {
  uint32_t hit;
  CCollideContacts contacts;
  float c = CollideObstacleTest(m, COLLIDE_LIST_SOLID, kDown, 1.0f, &hit, &contacts);
  if (c >= 1.0f) return;
  // c is the free room below, so 1 - c is what is missing to the full unit: at 0.4 the mover rises
  // by 0.6 at most, less if ms is short or something above stops it.
  float e = std::fmin(std::fmax(float(ms) * MOVEMENT_FEATHER_TERMINAL_VELOCITY * 0.001f, 0.0f), 1.0f - c);
  m.m_position.z += CollideObstacleTest(m, COLLIDE_LIST_SOLID, kUp, e, &hit, &contacts);
}

bool CollideLeftTransport(CMovement& m) {
  if (!m.m_transportGUID) return false;
  uint64_t before = m.m_transportGUID;
  MovementDetachUnlessSupported(m, 0);
  // The detach call reports nothing here, so a changed guid is the sign that the mover has left.
  return m.m_transportGUID != before;
}

// Hands the time out in passes. Each pass queries facets for the rest and lets the current mode
// use what it can, so one request may cross modes: of 300 ms, a fall that lands after 120 leaves
// 180 for walking.
void CollideMoveRequest(CMovement& m, uint32_t t0, uint32_t total, const C3Vector& v) {
  unsigned long long guid = MovementGuidLL(m);
  MovementFallLog("0x%016llX: ****| Received new move request: elapsed (%u), requested vector (%g,%g,%g)\n", guid,
                  total, double(v.x), double(v.y), double(v.z));
  if (total == 0) return;
  float len = v.Mag();
  // Fixed for the whole request, so the distance of a later pass shrinks with the time left.
  float speed = len / (float(total) * 0.001f);
  if (!(m.m_flags & MOVEFLAG_MASK_TURNING))
    MovementFallLog("0x%016llX: requested move (%g), should be (%g) for (%u ms)\n", guid, double(len),
                    double(m.m_currentSpeed * float(total) * 0.001f), total);
  C3Vector u = len < COLLIDE_EPSILON ? kDown : v * (1.0f / len);
  uint32_t used = 0;
  uint32_t empty = 0;
  while (used < total) {
    uint32_t rest = total - used;
    float distance = float(rest) * 0.001f * speed;
    uint32_t time = t0 + used;
    // The query gets a copy, so u stays the direction of the motion whatever is done to it.
    C3Vector query = u;
    if (!CollideQueryFacets(m, distance, time, rest, query)) break;
    MovementFallLog("0x%016llX: lastUpdateTime (0x%08X), timeUsed (%d)\n", guid, time, int(used));
    C3Vector before = m.m_position;
    uint32_t flags = m.m_flags;
    uint32_t consumed;
    float ground[2] = {u.x, u.y};
    if (m.m_flags & MOVEFLAG_SWIMMING) {
      // Swimming writes its last direction back into u, and later passes go on from there.
      consumed = CollideSwim(m, time, rest, distance, u);
    } else if (m.IsFalling()) {
      consumed = CollideFall(m, time, rest, distance, ground);
    } else {
      consumed = CollideMoveStep(m, time, rest, distance, ground);
    }
    MovementFallLog("0x%016llX: move consumed (%d) ms\n", guid, int(consumed));
    // Keeps used from passing total, which would wrap the unsigned rest.
    if (consumed > rest) consumed = rest;
    used += consumed;
    // A mode that uses no time and changes nothing would be asked again forever.
    if (consumed == 0 && m.m_position == before && m.m_flags == flags) {
      if (++empty >= 2) {
        MovementLogBoth("0x%016llX: Move made no progress twice, stopping move\n", guid);
        break;
      }
    } else {
      empty = 0;
    }
  }
  CollideGroundNormal(m);
  MovementFallLog("0x%016llX: ****| Completed move request\n", guid);
}

// Walks one slice: slide along obstacles until the way is free, then probe down for ground.
// Returns ms even when stopped early; 0 comes back only when there are no facets, so that the same
// time can be spent falling.
uint32_t CollideMoveStep(CMovement& m, uint32_t, uint32_t ms, float distance, const float g[2]) {
  if (std::fabs(distance) < COLLIDE_EPSILON) return ms;
  uint32_t count = CollideFacetCount(COLLIDE_LIST_SOLID);
  if (count == 0) {
    MovementStartFall(m);
    return 0;
  }
  unsigned long long guid = MovementGuidLL(m);
  MovementFallLog(
      "0x%016llX: ====| Starting new move: from (%.7g,%.7g,%.7g), want to move (%g) in (%g,%g) direction, for (%u) "
      "ms\n",
      guid, double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(distance), double(g[0]),
      double(g[1]), ms);
  C3Vector w(g[0], g[1], 0.0f);
  C3Vector start = m.m_position;
  float remaining = distance;
  float used = 0.0f;
  uint32_t bumps = 0;
  bool redirected = false, cancelled = false, noGround = false;
  uint32_t hit = count;
  CCollideContacts contacts;
  for (;;) {
    float s = CollideObstacleTest(m, COLLIDE_LIST_SOLID, w, remaining, &hit, &contacts);
    m.m_position += w * s;
    MovementFallLog("0x%016llX: Wanted to move (%g) in (%g,%g,%g) direction, actually moved (%g) to (%g,%g,%g)\n", guid,
                    double(remaining), double(w.x), double(w.y), double(w.z), double(s), double(m.m_position.x),
                    double(m.m_position.y), double(m.m_position.z));
    if (hit == count) {
      bool hover = m.m_flags & MOVEFLAG_HOVER;
      // The probe grows with the distance just walked, so that ground falling away along a slope
      // is still found; a hovering or stepping mover starts higher and needs the extra length.
      float probe = s * COLLIDE_PYRAMID_FACTOR + COLLIDE_MIN_PROBE + (hover ? 1.0f : 0.0f) +
                    ((m.m_flags & MOVEFLAG_STEPPING_UP) ? m.m_stepHeight : 0.0f);
      float f = CollideObstacleTest(m, COLLIDE_LIST_SOLID, kDown, probe, &hit, &contacts);
      if (hit < count && FacetNormal(hit).z > COLLIDE_WALKABLE_PLAYER) m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
      // Hovering stops one unit above the ground: 1.3 found below lowers the mover by 0.3, 0.7 not
      // at all.
      if (hover) f = std::fmax(f - 1.0f, 0.0f);
      m.m_position.z -= f;
      MovementFallLog("0x%016llX: Moved (%g) to touch ground at (%g,%g,%g)\n", guid, double(f), double(m.m_position.x),
                      double(m.m_position.y), double(m.m_position.z));
      noGround = hit == count;
      break;
    }
    // Must be worked out before remaining is reduced: 3 of 4 units covered with 100 ms left cost
    // 75 ms.
    float share = (float(ms) - used) * s / remaining;
    remaining -= s;
    if (share <= kBumpShare) {
      if (++bumps >= kMaxBumps) {
        MovementFallLog("0x%016llX: Too many simultaneous bumps, stopping move\n", guid);
        redirected = true;
        break;
      }
    } else {
      bumps = 1;
      used += share;
    }
    if (float(ms) - used < 1.0f) {
      MovementFallLog("0x%016llX: consumed sufficient time, stopping move\n", guid);
      break;
    }
    C3Vector n = FacetNormal(hit);
    C3Vector r;
    if (CollideHitWalkable(m, hit)) {
      r = CollidePushUpWalkable(m, n, w, remaining);
    } else {
      redirected = true;
      // After a successful step up the mover stands higher, and the loop repeats the same
      // direction and rest from there. The try uses the requested direction g, not the w that
      // earlier obstacles have bent.
      if (CollideStepUp(m, g)) continue;
      r = PushOutUnwalkable(m, n, w, remaining);
    }
    C3Vector next = w * remaining + r;
    float len = next.Mag();
    if (len < COLLIDE_EPSILON_NORMAL) {
      MovementFallLog("0x%016llX: Unable to bump free of obstacles, stopping move\n", guid);
      redirected = true;
      break;
    }
    w = next * (1.0f / len);
    // The rest may become longer: 2 units forward with a push of 1.5 up make 2.5, so that climbing
    // a walkable slope costs no horizontal way.
    remaining = len;
    // The height limit below applies only while stepping up against a facet that is too steep; a
    // walkable one may lead higher.
    if (!(m.m_flags & MOVEFLAG_STEPPING_UP) || n.z > CollideWalkableThreshold(m)) continue;
    float top = m.m_stepUpElevation + m.m_stepHeight;
    if (next.z > COLLIDE_EPSILON && m.m_position.z + next.z > top) {
      // Cuts the piece where it reaches the limit: with 0.2 of height left, next.z 0.5 and len 1,
      // remaining is 0.4. At or above the limit nothing is left and the step up is cancelled.
      remaining = (top - m.m_position.z) / next.z * len;
      if (remaining < COLLIDE_EPSILON) {
        MovementFallLog("0x%016llX: Failed to reach walkable surface, cancelling step up\n", guid);
        m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
        cancelled = true;
        break;
      }
    }
  }
  MovementFallLog("0x%016llX: ====| Moved (%g) ms, (%g,%g,%g) to (%g,%g,%g)\n", guid, double(used), double(start.x),
                  double(start.y), double(start.z), double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z));
  if (noGround || cancelled) {
    MovementStartFall(m);
    // The slice counts as used, so the fall begins with the time after it.
    return ms;
  }
  if (redirected) {
    MovementUpdateAnchors(m);
  } else if (m.m_flags & MOVEFLAG_HOVER) {
    CollideHoverRise(m, ms);
  }
  uint64_t ground = 0;
  // Ground counts as support only when touched by a slanting lower face and close to the apex;
  // otherwise 0 is passed on.
  if (CollidePyramidContact(contacts) && CollideWalkableNearApex(m, m.m_position, hit) == 0)
    ground = CollideFacetOwner(COLLIDE_LIST_SOLID, hit);
  MovementDetachUnlessSupported(m, ground);
  return ms;
}

// Tries the way up, forward and down on the mover itself. On success only the raise is kept and
// CollideMoveStep walks the forward part; on failure the position is restored.
bool CollideStepUp(CMovement& m, const float g[2]) {
  // One step up at a time: the flag stays until CollideMoveStep finds walkable ground or cancels,
  // so raises cannot pile up.
  if (m.m_flags & MOVEFLAG_STEPPING_UP) return false;
  unsigned long long guid = MovementGuidLL(m);
  uint32_t count = CollideFacetCount(COLLIDE_LIST_SOLID);
  C3Vector saved = m.m_position;
  MovementFallLog("0x%016llX: Attempting step up\n", guid);
  float reach = std::fmax(m.m_collisionRadius + COLLIDE_EPSILON_CONTACT, m.m_stepHeight * COLLIDE_TAN50);
  MovementFallLog("0x%016llX: 1) (%g,%g,%g)\n", guid, double(saved.x), double(saved.y), double(saved.z));
  uint32_t hit;
  CCollideContacts contacts;
  float up = CollideObstacleTest(m, COLLIDE_LIST_SOLID, kUp, m.m_stepHeight, &hit, &contacts);
  m.m_position.z += up;
  MovementFallLog("0x%016llX: 2) (%g,%g,%g)\n", guid, double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z));
  C3Vector w(g[0], g[1], 0.0f);
  float forward = CollideObstacleTest(m, COLLIDE_LIST_SOLID, w, reach, &hit, &contacts);
  m.m_position += w * forward;
  // A walkable slope stopped the forward try early, so the missing way is continued up along it.
  // Only its horizontal part adds to forward, while its height adds to up, which the probe down
  // must cover.
  if (hit < count && std::fabs(forward - reach) >= COLLIDE_EPSILON && CollideHitWalkable(m, hit)) {
    float missing = reach - forward;
    C3Vector along = w * missing + CollidePushUpWalkable(m, FacetNormal(hit), w, missing);
    float len = along.Mag();
    if (len >= COLLIDE_EPSILON) {
      C3Vector dir = along * (1.0f / len);
      float s = CollideObstacleTest(m, COLLIDE_LIST_SOLID, dir, len, &hit, &contacts);
      C3Vector moved = dir * s;
      m.m_position += moved;
      forward += std::sqrt(moved.x * moved.x + moved.y * moved.y);
      up += moved.z;
    }
  }
  MovementFallLog("0x%016llX: 3) (%g,%g,%g)\n", guid, double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z));
  bool allowed = false;
  // Something still blocks the mover within its own radius, so the obstacle is too high or too
  // deep to step onto.
  if (hit == count || forward > m.m_collisionRadius) {
    float down = CollideObstacleTest(m, COLLIDE_LIST_SOLID, kDown, up, &hit, &contacts);
    m.m_position.z -= down;
    MovementFallLog("0x%016llX: 4) (%g,%g,%g)\n", guid, double(m.m_position.x), double(m.m_position.y),
                    double(m.m_position.z));
    // Passes with walkable ground or none within reach below. A steep facet needs FallTest, which
    // runs in that case alone, as it alters the mover.
    allowed = !(hit < count && FacetNormal(hit).z <= COLLIDE_WALKABLE_PLAYER) || FallTest(m, saved);
  }
  if (!allowed) {
    MovementFallLog("0x%016llX: Step up not allowed\n", guid);
    m.m_position = saved;
    return false;
  }
  m.m_position = C3Vector(saved.x, saved.y, saved.z + up);
  // The height before the raise is the base of the limit in CollideMoveStep: from 10 with a step
  // height of 2 the mover may climb to 12, however much of it this raise has used.
  m.m_stepUpElevation = saved.z;
  m.m_flags |= MOVEFLAG_STEPPING_UP;
  MovementFallLog("0x%016llX: Stepping up (%g,%g,%g) high over obstacle to (%g,%g,%g)\n", guid, double(forward * g[0]),
                  double(forward * g[1]), double(up), double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z));
  return true;
}
