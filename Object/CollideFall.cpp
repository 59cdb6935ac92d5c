// Falling through the world's facets: gravity along the fall curve, pushes off steep
// faces, landing on walkable ground, ceilings.
#include <cmath>

#include "CollideInternal.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;
using NQuorrel::CFacet;

namespace {

// Limit of pieces without progress in a fall or a swim. A piece that took time sets the count to
// 1, so after it five more reach the limit; from the start it takes six.
const uint32_t kMaxBumps = 6;

C3Vector Normalised(const C3Vector& v, float* len) {
  *len = v.Mag();
  // A zero vector comes back unchanged with *len 0, so callers look at the length before using the
  // direction.
  return *len > 0.0f ? v * (1.0f / *len) : v;
}

// The point on all three planes; false when they meet in no single point.
bool ThreePlanes(const C4Plane& a, const C4Plane& b, const C4Plane& c, C3Vector* point) {
  C3Vector bc = NQuorrel::Cross(b.normal, c.normal);
  float det = NQuorrel::Dot(a.normal, bc);
  if (std::fabs(det) < COLLIDE_EPSILON) return false;
  // Points on a plane satisfy Dot(normal, p) + distance = 0, hence the negated distances. For the
  // planes x = 2, y = 3, z = 4 these are -2, -3, -4, det is 1 and the point is (2,3,4).
  C3Vector p = bc * -a.distance + NQuorrel::Cross(c.normal, a.normal) * -b.distance +
               NQuorrel::Cross(a.normal, b.normal) * -c.distance;
  *point = p * (1.0f / det);
  return true;
}

// Squared distance between the line through a along d (unit) and the line through p along e (unit).
float LineDistanceSq(const C3Vector& a, const C3Vector& d, const C3Vector& p, const C3Vector& e) {
  C3Vector de = NQuorrel::Cross(d, e);
  float de2 = de.SquaredMag();
  // Parallel lines have no usable common normal to divide by; the distance of the point a from the
  // second line is the answer then.
  if (de2 < COLLIDE_EPSILON) return NQuorrel::Cross(a - p, e).SquaredMag();
  float t = NQuorrel::Dot(a - p, de);
  return t * t / de2;
}

// The direction to slide along a steep facet given the solid's contact planes.
C3Vector SlideNormal(const CMovement& m, const CFacet& f, const CCollideContacts& c) {
  const C3Vector& nf = f.plane.normal;
  C3Vector c0 = c.planes[0].normal;
  if (c.count == 1 || c.count >= 5) return -c0;
  if (c.count != 2) return nf;
  float len;
  C3Vector e = Normalised(NQuorrel::Cross(c0, c.planes[1].normal), &len);
  if (len <= 1.1920929e-7f) return nf;
  if (std::fabs(e.z) < COLLIDE_EPSILON || std::fabs(NQuorrel::Dot(nf, e)) < COLLIDE_EPSILON) return nf;
  if (std::fabs(e.z - 1.0f) >= COLLIDE_EPSILON) {
    CCollideSolid solid;
    CollideBuildSolid(m, false, solid);
    for (uint32_t i = 0; i < 5; ++i) {
      // One of the solid's first five points already lies in the facet's plane, so a corner
      // touches rather than the edge, and the facet's normal decides.
      if (std::fabs(NQuorrel::Dot(nf, solid.points[i]) + f.plane.distance) < COLLIDE_EPSILON_CONTACT) return nf;
    }
  }
  C3Vector p;
  // p is where the line of the solid's edge pierces the facet's plane. The loop below finds the
  // triangle side nearest to that line, and the slide direction is the normal to both edges.
  if (!ThreePlanes(f.plane, c.planes[0], c.planes[1], &p)) return nf;
  float best = 0.0f;
  C3Vector edge;
  for (uint32_t i = 0; i < 3; ++i) {
    float l;
    C3Vector d = Normalised(f.vertices[(i + 1) % 3] - f.vertices[i], &l);
    float dist = LineDistanceSq(f.vertices[i], d, p, e);
    if (i == 0 || dist < best) {
      best = dist;
      edge = d;
    }
  }
  C3Vector s = Normalised(NQuorrel::Cross(e, edge), &len);
  if (len < COLLIDE_EPSILON_NORMAL) return -c0;
  // The cross product may point either way; the sign is picked so that the result never points
  // along c0, the outward normal of the touching face.
  return NQuorrel::Dot(s, c0) > 0.0f ? -s : s;
}

// Turns what is left of the motion (length - moved along the unit vector w) into a horizontal push
// that keeps the mover from going deeper into the obstacle. The push has no vertical part, so it
// cannot lift a falling mover.
void FallPush(const CMovement& m, const C3Vector& w, float moved, float length, uint32_t hit, const CCollideContacts& c,
              float push[2]) {
  push[0] = push[1] = 0.0f;
  if (c.count == 0) return;
  const CFacet& f = CollideFacets(COLLIDE_LIST_SOLID)[hit];
  C3Vector p;
  if (f.plane.normal.z > COLLIDE_WALKABLE_PLAYER) {
    MovementFallLog("0x%016llX: Facet hit is walkable, but too far away from pyramid apex\n", MovementGuidLL(m));
    p = -c.planes[0].normal;
  } else {
    MovementFallLog("0x%016llX: Facet hit is too steep\n", MovementGuidLL(m));
    p = SlideNormal(m, f, c);
  }
  C3Vector ph(p.x, p.y, 0.0f);
  float len = ph.Mag();
  C3Vector h = len < COLLIDE_EPSILON_NORMAL ? ph : ph * (1.0f / len);
  float a = -NQuorrel::Dot(p, w) * (length - moved);
  float hn = NQuorrel::Dot(ph, h);
  // Dividing by the horizontal share of p makes up for dropping its vertical part. With p =
  // (0.8,0,0.6), w straight down and 2 units left, a is 1.2, then 1.5; the rest (0,0,-2) plus
  // (1.5,0,0) runs exactly along the plane.
  if (hn >= COLLIDE_EPSILON_NORMAL) a /= hn;
  push[0] = h.x * a;
  push[1] = h.y * a;
}

}  // namespace

uint32_t CollideFall(CMovement& m, uint32_t time, uint32_t ms, float distance, const float g[2]) {
  // Leaving a transport uses no time: CollideMoveRequest then queries facets again and hands out
  // the same rest.
  if (CollideLeftTransport(m) || ms == 0) return 0;
  unsigned long long guid = MovementGuidLL(m);
  MovementFallLog(
      "0x%016llX: ====| Starting new fall: from (%.7g,%.7g,%.7g), time to move (%u), time fallen so far (%d)\n", guid,
      double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), ms, int(m.m_timeFallen));
  C3Vector start = m.m_position;
  float drop = MovementFallDrop(m, uint32_t(m.m_timeFallen) + ms);
  C3Vector v(distance * g[0], distance * g[1], -drop);
  // Too short a way to test, but the time still counts as fallen, or the drop would never grow.
  if (v.Mag() < COLLIDE_EPSILON_NORMAL) {
    m.m_timeFallen += int32_t(ms);
    return ms;
  }
  MovementFallLog("0x%016llX: ====| Wanted to fall (%g) (%g,%g,%g)\n", guid, double(drop), double(v.x), double(v.y),
                  double(v.z));
  uint32_t consumed = ms;
  if (CollideFacetCount(COLLIDE_LIST_SOLID)) {
    // CollideTryFall moves the mover and advances m_timeFallen itself; the other branch has to do
    // both here.
    consumed = CollideTryFall(m, time, ms, drop, true);
  } else {
    m.m_position += v;
    m.m_timeFallen += int32_t(ms);
    MovementCheckFallenFar(m);
    MovementFallLog("0x%016llX: No facets to obstruct, falling full distance\n", guid);
  }
  MovementFallLog("0x%016llX: ====| Fell (%u) ms (%g,%g,%g) to (%g,%g,%g)\n", guid, consumed, double(start.x),
                  double(start.y), double(start.z), double(m.m_position.x), double(m.m_position.y),
                  double(m.m_position.z));
  if ((m.m_flags & MOVEFLAG_HOVER) && !m.IsFalling()) CollideHoverRise(m, ms);
  m.m_up = C3Vector(0.0f, 0.0f, 1.0f);
  return consumed;
}

// Falls piece by piece through CollideFallStep and returns the milliseconds used, fewer than ms
// after a landing on the way. Without bookkeeping (FallTest) m_timeFallen, anchors and pendings
// stay untouched, but position, ground direction, speed and flags still change.
uint32_t CollideTryFall(CMovement& m, uint32_t, uint32_t ms, float drop, bool bookkeeping) {
  unsigned long long guid = MovementGuidLL(m);
  if (m.m_jumpVelocity != 0.0f && (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) &&
      m.m_currentSpeed < std::fmin(m.m_runSpeed, m.m_walkSpeed)) {
    m.m_flags |= MOVEFLAG_SPEED_DIRTY | MOVEFLAG_AIR_CONTROL;
    MovementCalcDirection(m);
  }
  float step = float(ms) * 0.001f * m.m_currentSpeed;
  C3Vector v(m.m_groundDir[0] * step, m.m_groundDir[1] * step, -drop);
  uint32_t used = 0, bumps = 0, consumed = ms;
  bool redirected = false;
  uint64_t ground = 0;
  while (v.Mag() >= COLLIDE_EPSILON) {
    float length;
    // Taken before the step, because CollideFallStep cuts v down to the part travelled.
    C3Vector unit = Normalised(v, &length);
    MovementFallLog("0x%016llX: Trying to move (%g,%g,%g) (%g distance)\n", guid, double(v.x), double(v.y), double(v.z),
                    double(length));
    float push[2];
    float g = CollideFallStep(m, v, push, &ground);
    MovementFallLog("0x%016llX: Moved (%g,%g,%g) (%g%% of intended) from (%.7g,%.7g,%.7g) to ", guid, double(v.x),
                    double(v.y), double(v.z), double(g * 100.0f), double(m.m_position.x), double(m.m_position.y),
                    double(m.m_position.z));
    m.m_position += v;
    MovementFallLog("(%.7g,%.7g,%.7g)\n", double(m.m_position.x), double(m.m_position.y), double(m.m_position.z));
    // Time is charged by the share of the way covered: with 100 ms left, a g of 0.25 uses 25 ms,
    // while 0.004 rounds to 0 and counts as a bump.
    uint32_t n = uint32_t(std::lround(double(ms - used) * 0.001 * double(g) * 1000.0));
    if (n == 0) {
      if (++bumps >= kMaxBumps) {
        MovementFallLog("0x%016llX: To many simultaneous bumps, stopping fall\n", guid);
        MovementLand(m);
      }
    } else {
      used += n;
      bumps = 1;
    }
    if (!m.IsFalling()) {
      // After a landing the unused time goes back to CollideMoveRequest, which spends it in the
      // mover's new mode.
      consumed = used < ms ? used : ms;
      break;
    }
    if (used >= ms) {
      consumed = ms;
      break;
    }
    float rest = (1.0f - g) * length;
    v = unit * rest + C3Vector(push[0], push[1], 0.0f);
    redirected = true;
    float hx = v.x, hy = v.y;
    float hl = std::sqrt(hx * hx + hy * hy);
    if (hl >= COLLIDE_EPSILON) {
      float nx = hx / hl, ny = hy / hl;
      // The speed keeps its component along the old direction, which must therefore be read before
      // it is overwritten: a turn of 60 degrees makes 7 into 3.5, one of 90 or more stops the
      // horizontal motion.
      float along = nx * m.m_groundDir[0] + ny * m.m_groundDir[1];
      m.m_groundDir[0] = nx;
      m.m_groundDir[1] = ny;
      m.m_currentSpeed = std::fmax(along * m.m_currentSpeed, 0.0f);
    } else {
      m.m_currentSpeed = 0.0f;
    }
    m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  }
  if (!bookkeeping) return consumed;
  m.m_timeFallen += int32_t(consumed);
  if (ground) MovementDetachUnlessSupported(m, ground);
  if (m.IsFalling()) {
    MovementCheckFallenFar(m);
    if (redirected) MovementUpdateAnchors(m);
  } else {
    MovementExecutePendings(m);
  }
  return consumed;
}

// One straight piece of a fall. On return v is the part that can be travelled, which the caller
// adds to the position, and the result is the fraction of the time it costs.
float CollideFallStep(CMovement& m, C3Vector& v, float push[2], uint64_t* groundGuid) {
  push[0] = push[1] = 0.0f;
  *groundGuid = 0;
  float length = v.Mag();
  if (length < COLLIDE_EPSILON_NORMAL) return 0.0f;
  C3Vector unit = v * (1.0f / length);
  uint32_t hit;
  CCollideContacts contacts;
  float s = CollideObstacleTest(m, COLLIDE_LIST_SOLID, unit, length, &hit, &contacts);
  if (hit == CollideFacetCount(COLLIDE_LIST_SOLID)) return 1.0f;
  float fraction = std::fmin(std::fmax(s / length, 0.0f), 1.0f);
  v = unit * s;
  // Tested at the end of the piece, where the mover does not stand yet; 0 means ground it can land
  // on.
  if (CollideWalkableNearApex(m, m.m_position + v, hit) == 0) {
    MovementFallLog("0x%016llX: Found walkable surface close to apex, landing\n", MovementGuidLL(m));
    // The landing anchors the mover where this piece ends; the caller then moves it there.
    m.m_position += v;
    MovementLand(m);
    m.m_position -= v;
    if (CollidePyramidContact(contacts)) *groundGuid = CollideFacetOwner(COLLIDE_LIST_SOLID, hit);
    return fraction;
  }
  if (CollideTopContact(contacts)) {
    MovementHitCeiling(m);
    // Reports the whole fraction although v was cut short: the mover stops below the ceiling and
    // CollideTryFall ends this slice there.
    return 1.0f;
  }
  FallPush(m, unit, s, length, hit, contacts, push);
  MovementFallLog("0x%016llX: Fall push (%g,%g) away from obstacle\n", MovementGuidLL(m), double(push[0]),
                  double(push[1]));
  return fraction;
}

// Swims along w, turning it at each obstacle; the caller sees the last direction. Apart from
// leaving a transport it reports all of ms as used, even when it stops early.
uint32_t CollideSwim(CMovement& m, uint32_t, uint32_t ms, float distance, C3Vector& w) {
  if (CollideLeftTransport(m) || ms == 0) return 0;
  if (std::fabs(distance) < COLLIDE_EPSILON) return ms;
  unsigned long long guid = MovementGuidLL(m);
  MovementFallLog("0x%016llX: ====| Starting new swim: from (%.7g,%.7g,%.7g), time to move (%u)\n", guid,
                  double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), ms);
  float used = 0.0f, remaining = distance;
  uint32_t bumps = 0;
  bool solidHit = false, redirected = false;
  CCollideContacts contacts;
  for (;;) {
    uint32_t hit;
    COLLIDE_LIST list = COLLIDE_LIST_SOLID;
    float s = CollideObstacleTest(m, list, w, remaining, &hit, &contacts);
    if (hit < CollideFacetCount(list)) {
      solidHit = true;
    } else if (!solidHit) {
      list = COLLIDE_LIST_LIQUID;
      s = CollideObstacleTest(m, list, w, remaining, &hit, &contacts);
    }
    m.m_position += w * s;
    if (hit >= CollideFacetCount(list)) break;
    float share = s / remaining * (float(ms) - used);
    remaining -= s;
    if (share <= 0.99999905f) {
      if (++bumps >= kMaxBumps) {
        redirected = true;
        break;
      }
    } else {
      used += share;
      bumps = 1;
    }
    if (float(ms) - used < 1.0f) break;
    const C3Vector& n = CollideFacets(list)[hit].plane.normal;
    float a = -NQuorrel::Dot(n, w) * remaining;
    MovementFallLog("0x%016llX: Pushing (%g) up to redirect off of walkable slope\n", guid, double(a));
    // Takes out the part of the motion that goes into the surface. With w = (1,0,0), n =
    // (-0.6,0,0.8) and 5 left, a is 3 and next is (3.2,0,2.4), 4 units long. Head-on, nothing
    // remains and the swim ends.
    C3Vector next = w * remaining + n * a;
    redirected = true;
    float len = next.Mag();
    if (len < COLLIDE_EPSILON) break;
    w = next * (1.0f / len);
    remaining = len;
  }
  MovementFallLog("0x%016llX: ====| Swam for (%u) ms to (%.7g,%.7g,%.7g)\n", guid, ms, double(m.m_position.x),
                  double(m.m_position.y), double(m.m_position.z));
  if (redirected) MovementUpdateAnchors(m);
  return ms;
}
