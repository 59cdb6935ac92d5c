// The mover's solid, polygon clipping and the swept obstacle test.
#include <cmath>

#include "CollideInternal.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;
using NQuorrel::CFacet;

namespace {

const uint32_t kNoEdge = 0xFFFFFFFFu;
const float kPyramidXY = 0.8796419f;
const float kPyramidZ = -0.4756366f;

// Vertex lists of the nine faces: four pyramid faces, four sides, the top.
const uint8_t kFaceVerts[COLLIDE_SOLID_FACES][4] = {{0, 1, 2, 0}, {0, 2, 3, 0}, {0, 3, 4, 0},
                                                    {0, 4, 1, 0}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                                    {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
uint32_t FaceVertCount(uint32_t face) { return face < 4 ? 3 : 4; }

bool CollideWrite(CCollidePolygon& out, const C3Vector& v, uint32_t id) {
  // A convex triangle clipped by convex planes never needs more slots; a broken input
  // loses vertices instead of overrunning.
  if (out.numVerts >= COLLIDE_POLY_MAX) return false;
  out.verts[out.numVerts] = v;
  out.edgeIds[out.numVerts] = id;
  ++out.numVerts;
  return true;
}

// std::fmin and std::fmax for the bounds of the solid's finite points, inline: as
// library calls they were an eighth of a collided move.
inline float Lesser(float a, float b) { return b < a ? b : a; }
inline float Greater(float a, float b) { return b > a ? b : a; }

}  // namespace

bool CollideFacetOutside(const CFacet& f, const C3Vector& lo, const C3Vector& hi) {
  const C3Vector* v = f.vertices;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    if (v[0][axis] < lo[axis] && v[1][axis] < lo[axis] && v[2][axis] < lo[axis]) return true;
    if (v[0][axis] > hi[axis] && v[1][axis] > hi[axis] && v[2][axis] > hi[axis]) return true;
  }
  return false;
}

void CollideBuildSolid(const CMovement& m, bool swimLiquid, CCollideSolid& solid) {
  const C3Vector& p = m.m_position;
  float r = m.m_collisionRadius;
  float hp = COLLIDE_PYRAMID_FACTOR * r;
  float h = m.m_collisionHeight * (swimLiquid ? 0.75f : 1.0f);
  solid.points[0] = p;
  const float sx[4] = {-r, -r, r, r};
  const float sy[4] = {-r, r, r, -r};
  for (uint32_t i = 0; i < 4; ++i) {
    solid.points[1 + i] = C3Vector(p.x + sx[i], p.y + sy[i], p.z + hp);
    solid.points[5 + i] = C3Vector(p.x + sx[i], p.y + sy[i], p.z + h);
  }
  const C3Vector pyramid[4] = {C3Vector(-kPyramidXY, 0.0f, kPyramidZ), C3Vector(0.0f, kPyramidXY, kPyramidZ),
                               C3Vector(kPyramidXY, 0.0f, kPyramidZ), C3Vector(0.0f, -kPyramidXY, kPyramidZ)};
  for (uint32_t i = 0; i < 4; ++i) solid.faces[i] = C4Plane(pyramid[i], -NQuorrel::Dot(pyramid[i], p));
  solid.faces[4] = C4Plane(C3Vector(-1.0f, 0.0f, 0.0f), p.x - r);
  solid.faces[5] = C4Plane(C3Vector(0.0f, 1.0f, 0.0f), -p.y - r);
  solid.faces[6] = C4Plane(C3Vector(1.0f, 0.0f, 0.0f), -p.x - r);
  solid.faces[7] = C4Plane(C3Vector(0.0f, -1.0f, 0.0f), p.y - r);
  solid.faces[8] = C4Plane(C3Vector(0.0f, 0.0f, 1.0f), -p.z - h);
}

bool CollideSegmentPlane(const C4Plane& plane, const C3Vector& a, const C3Vector& b, C3Vector* point) {
  C3Vector ab = b - a;
  float len = ab.Mag();
  if (len < COLLIDE_EPSILON) return false;
  C3Vector v = ab * (1.0f / len);
  float k = -NQuorrel::Dot(plane.normal, v);
  if (std::fabs(k) <= COLLIDE_EPSILON) return false;
  float t = (NQuorrel::Dot(plane.normal, a) + plane.distance) / k;
  if (t < -COLLIDE_EPSILON || t > len + COLLIDE_EPSILON) return false;
  *point = a + v * t;
  return true;
}

namespace {

// Where the edge a to b crosses the plane, from the ends' distances to it, which the
// clip knows lie on either side of it, a band apart: the share da / (da - db) of the
// way along needs no length, no normal and no test.
C3Vector Crossing(const C3Vector& a, const C3Vector& b, float da, float db) { return a + (b - a) * (da / (da - db)); }

}  // namespace

float CollideClipPolygon(const C4Plane& plane, CCollidePolygon& poly, uint32_t edgeId) {
  uint32_t n = poly.numVerts;
  if (n == 0) return 0.0f;
  float dist[COLLIDE_POLY_MAX];
  bool inside = false;
  float depth = 0.0f;
  for (uint32_t k = 0; k < n; ++k) {
    dist[k] = NQuorrel::Dot(plane.normal, poly.verts[k]) + plane.distance;
    if (dist[k] <= -COLLIDE_EPSILON_CONTACT) inside = true;
    if (-dist[k] > depth) depth = -dist[k];
  }
  // Nothing well behind the plane: the clip would empty the polygon whatever it kept.
  // Most of a sweep's facets lie beside it and end here, before the copy.
  if (!inside) {
    poly.numVerts = 0;
    return 0.0f;
  }
  // The input's vertices, as many as it has: a whole polygon, made (and zeroed) for
  // each of a sweep's clips, cost a tenth of them.
  union INPUT {
    INPUT() {}
    struct {
      C3Vector verts[COLLIDE_POLY_MAX];
      uint32_t edgeIds[COLLIDE_POLY_MAX];
    } p;
  } input;
  auto& in = input.p;
  for (uint32_t k = 0; k < n; ++k) {
    in.verts[k] = poly.verts[k];
    in.edgeIds[k] = poly.edgeIds[k];
  }
  CCollidePolygon& out = poly;
  out.numVerts = 0;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t next = k + 1 == n ? 0 : k + 1;
    const C3Vector& a = in.verts[k];
    const C3Vector& b = in.verts[next];
    float da = dist[k], db = dist[next];
    if (da > COLLIDE_EPSILON_CONTACT) {
      if (db < 0.0f) {
        CollideWrite(out, Crossing(a, b, da, db), edgeId);
        if (next != 0) CollideWrite(out, b, in.edgeIds[next]);
      }
    } else if (db <= COLLIDE_EPSILON_CONTACT) {
      if (out.numVerts == 0 || out.verts[out.numVerts - 1] != a) CollideWrite(out, a, in.edgeIds[k]);
      if (!(next == 0 && out.numVerts > 0 && out.verts[0] == in.verts[0])) CollideWrite(out, b, in.edgeIds[next]);
    } else if (da <= 0.0f) {
      if (out.numVerts == 0 || out.verts[out.numVerts - 1] != a) CollideWrite(out, a, in.edgeIds[k]);
      CollideWrite(out, Crossing(a, b, da, db), edgeId);
    }
  }
  if (out.numVerts < 3) {
    out.numVerts = 0;
    return 0.0f;
  }
  return depth;
}

bool CollideClipSurelyEmpty(const CFacet& facet, const C4Plane* planes, uint32_t count, float scale) {
  // A clip keeps a polygon only while one of its corners lies at least the band inside
  // the plane, and its corners are the triangle's or points on its edges: they stay in
  // the triangle but for rounding, a few units in the last place of the largest
  // coordinate at each cut, which the slack covers many times over.
  const C3Vector* v = facet.vertices;
  float largest = scale;
  for (const C3Vector& p : facet.vertices)
    largest = Greater(largest, Greater(std::fabs(p.x), Greater(std::fabs(p.y), std::fabs(p.z))));
  const float outside = -COLLIDE_EPSILON_CONTACT + COLLIDE_CLIP_SLACK_ABS + COLLIDE_CLIP_SLACK_REL * largest;
  for (uint32_t i = 0; i < count; ++i) {
    const C4Plane& p = planes[i];
    if (NQuorrel::Dot(p.normal, v[0]) + p.distance > outside && NQuorrel::Dot(p.normal, v[1]) + p.distance > outside &&
        NQuorrel::Dot(p.normal, v[2]) + p.distance > outside)
      return true;
  }
  return false;
}

bool CollideClipPolygonByPlanes(const C4Plane* planes, uint32_t count, CCollidePolygon& poly) {
  for (uint32_t i = 0; i < count; ++i) {
    CollideClipPolygon(planes[i], poly, i);
    if (poly.numVerts == 0) return false;
  }
  return poly.numVerts != 0;
}

uint32_t CollideSweptPrism(const C3Vector* verts, uint32_t count, const C3Vector& move, C4Plane* sides) {
  for (uint32_t k = 0; k < count; ++k) {
    const C3Vector& a = verts[k];
    const C3Vector& b = verts[k + 1 == count ? 0 : k + 1];
    const C3Vector& before = verts[k == 0 ? count - 1 : k - 1];
    C3Vector n = NQuorrel::Cross(b - a, move);
    float n2 = n.SquaredMag();
    if (n2 < COLLIDE_EPSILON) return 0;
    n *= 1.0f / std::sqrt(n2);
    C4Plane side(n, -NQuorrel::Dot(n, a));
    if (NQuorrel::Dot(n, before) + side.distance > 0.0f) side = C4Plane(-n, -side.distance);
    sides[k] = side;
  }
  return count;
}

void CollideFacetPolygon(const CFacet& facet, CCollidePolygon& poly) {
  for (uint32_t i = 0; i < 3; ++i) {
    poly.verts[i] = facet.vertices[i];
    poly.edgeIds[i] = kNoEdge;
  }
  poly.numVerts = 3;
}

float CollideObstacleTest(const CMovement& m, COLLIDE_LIST list, const C3Vector& u, float distance, uint32_t* hitIndex,
                          CCollideContacts* contacts) {
  contacts->count = 0;
  uint32_t count = CollideFacetCount(list);
  *hitIndex = count;
  if (std::fabs(distance) < COLLIDE_EPSILON) return 0.0f;
  const CFacet* facets = CollideFacets(list);
  // Only facets facing the motion can stop it; a move along flat ground faces none, and
  // skips the solid's sweeps.
  uint32_t first = 0;
  while (first < count && NQuorrel::Dot(facets[first].plane.normal, u) > -COLLIDE_EPSILON) ++first;
  if (first == count) return std::fmax(distance, 0.0f);
  CCollideSolid solid;
  CollideBuildSolid(m, list == COLLIDE_LIST_LIQUID && (m.m_flags & MOVEFLAG_SWIMMING), solid);
  float sweep = std::fmax(distance, COLLIDE_MIN_PROBE);
  C3Vector move = u * sweep;
  float best = distance;
  for (uint32_t face = 0; face < COLLIDE_SOLID_FACES; ++face) {
    const C4Plane& plane = solid.faces[face];
    float nu = NQuorrel::Dot(plane.normal, u);
    if (nu * sweep <= 0.0f) continue;
    C3Vector verts[4];
    uint32_t nv = FaceVertCount(face);
    for (uint32_t i = 0; i < nv; ++i) verts[i] = solid.points[kFaceVerts[face][i]];
    C4Plane sides[4];
    if (!CollideSweptPrism(verts, nv, move, sides)) continue;
    // Only facets meeting the swept face's bounds can come within the sweep.
    C3Vector lo = verts[0], hi = verts[0];
    for (uint32_t i = 0; i < nv; ++i) {
      for (const C3Vector& p : {verts[i], verts[i] + move}) {
        lo = C3Vector(Lesser(lo.x, p.x), Lesser(lo.y, p.y), Lesser(lo.z, p.z));
        hi = C3Vector(Greater(hi.x, p.x), Greater(hi.y, p.y), Greater(hi.z, p.z));
      }
    }
    const C3Vector band(2.0f * COLLIDE_EPSILON_CONTACT, 2.0f * COLLIDE_EPSILON_CONTACT, 2.0f * COLLIDE_EPSILON_CONTACT);
    lo -= band;
    hi += band;
    const float scale =
        Greater(Greater(std::fabs(lo.x), std::fabs(hi.x)),
                Greater(Greater(std::fabs(lo.y), std::fabs(hi.y)), Greater(std::fabs(lo.z), std::fabs(hi.z))));
    float b = distance;
    bool found = false;
    float div = std::fabs(nu) < COLLIDE_EPSILON_NORMAL ? 1.0f : nu;
    for (uint32_t f = first; f < count; ++f) {
      const CFacet& facet = facets[f];
      if (NQuorrel::Dot(facet.plane.normal, u) > -COLLIDE_EPSILON || CollideFacetOutside(facet, lo, hi)) continue;
      // A facet beside the sweep, within its bounds but beyond a side: nothing to clip.
      if (CollideClipSurelyEmpty(facet, sides, nv, scale)) continue;
      CCollidePolygon poly;
      CollideFacetPolygon(facet, poly);
      if (!CollideClipPolygonByPlanes(sides, nv, poly)) continue;
      float nearest = 0.0f;
      bool ahead = false;
      for (uint32_t i = 0; i < poly.numVerts; ++i) {
        float t = (NQuorrel::Dot(plane.normal, poly.verts[i]) + plane.distance) / div;
        if (i == 0 || t < nearest) nearest = t;
        if (t > -COLLIDE_EPSILON) ahead = true;
      }
      if (ahead && nearest < b) {
        b = nearest;
        found = true;
        *hitIndex = f;
      }
    }
    if (!found) continue;
    if (b < best - COLLIDE_EPSILON_CONTACT) {
      contacts->planes[0] = plane;
      contacts->count = 1;
    } else if (b < best + COLLIDE_EPSILON_CONTACT) {
      contacts->planes[contacts->count++] = plane;
    }
    if (b < best) {
      best = b;
      if (contacts->count > 1) {
        C4Plane first = contacts->planes[0];
        contacts->planes[0] = contacts->planes[contacts->count - 1];
        contacts->planes[contacts->count - 1] = first;
      }
    }
  }
  if (contacts->count) {
    MovementFallLog("0x%016llX: Obstacle hit (%d) sides of box, (%g) away\n", MovementGuidLL(m), int(contacts->count),
                    double(best));
    for (uint32_t i = 0; i < contacts->count; ++i) {
      const C3Vector& n = contacts->planes[i].normal;
      MovementFallLog("0x%016llX:     (%g,%g,%g)\n", MovementGuidLL(m), double(n.x), double(n.y), double(n.z));
    }
  }
  return std::fmax(best, 0.0f);
}
