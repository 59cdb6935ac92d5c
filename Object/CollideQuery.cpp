// The facets around a move, the map bounds, walkable ground and the ground normal.
#include <cmath>

#include "CollideInternal.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

// Accepted coordinates run from just above -17066.666 up to and including 17066.666. The offset is
// taken from the high end, so a coordinate of 17066.666 gives 0 and passes, while -17066.666 gives
// the full map size and fails.
const float kMapHalf = 17066.666f;
const float kMapSize = 34133.332f;
const float kSqrt2 = 1.4142135f;
// Water walkers stand on liquid unless they look down steeper than this.
const float kWaterWalkPitch = -0.6457718f;

// Turns about the vertical axis and leaves z alone, so the negated angle undoes it.
C3Vector RotateZ(const C3Vector& v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return C3Vector(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// False without a transport GUID or a hook, or when the hook itself declines. The caller then
// takes the mover's position as a world position.
bool TransportFrame(const CMovement& m, C3Vector* origin, float* facing) {
  const MOVEMENTHOOKS& hooks = MovementHooks();
  return m.m_transportGUID && hooks.transportFrame && hooks.transportFrame(m.m_transportGUID, origin, facing);
}

void Grow(CAaBox& box, const CAaBox& other) {
  box.min =
      C3Vector(std::fmin(box.min.x, other.min.x), std::fmin(box.min.y, other.min.y), std::fmin(box.min.z, other.min.z));
  box.max =
      C3Vector(std::fmax(box.max.x, other.max.x), std::fmax(box.max.y, other.max.y), std::fmax(box.max.z, other.max.z));
}

CAaBox Shifted(const CAaBox& box, const C3Vector& by) { return CAaBox(box.min + by, box.max + by); }

// Without the hook a mover counts as not player-controlled, which gives it the lower walkable
// threshold and the other query flags.
bool IsPlayerControlled(const CMovement& m) {
  const MOVEMENTHOOKS& hooks = MovementHooks();
  return hooks.isPlayerControlled && hooks.isPlayerControlled(m.Guid());
}

// Undoes the frame change made to the position in CollideQueryFacets: the origin comes off before
// the turn back. Normals are directions and are only turned. The distance is rebuilt last because
// it needs the converted normal and vertex.
void ToTransportFrame(CFacet* facets, uint32_t count, const C3Vector& origin, float facing) {
  for (uint32_t i = 0; i < count; ++i) {
    CFacet& f = facets[i];
    for (C3Vector& v : f.vertices) v = RotateZ(v - origin, -facing);
    f.plane.normal = RotateZ(f.plane.normal, -facing);
    f.plane.distance = -NQuorrel::Dot(f.plane.normal, f.vertices[0]);
  }
}

}  // namespace

float CollideWalkableThreshold(const CMovement& m) {
  return IsPlayerControlled(m) ? COLLIDE_WALKABLE_PLAYER : COLLIDE_WALKABLE_OTHER;
}

// Off the map a mover is bogus, like a bad position in a step: logged, the host told.
bool CollideCheckMapBounds(const CMovement& m, const C3Vector& point) {
  // Height plays no part, so no fall depth can fail this check. A NaN coordinate fails the
  // comparisons and is refused.
  float mx = kMapHalf - point.x, my = kMapHalf - point.y;
  if (mx >= 0.0f && mx < kMapSize && my >= 0.0f && my < kMapSize) return true;
  MovementLogBoth("0x%016llX: Bogus position (%g,%g,%g) off the map, stopping move\n", MovementGuidLL(m),
                  double(point.x), double(point.y), double(point.z));
  MovementLogRefused(m, "position off the map");
  if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
  return false;
}

bool CollideQueryFacets(CMovement& m, float distance, uint32_t time, uint32_t simMs, C3Vector& u) {
  unsigned long long guid = MovementGuidLL(m);
  // A sanity bound of 60 units a millisecond, not a speed limit: the speed checks
  // leave falls out, and a fall at terminal velocity goes past 60 units/s. Bogus, not fatal.
  if (!(distance < float(simMs) * 60.0f)) {
    // Also reached with simMs at 0, where even a distance of 0 is not below the bound, and with a
    // NaN distance, because the test is negated.
    MovementLogBoth("0x%016llX: Tried moving bogus speed (%g) for (%u) ms, stopping move\n", guid, double(distance),
                    simMs);
    MovementLogRefused(m, "distance above 60 units/ms");
    if (MovementHooks().bogusPosition) MovementHooks().bogusPosition(m.Guid());
    return false;
  }
  // A copy: the mover's own position stays in the transport's frame while the box is built in
  // world coordinates.
  C3Vector pos = m.m_position;
  C3Vector origin;
  float facing = 0.0f;
  bool onTransport = TransportFrame(m, &origin, &facing);
  if (onTransport) {
    pos = RotateZ(pos, facing) + origin;
    // A direction takes the turn but not the origin. This writes to the caller's vector, which
    // stays in the world frame on return, even when a later check refuses the move.
    u = RotateZ(u, facing);
  }
  if (!CollideCheckMapBounds(m, pos)) return false;
  float r = m.m_collisionRadius, h = m.m_collisionHeight;
  CAaBox b0(C3Vector(pos.x - r, pos.y - r, pos.z), C3Vector(pos.x + r, pos.y + r, pos.z + h));
  C3Vector move = u * distance;
  bool hover = m.m_flags & MOVEFLAG_HOVER;
  bool swimming = m.m_flags & MOVEFLAG_SWIMMING;
  CAaBox box = b0;
  if (m.IsFalling()) {
    float drop = MovementFallDrop(m, uint32_t(m.m_timeFallen) + simMs);
    move.z -= drop;
    MovementFallLog(
        "0x%016llX: (0x%08X) Requesting fall facets: from (%g,%g,%g), wants to fall (%g), move vector (%g,%g,%g)\n",
        guid, time, double(pos.x), double(pos.y), double(pos.z), double(drop), double(move.x), double(move.y),
        double(move.z));
    MovementFallLog("0x%016llX: Falling for %u ms, start elevation (%g), sim time (%u)\n", guid,
                    uint32_t(m.m_timeFallen), double(m.m_fallStartElevation), simMs);
    if (!CollideCheckMapBounds(m, pos + move)) return false;
    // The union of the box at the start and at the end encloses the whole straight path between
    // them.
    Grow(box, Shifted(b0, move));
    if (hover) box.min.z -= 1.0f;
    if (move.z < 0.0f) {
      // Widens every side by about 1.19 units per unit of descent, so a drop of 2 adds 2.38.
      // Facets beside the straight fall are then in the list too.
      float out = -move.z * COLLIDE_TAN50;
      box.min.x -= out, box.min.y -= out, box.max.x += out, box.max.y += out;
    }
  } else {
    if (!CollideCheckMapBounds(m, pos + move)) return false;
    C3Vector centre = pos + move * 0.5f;
    // Half the move plus the column's half diagonal: distance 2 and radius 0.5 give 1 + 0.707 =
    // 1.707 around the midpoint.
    float half = distance * 0.5f + r * kSqrt2;
    if (swimming) {
      CAaBox around(C3Vector(centre.x - half, centre.y - half, centre.z - distance * 0.5f),
                    C3Vector(centre.x + half, centre.y + half, centre.z + distance * 0.5f + std::fmax(r * kSqrt2, h)));
      Grow(box, around);
    } else {
      // With radius 0.5, step height 1 and distance 2 the reach is max(0.501, 1.192) + 2 = 3.192,
      // so what lies beyond the end of the move is fetched as well.
      float reach = std::fmax(r + COLLIDE_EPSILON_CONTACT, m.m_stepHeight * COLLIDE_TAN50) + distance;
      Grow(box, Shifted(b0, u * reach));
      // This box has no thickness: it widens x and y, and the lines after it set the room above
      // and below.
      Grow(box, CAaBox(C3Vector(centre.x - half, centre.y - half, centre.z),
                       C3Vector(centre.x + half, centre.y + half, centre.z)));
      box.max.z += std::fmax(distance, m.m_stepHeight);
      // A walk down a 50 degree slope sinks by distance times its tangent. Distance 2 and step
      // height 1 lower the floor by 2.38 + 1 = 3.38, or 4.38 when hovering.
      box.min.z -= distance * COLLIDE_TAN50 + m.m_stepHeight + (hover ? 1.0f : 0.0f);
    }
  }
  box.min = box.min - C3Vector(COLLIDE_EPSILON_CONTACT, COLLIDE_EPSILON_CONTACT, COLLIDE_EPSILON_CONTACT);
  box.max = box.max + C3Vector(COLLIDE_EPSILON_CONTACT, COLLIDE_EPSILON_CONTACT, COLLIDE_EPSILON_CONTACT);
  if (swimming) {
    CollideProviderQuery(box, COLLIDE_QUERY_LIQUID, COLLIDE_LIST_LIQUID);
    CFacet* liquid = CollideMutableFacets(COLLIDE_LIST_LIQUID);
    uint32_t n = CollideFacetCount(COLLIDE_LIST_LIQUID);
    // The obstacle test skips facets that do not face the motion. A surface with normal (0,0,1)
    // would be skipped by a rising swimmer; turned to (0,0,-1) it stops one.
    for (uint32_t i = 0; i < n; ++i) liquid[i].plane = C4Plane(-liquid[i].plane.normal, -liquid[i].plane.distance);
    // Must follow the negation: the distance is recomputed from the normal, so the turned side is
    // kept.
    if (onTransport) ToTransportFrame(liquid, n, origin, facing);
  }
  uint32_t flags = IsPlayerControlled(m) ? COLLIDE_QUERY_PLAYER : COLLIDE_QUERY_OTHER;
  // Here liquid joins the solid list with its planes unturned, as ground. A pitch of -0.5 keeps
  // it, -0.7 leaves it out.
  if ((m.m_flags & MOVEFLAG_WATER_WALKING) && !swimming && m.m_pitch > kWaterWalkPitch) flags |= COLLIDE_QUERY_LIQUID;
  if (MovementHooks().isGhost && MovementHooks().isGhost(m.Guid())) flags |= COLLIDE_QUERY_GHOST;
  MovementFallLog("0x%016llX: Requesting facets in b:(%g,%g,%g) t:(%g,%g,%g) AA box\n", guid, double(box.min.x),
                  double(box.min.y), double(box.min.z), double(box.max.x), double(box.max.y), double(box.max.z));
  if (!CollideProviderQuery(box, flags, COLLIDE_LIST_SOLID)) {
    MovementFallLog("0x%016llX: CWorld::GetFacets() bombed out\n", guid);
    return false;
  }
  uint32_t count = CollideFacetCount(COLLIDE_LIST_SOLID);
  MovementFallLog("0x%016llX: Found %d facets in requested box\n", guid, int(count));
  // Later tests place the solid at the mover's own position, so the facets have to be in that same
  // frame.
  if (onTransport) ToTransportFrame(CollideMutableFacets(COLLIDE_LIST_SOLID), count, origin, facing);
  return true;
}

int32_t CollideWalkableNearApex(const CMovement& m, const C3Vector& point, uint32_t index) {
  // An obstacle test that hit nothing reports the list's count as its index, which ends here as
  // not walkable.
  if (index >= CollideFacetCount(COLLIDE_LIST_SOLID)) return 1;
  const CFacet& f = CollideFacets(COLLIDE_LIST_SOLID)[index];
  if (!(f.plane.normal.z > CollideWalkableThreshold(m))) return 1;
  C4Plane sides[3];
  // Sweeping the triangle straight up gives vertical sides with outward normals, so the point's
  // height does not matter. A triangle with an edge too near vertical yields no sides and counts
  // as not walkable.
  if (!CollideSweptPrism(f.vertices, 3, C3Vector(0.0f, 0.0f, 1.0f), sides)) return 1;
  for (const C4Plane& side : sides) {
    // The point may lie up to 1/12 unit outside an edge: 0.05 passes, 0.1 does not.
    if (NQuorrel::Dot(side.normal, point) + side.distance > 0.083333336f) return 1;
  }
  return 0;
}

bool CollideHitWalkable(CMovement& m, uint32_t index) {
  if (index >= CollideFacetCount(COLLIDE_LIST_SOLID)) return false;
  float nz = CollideFacets(COLLIDE_LIST_SOLID)[index].plane.normal.z;
  if (nz > CollideWalkableThreshold(m)) {
    m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
    return true;
  }
  // A wall or steep slope counts as walkable while the mover is stepping up, and the flag survives
  // for the next hit.
  if (nz >= 0.0f) return (m.m_flags & MOVEFLAG_STEPPING_UP) != 0;
  m.m_flags &= ~uint32_t(MOVEFLAG_STEPPING_UP);
  // Ceilings use the player threshold for every mover: a normal z of -0.9 gives true, -0.3 gives
  // false.
  return -nz > COLLIDE_WALKABLE_PLAYER;
}

void CollideGroundNormal(CMovement& m) {
  const C3Vector& p = m.m_position;
  float r = m.m_collisionRadius;
  const C4Plane planes[6] = {
      C4Plane(C3Vector(-1.0f, 0.0f, 0.0f), p.x - r), C4Plane(C3Vector(1.0f, 0.0f, 0.0f), -p.x - r),
      C4Plane(C3Vector(0.0f, -1.0f, 0.0f), p.y - r), C4Plane(C3Vector(0.0f, 1.0f, 0.0f), -p.y - r),
      C4Plane(C3Vector(0.0f, 0.0f, -1.0f), p.z),     C4Plane(C3Vector(0.0f, 0.0f, 1.0f), -p.z - m.m_collisionHeight)};
  // The clip keeps a facet only when, for each face of the box, one of its corners lies
  // the clip's band inside it. Its corners are the triangle's or points on its edges:
  // each coordinate stays within the triangle's range on that axis but for rounding, a
  // share of that axis's coordinates. Most facets of a query lie beside the box or
  // level with the feet, with no corner that far in on some axis: they are passed over
  // unclipped.
  const float low[3] = {p.x - r, p.y - r, p.z};
  const float high[3] = {p.x + r, p.y + r, p.z + m.m_collisionHeight};
  C3Vector sum;
  uint32_t count = CollideFacetCount(COLLIDE_LIST_SOLID);
  const CFacet* facets = CollideFacets(COLLIDE_LIST_SOLID);
  for (uint32_t i = 0; i < count; ++i) {
    // Leaves out walls, ceilings and nearly vertical facets, so the summed normals cannot cancel
    // in z.
    if (!(facets[i].plane.normal.z > 0.017452406f)) continue;
    const C3Vector* v = facets[i].vertices;
    bool clear = false;
    for (uint32_t a = 0; a < 3 && !clear; ++a) {
      const float c0 = v[0][a], c1 = v[1][a], c2 = v[2][a];
      const float size = std::fmax(std::fmax(std::fabs(low[a]), std::fabs(high[a])),
                                   std::fmax(std::fabs(c0), std::fmax(std::fabs(c1), std::fabs(c2))));
      const float slack = COLLIDE_CLIP_SLACK_ABS + COLLIDE_CLIP_SLACK_REL * size;
      // The slack narrows the band, so a doubtful facet goes on to the exact clip instead of being
      // dropped here.
      const float in = COLLIDE_EPSILON_CONTACT - slack;
      const float lowIn = low[a] + in, highIn = high[a] - in;
      clear = (c0 < lowIn && c1 < lowIn && c2 < lowIn) || (c0 > highIn && c1 > highIn && c2 > highIn);
    }
    if (clear) continue;
    CCollidePolygon poly;
    CollideFacetPolygon(facets[i], poly);
    // Survivors weigh the same whatever their area: (0,0,1) and (0.6,0,0.8) sum to (0.6,0,1.8),
    // which becomes an up vector of about (0.32,0,0.95).
    if (CollideClipPolygonByPlanes(planes, 6, poly)) sum += facets[i].plane.normal;
  }
  float len = sum.Mag();
  // Only upward normals add up, so a short sum means none survived.
  m.m_up = len > 1.1920929e-7f ? sum * (1.0f / len) : C3Vector(0.0f, 0.0f, 1.0f);
}
