// Geometric queries: rays against spheres, planes, boxes, facets, triangles and cones;
// points against polygons, triangles and cones; 2-D segment tests; box against sphere;
// oriented boxes; facets against facets. Each returns whether the shapes meet and writes
// optional results through pointers that may be null. Inputs may come from model and map
// data: a non-finite input gives "no hit" or a non-finite result, never a fatal report.
#pragma once

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

// Tests that derive distances from squared lengths take a unit direction; the others
// accept any length and give distances in multiples of it.
struct C3Ray {
  C3Vector origin;
  C3Vector direction;
};

struct C3Sphere {
  C3Vector center;
  float radius = 0.0f;
};

struct C3Cone {
  C3Vector apex;
  float reserved = 0.0f;  // not read by these tests
  C3Vector axis;          // unit length
  float length = 0.0f;    // along the axis; 0 = unbounded
  float cosHalfAngle = 0.0f;
};

struct COrientedBox {
  C3Vector center;
  C3Vector extents;  // half-extents along the axes
  C3Vector axes[3];  // unit length
};

static_assert(sizeof(C3Ray) == 24 && std::is_trivially_copyable_v<C3Ray>);
static_assert(sizeof(C3Sphere) == 16 && std::is_trivially_copyable_v<C3Sphere>);
static_assert(sizeof(C3Cone) == 36 && std::is_trivially_copyable_v<C3Cone>);
static_assert(sizeof(COrientedBox) == 60 && std::is_trivially_copyable_v<COrientedBox>);

// Kinds of IntersectBoxSphere and IntersectRectCircle.
enum {
  BOXSPHERE_HOLLOW_HOLLOW = 0,  // box surface against sphere surface
  BOXSPHERE_HOLLOW_SOLID = 1,   // box surface against sphere volume
  BOXSPHERE_SOLID_HOLLOW = 2,   // box volume against sphere surface
  BOXSPHERE_SOLID_SOLID = 3,    // box volume against sphere volume
};

// l = origin - centre, d the unit direction, both three doubles: true when the origin is
// inside or the ray passes within the radius.
bool IntersectRaySphere(const double* l, const double* d, double radiusSquared);
// The distance is to the entry point, or to the exit point from inside; the point is
// written only when both outputs are given.
bool IntersectRaySphere(const C3Ray& ray, const C3Sphere& sphere, float* distance, C3Vector* point);
// Points within thickness of the plane count as on it (distance 0). A parallel ray hits
// only when it lies within the thickness; any other ray hits, a plane behind the origin at
// a negative distance.
bool IntersectRayPlane(const C3Ray& ray, const C4Plane& plane, float* distance, C3Vector* point, float thickness);
// Slab test; from inside the box the hit is at distance 0 on the origin. On a miss the
// point may hold partial coordinates.
bool IntersectRayBox(const C3Ray& ray, const CAaBox& box, float* distance, C3Vector* point);
// The facet's plane, then the plane point against its triangle.
bool IntersectRayFacet(const C3Ray& ray, const CFacet& facet, float* distance, C3Vector* point, float thickness);
// Two-sided test; uv receives the barycentric weights of vertices 1 and 2, tolerance widens
// the triangle. The distance is negative for a triangle behind the origin. Null verts is fatal.
bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, float* distance, C2Vector* uv, float tolerance);
bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, uint16_t i0, uint16_t i1, uint16_t i2,
                          float* distance, C2Vector* uv, float tolerance);
bool IntersectRayTriangle(const C3Ray& ray, const C3Vector* verts, uint32_t i0, uint32_t i1, uint32_t i2,
                          float* distance, C2Vector* uv, float tolerance);
// One-sided test: only triangles whose vertices run counter-clockwise seen against the ray.
bool IntersectRayTriangleCulled(const C3Ray& ray, const C3Vector* verts, float* distance, C2Vector* uv);
bool IntersectRayTriangleCulled(const C3Ray& ray, const C3Vector* verts, uint16_t i0, uint16_t i1, uint16_t i2,
                                float* distance, C2Vector* uv);
bool IntersectRayCone(const C3Ray& ray, const C3Cone& cone, float* distance, C3Vector* point);

// Crossings parity of the point against the polygon projected by dropping axis (0-2, fatal
// otherwise). An empty polygon contains nothing. Null arrays are fatal.
bool PointInPolygon(const C3Vector& point, const C3Vector* polygon, uint32_t n, uint32_t axis);
bool PointInPolygon(const C3Vector& point, const C3Vector* verts, const uint16_t* indices, uint32_t n, uint32_t axis);
bool PointInPolygon(const C3Vector& point, const C3Vector* verts, const uint32_t* indices, uint32_t n, uint32_t axis);
// Inside the cone's angle (on either side of the apex) and, when bounded, within its length.
bool PointInCone(const C3Vector& point, const C3Cone& cone);

// Segments p1p2 and p3p4; touching counts, parallel segments never meet.
bool IntersectSegments2(const C2Vector& p1, const C2Vector& p2, const C2Vector& p3, const C2Vector& p4);
// Writes the crossing point of the two lines unless they are (nearly) parallel (false);
// true when it lies on both segments.
bool IntersectSegments2Point(const C2Vector& p1, const C2Vector& p2, const C2Vector& p3, const C2Vector& p4,
                             C2Vector& out);
bool IntersectSegmentTriangle2(const C2Vector& p1, const C2Vector& p2, const C2Vector& a, const C2Vector& b,
                               const C2Vector& c);
// Points on an edge are inside.
bool PointInTriangle2(const C2Vector& p, const C2Vector& a, const C2Vector& b, const C2Vector& c);

// Arvo's test of the given kind (BOXSPHERE_...; others are fatal).
bool IntersectBoxSphere(const CAaBox& box, const C3Vector& center, float radius, uint32_t kind);
// The same on x and y only.
bool IntersectRectCircle(const CAaBox& box, const C3Vector& center, float radius, uint32_t kind);
// Separating-axis test of two oriented boxes.
bool IntersectBoxes(const COrientedBox& a, const COrientedBox& b);
// Triangle against triangle (planes within 0.01 count as shared).
bool IntersectFacets(const CFacet& a, const CFacet& b);
bool IntersectFacetsCoplanar(const CFacet& a, const CFacet& b);

}  // namespace NQuorrel
