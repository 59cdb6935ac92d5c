/*
 * Runs the intersection and containment queries on small scenes whose answers can be worked out by
 * hand. Queries return whether there is a hit and write distance, point or barycentric weights
 * through pointers, several of which are passed as null here. Many cases come in pairs just inside
 * and just outside a limit, which pins down how edges, tolerances and hits behind the origin are
 * treated. Those conventions differ between queries: a plane reports a hit behind the ray with a
 * negative distance, while a sphere or box reports a miss.
 */
#include "Quorrel/QuorrelIntersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NQuorrel;

namespace {

C3Ray Ray(C3Vector o, C3Vector d) { return C3Ray{o, d}; }
// Lies in z = 0 and winds counter-clockwise seen from +z, so its front faces +z. The culling cases
// depend on this order.
const C3Vector kTri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

}  // namespace

TEST(Intersect, RaySphere) {
  C3Sphere s{C3Vector(0, 0, 5), 1.0f};
  float d = 0;
  C3Vector p;
  EXPECT_TRUE(IntersectRaySphere(Ray({0, 0, 0}, {0, 0, 1}), s, &d, &p));
  // The centre is 5 away and the radius is 1, so the near surface is at 4.
  EXPECT_FLOAT_EQ(d, 4.0f);
  EXPECT_EQ(p, C3Vector(0, 0, 4));
  EXPECT_TRUE(IntersectRaySphere(Ray({0, 0, 5}, {0, 0, 1}), s, &d, nullptr));
  EXPECT_FLOAT_EQ(d, 1.0f);  // exit point from inside
  EXPECT_FALSE(IntersectRaySphere(Ray({0, 0, 0}, {0, 0, -1}), s, &d, &p));
  EXPECT_FALSE(IntersectRaySphere(Ray({0, 2, 0}, {0, 0, 1}), s, nullptr, nullptr));
  // A NaN origin has to come out as a miss.
  EXPECT_FALSE(IntersectRaySphere(Ray({NAN, 0, 0}, {0, 0, 1}), s, &d, &p));
  // This overload takes the ray origin relative to the sphere's centre: from -5 on z, only the
  // direction +z leads to it.
  const double l[3] = {0, 0, -5}, dir[3] = {0, 0, 1}, away[3] = {0, 0, -1};
  EXPECT_TRUE(IntersectRaySphere(l, dir, 1.0));
  EXPECT_FALSE(IntersectRaySphere(l, away, 1.0));
}

TEST(Intersect, RayPlane) {
  // Points on the plane satisfy normal · p + distance = 0, so -2 places it at z = 2.
  C4Plane plane(C3Vector(0, 0, 1), -2.0f);  // z = 2
  float d;
  C3Vector p;
  EXPECT_TRUE(IntersectRayPlane(Ray({0, 0, 0}, {0, 0, 1}), plane, &d, &p, 0.0f));
  EXPECT_FLOAT_EQ(d, 2.0f);
  EXPECT_TRUE(IntersectRayPlane(Ray({0, 0, 0}, {0, 0, -1}), plane, &d, &p, 0.0f));
  EXPECT_FLOAT_EQ(d, -2.0f);  // behind
  // The ray is parallel to the plane but only 0.001 off it, within the tolerance 0.01, so it
  // counts as touching at distance 0.
  EXPECT_TRUE(IntersectRayPlane(Ray({0, 0, 2.001f}, {1, 0, 0}), plane, &d, &p, 0.01f));
  EXPECT_EQ(d, 0.0f);
  // With tolerance 0 a parallel ray misses even when it lies exactly in the plane.
  EXPECT_FALSE(IntersectRayPlane(Ray({0, 0, 2}, {1, 0, 0}), plane, &d, &p, 0.0f));
}

TEST(Intersect, RayBox) {
  CAaBox box(C3Vector(-1, -1, -1), C3Vector(1, 1, 1));
  // Starts at a value no hit produces, so the 0 below proves that an origin inside the box writes
  // the distance.
  float d = -5;
  C3Vector p;
  EXPECT_TRUE(IntersectRayBox(Ray({0, 0.5f, 0}, {1, 0, 0}), box, &d, &p));
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(p, C3Vector(0, 0.5f, 0));
  EXPECT_TRUE(IntersectRayBox(Ray({1, 0, 0}, {1, 0, 0}), box, &d, &p));  // on the face, outward
  EXPECT_EQ(d, 0.0f);
  EXPECT_TRUE(IntersectRayBox(Ray({-5, 0.5f, 0}, {2, 0, 0}), box, &d, &p));
  // The gap to the face is 4 and the direction has length 2, giving 4 / 2 = 2.
  EXPECT_FLOAT_EQ(d, 2.0f);  // in multiples of the direction
  EXPECT_EQ(p, C3Vector(-1, 0.5f, 0));
  EXPECT_FALSE(IntersectRayBox(Ray({-5, 3, 0}, {1, 0, 0}), box, nullptr, nullptr));
  EXPECT_FALSE(IntersectRayBox(Ray({-5, 0, 0}, {-1, 0, 0}), box, &d, &p));
}

TEST(Intersect, RayTriangle) {
  float d;
  C2Vector uv;
  EXPECT_TRUE(IntersectRayTriangle(Ray({0.25f, 0.25f, 1}, {0, 0, -1}), kTri, &d, &uv, 0.0f));
  EXPECT_FLOAT_EQ(d, 1.0f);
  // The edges from the first vertex are the unit x and y axes, so the weights equal the hit's x
  // and y.
  EXPECT_FLOAT_EQ(uv.x, 0.25f);
  EXPECT_FLOAT_EQ(uv.y, 0.25f);
  EXPECT_TRUE(IntersectRayTriangle(Ray({0, 0.5f, 1}, {0, 0, -1}), kTri, &d, &uv, 0.0f));  // u = 0 on an edge
  EXPECT_FALSE(IntersectRayTriangle(Ray({-1e-6f, 0.5f, 1}, {0, 0, -1}), kTri, &d, &uv, 0.0f));
  // The tolerance widens the triangle, so the point refused just above with tolerance 0 is now
  // accepted.
  EXPECT_TRUE(IntersectRayTriangle(Ray({-1e-6f, 0.5f, 1}, {0, 0, -1}), kTri, &d, &uv, 0.01f));
  EXPECT_TRUE(IntersectRayTriangle(Ray({0.25f, 0.25f, -1}, {0, 0, 1}), kTri, &d, nullptr, 0.0f));  // two-sided
  EXPECT_TRUE(IntersectRayTriangle(Ray({0.25f, 0.25f, -1}, {0, 0, -1}), kTri, &d, nullptr, 0.0f));
  // The triangle lies behind the origin and still counts as hit, so callers that want only forward
  // hits must check the sign.
  EXPECT_FLOAT_EQ(d, -1.0f);
  const uint16_t i16[3] = {2, 0, 1};
  // Passing elements 1, 2, 0 of the index array restores the vertex order 0, 1, 2.
  EXPECT_TRUE(IntersectRayTriangle(Ray({0.25f, 0.25f, 1}, {0, 0, -1}), kTri, i16[1], i16[2], i16[0], &d, &uv, 0.0f));
  EXPECT_TRUE(IntersectRayTriangle(Ray({0.25f, 0.25f, 1}, {0, 0, -1}), kTri, 0u, 1u, 2u, &d, &uv, 0.0f));

  EXPECT_TRUE(IntersectRayTriangleCulled(Ray({0.25f, 0.25f, 1}, {0, 0, -1}), kTri, &d, &uv));
  EXPECT_FLOAT_EQ(uv.x, 0.25f);
  // Coming from below, the ray meets the back face, which the culled variant refuses and the
  // two-sided one accepts.
  EXPECT_FALSE(IntersectRayTriangleCulled(Ray({0.25f, 0.25f, -1}, {0, 0, 1}), kTri, &d, &uv));
  EXPECT_TRUE(IntersectRayTriangleCulled(Ray({0.25f, 0.25f, 1}, {0, 0, -1}), kTri, uint16_t(0), uint16_t(1),
                                         uint16_t(2), nullptr, nullptr));
}

TEST(IntersectDeathTest, NullArrays) {
  float d;
  EXPECT_DEATH(IntersectRayTriangle(Ray({0, 0, 1}, {0, 0, -1}), nullptr, &d, nullptr, 0.0f), "verts");
  EXPECT_DEATH(IntersectRayTriangleCulled(Ray({0, 0, 1}, {0, 0, -1}), nullptr, &d, nullptr), "verts");
  EXPECT_DEATH(PointInPolygon(C3Vector(), kTri, 3, 3), "axis <= C3Vector::C3AXIS_Z");
  // The cast selects the 32-bit index overload, since a bare nullptr would fit the 16-bit one as
  // well.
  EXPECT_DEATH(PointInPolygon(C3Vector(), kTri, static_cast<const uint32_t*>(nullptr), 3, 2), "indices");
  CAaBox box;
  EXPECT_DEATH(IntersectBoxSphere(box, C3Vector(), 1.0f, 4), "0");
}

TEST(Intersect, PointInPolygon) {
  const C3Vector square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  // The polygon is projected along the given axis, so the point's z of 5 has no influence.
  EXPECT_TRUE(PointInPolygon(C3Vector(1, 1, 5), square, 4, C3Vector::C3AXIS_Z));
  EXPECT_FALSE(PointInPolygon(C3Vector(3, 1, 0), square, 4, C3Vector::C3AXIS_Z));
  const uint16_t i16[4] = {0, 1, 2, 3};
  const uint32_t i32[4] = {0, 1, 2, 3};
  EXPECT_TRUE(PointInPolygon(C3Vector(1, 1, 0), square, i16, 4, C3Vector::C3AXIS_Z));
  EXPECT_TRUE(PointInPolygon(C3Vector(1, 1, 0), square, i32, 4, C3Vector::C3AXIS_Z));
  EXPECT_FALSE(PointInPolygon(C3Vector(1, 1, 0), square, 0, C3Vector::C3AXIS_Z));  // empty polygon from data
  // A vertex at the point's v counts as above: the ray through it crosses once.
  const C3Vector diamond[4] = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
  // At v = 1 the vertices (2, 1) and (0, 1) count as above. Only the two lower edges cross that
  // line, at u = 2 and u = 0, leaving one crossing on either side of u = 1.
  EXPECT_TRUE(PointInPolygon(C3Vector(1, 1, 0), diamond, 4, C3Vector::C3AXIS_Z));
  const C3Vector wall[3] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 2}};
  // Dropping x leaves the y and z coordinates, in which (0.5, 0.5) lies inside the triangle.
  EXPECT_TRUE(PointInPolygon(C3Vector(0, 0.5f, 0.5f), wall, 3, C3Vector::C3AXIS_X));
}

TEST(Intersect, RayFacet) {
  CFacet f;
  f.Set(kTri[0], kTri[1], kTri[2]);
  float d;
  C3Vector p;
  EXPECT_TRUE(IntersectRayFacet(Ray({0.2f, 0.2f, 3}, {0, 0, -1}), f, &d, &p, 0.0f));
  EXPECT_FLOAT_EQ(d, 3.0f);
  // The ray meets the facet's plane, but 0.8 + 0.8 exceeds 1, so the point is beyond the slanted
  // edge.
  EXPECT_FALSE(IntersectRayFacet(Ray({0.8f, 0.8f, 3}, {0, 0, -1}), f, &d, &p, 0.0f));
}

TEST(Intersect, Cones) {
  C3Cone cone;
  cone.apex = C3Vector(0, 0, 0);
  cone.axis = C3Vector(0, 0, 1);
  cone.cosHalfAngle = std::cos(0.7853982f);  // 45 degrees
  // A length of 0 means the cone has no end.
  cone.length = 0.0f;
  // At 45 degrees the radius equals the height, so at z = 1 an offset of 0.5 is inside and 2 is
  // outside.
  EXPECT_TRUE(PointInCone(C3Vector(0.5f, 0, 1), cone));
  EXPECT_FALSE(PointInCone(C3Vector(2, 0, 1), cone));
  EXPECT_TRUE(PointInCone(C3Vector(0.5f, 0, -1), cone));  // the other nappe passes the angle test
  cone.length = 0.5f;
  EXPECT_FALSE(PointInCone(C3Vector(0.1f, 0, 1), cone));

  cone.length = 0.0f;
  float d;
  C3Vector p;
  EXPECT_TRUE(IntersectRayCone(Ray({-5, 0, 2}, {1, 0, 0}), cone, &d, &p));
  // At z = 2 the cone reaches from x = -2 to x = 2, so a ray from -5 enters after 3.
  EXPECT_NEAR(d, 3.0f, 1e-4f);
  EXPECT_FALSE(IntersectRayCone(Ray({-5, 0, -2}, {1, 0, 0}), cone, &d, &p));  // only the other nappe
  cone.length = 1.0f;
  // Length 1 ends the cone below the ray's height of 2.
  EXPECT_FALSE(IntersectRayCone(Ray({-5, 0, 2}, {1, 0, 0}), cone, &d, &p));
  // Both roots behind the origin: the far distance decides (here on the upper nappe: a hit).
  cone.length = 0.0f;
  EXPECT_TRUE(IntersectRayCone(Ray({5, 0, 2}, {1, 0, 0}), cone, &d, &p));
  // The distance is then the largest float, not a real hit position, so a true result alone does
  // not make it usable as one.
  EXPECT_EQ(d, std::numeric_limits<float>::max());
  cone.length = 10.0f;
  EXPECT_TRUE(IntersectRayCone(Ray({5, 0, 2}, {1, 0, 0}), cone, &d, &p));
  EXPECT_FALSE(IntersectRayCone(Ray({5, 0, -2}, {1, 0, 0}), cone, &d, &p));
}

TEST(Intersect, Segments2) {
  EXPECT_TRUE(IntersectSegments2({0, 0}, {1, 1}, {1, 1}, {2, 0}));  // shared end point
  EXPECT_TRUE(IntersectSegments2({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  // These overlap between x = 1 and x = 2, yet parallel segments are reported as not crossing.
  EXPECT_FALSE(IntersectSegments2({0, 0}, {2, 0}, {1, 0}, {3, 0}));  // collinear
  EXPECT_FALSE(IntersectSegments2({0, 0}, {1, 0}, {0, 1}, {1, 2}));
  C2Vector out;
  EXPECT_TRUE(IntersectSegments2Point({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 1.0f);
  EXPECT_FALSE(IntersectSegments2Point({0, 0}, {1, 1}, {0, 3}, {1, 2}, out));
  // The lines y = x and y = 3 - x meet at 1.5, past the first segment's end at 1. A false result
  // therefore does not mean out is unchanged.
  EXPECT_FLOAT_EQ(out.x, 1.5f);  // the lines' crossing is still written
  EXPECT_FALSE(IntersectSegments2Point({0, 0}, {1, 0}, {0, 1}, {1, 1}, out));
  EXPECT_TRUE(PointInTriangle2({0.5f, 0}, {0, 0}, {1, 0}, {0, 1}));  // on an edge
  EXPECT_FALSE(PointInTriangle2({1, 1}, {0, 0}, {1, 0}, {0, 1}));
  // Both end points are outside, so the hit must come from crossing the triangle's edges.
  EXPECT_TRUE(IntersectSegmentTriangle2({-1, 0.5f}, {2, 0.5f}, {0, 0}, {1, 0}, {0, 1}));
}

TEST(Intersect, BoxSphereKinds) {
  CAaBox big(C3Vector(-10, -10, -10), C3Vector(10, 10, 10));
  C3Vector c(0, 0, 0);
  // The first word of the kind describes the box, the second the sphere. A hollow box is only its
  // surface, which this small inner sphere does not reach.
  EXPECT_FALSE(IntersectBoxSphere(big, c, 1.0f, BOXSPHERE_HOLLOW_SOLID));
  EXPECT_TRUE(IntersectBoxSphere(big, c, 1.0f, BOXSPHERE_SOLID_SOLID));
  EXPECT_TRUE(IntersectBoxSphere(big, c, 1.0f, BOXSPHERE_SOLID_HOLLOW));
  EXPECT_FALSE(IntersectBoxSphere(big, c, 1.0f, BOXSPHERE_HOLLOW_HOLLOW));
  // The sphere spans x from 8.5 to 10.5 and so cuts the face at 10.
  EXPECT_TRUE(IntersectBoxSphere(big, C3Vector(9.5f, 0, 0), 1.0f, BOXSPHERE_HOLLOW_HOLLOW));
  EXPECT_TRUE(IntersectBoxSphere(big, C3Vector(9.5f, 0, 0), 1.0f, BOXSPHERE_HOLLOW_SOLID));
  EXPECT_FALSE(IntersectBoxSphere(big, C3Vector(12, 0, 0), 1.0f, BOXSPHERE_SOLID_SOLID));
  EXPECT_FALSE(IntersectBoxSphere(big, C3Vector(0, 0, 0), 20.0f, BOXSPHERE_SOLID_HOLLOW));  // box inside the shell
  // Radius 12 is between the face distance 10 and the corner distance of about 17.3, so the shell
  // passes through the box; radius 20 encloses it.
  EXPECT_TRUE(IntersectBoxSphere(big, C3Vector(0, 0, 0), 12.0f, BOXSPHERE_SOLID_HOLLOW));
  // The rectangle test ignores z.
  EXPECT_TRUE(IntersectRectCircle(big, C3Vector(0, 0, 100), 1.0f, BOXSPHERE_SOLID_SOLID));
}

TEST(Intersect, OrientedBoxes) {
  // Given as centre, half extents and the three unit axes.
  COrientedBox a{{0, 0, 0}, {1, 1, 1}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  COrientedBox b = a;
  // The half extents add up to 2, so centres 1.9 apart overlap and 2.1 apart do not.
  b.center = C3Vector(1.9f, 0, 0);
  EXPECT_TRUE(IntersectBoxes(a, b));
  b.center = C3Vector(2.1f, 0, 0);
  EXPECT_FALSE(IntersectBoxes(a, b));
  // Rotated 45 degrees about z: its corner reaches sqrt(2) along x.
  float h = std::sqrt(0.5f);
  // Along x the boxes reach 1 + 1.414 = 2.414 together, between the 2.3 here and the 2.5 below.
  COrientedBox r{{2.3f, 0, 0}, {1, 1, 1}, {{h, h, 0}, {-h, h, 0}, {0, 0, 1}}};
  EXPECT_TRUE(IntersectBoxes(a, r));
  r.center = C3Vector(2.5f, 0, 0);
  EXPECT_FALSE(IntersectBoxes(a, r));
  // Separated only by an edge-edge cross axis.
  COrientedBox e1{{0, 0, 0}, {1, 1, 0.1f}, {{h, h, 0}, {-h, h, 0}, {0, 0, 1}}};
  COrientedBox e2{{0, 0, 0}, {1, 1, 0.1f}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  EXPECT_TRUE(IntersectBoxes(e1, e2));
}

TEST(Intersect, Facets) {
  CFacet a, b;
  b.Set(C3Vector(-1, -1, 0), C3Vector(3, -1, 0), C3Vector(-1, 3, 0));
  // Crosses B's plane through the middle of B.
  a.Set(C3Vector(0, 0, -1), C3Vector(1, 0, 1), C3Vector(0, 0.5f, 1));
  // The edges from the lowest vertex cut z = 0 at (0.5, 0, 0) and (0, 0.25, 0), both inside b.
  EXPECT_TRUE(IntersectFacets(a, b));
  // Entirely above: no crossing.
  a.Set(C3Vector(0, 0, 1), C3Vector(1, 0, 2), C3Vector(0, 1, 2));
  EXPECT_FALSE(IntersectFacets(a, b));
  // Crosses the plane outside B.
  a.Set(C3Vector(10, 10, -1), C3Vector(11, 10, 1), C3Vector(10, 11, 1));
  EXPECT_FALSE(IntersectFacets(a, b));
  // Coplanar: overlapping and apart.
  a.Set(C3Vector(0, 0, 0), C3Vector(0.5f, 0, 0), C3Vector(0, 0.5f, 0));
  EXPECT_TRUE(IntersectFacets(a, b));
  // The general test must agree with the dedicated coplanar one for the same pair.
  EXPECT_TRUE(IntersectFacetsCoplanar(a, b));
  a.Set(C3Vector(10, 10, 0), C3Vector(11, 10, 0), C3Vector(10, 11, 0));
  EXPECT_FALSE(IntersectFacets(a, b));
  // One vertex in the band, the others on opposite sides.
  a.Set(C3Vector(0, 0, 0.005f), C3Vector(1, 0, 1), C3Vector(1, 0.5f, -1));
  // The height 0.005 counts as lying on the plane. The cut then runs from that vertex to the
  // middle of the opposite edge, (1, 0.25, 0).
  EXPECT_TRUE(IntersectFacets(a, b));
  a.Set(C3Vector(20, 0, 0.005f), C3Vector(21, 0, 1), C3Vector(21, 0.5f, -1));
  EXPECT_FALSE(IntersectFacets(a, b));
}
