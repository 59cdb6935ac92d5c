// Ray queries against the same tests written plainly in double precision from the same
// single-precision inputs, over random rays aimed near the shape. Cases that lie within a
// small margin of a decision boundary (grazing rays, hits on an edge) may go either way in
// single precision and are left out of the comparison; each test checks that they stay few.
#include "DoubleReference.h"

#include "Quorrel/QuorrelIntersect.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace NQuorrel;
using namespace NQuorrelTest;

namespace {

const int kCases = 5000;

D3 ToDouble(const C3Vector& v) { return {v.x, v.y, v.z}; }
C3Vector RandomPoint(Floats& rnd, float r) { return {rnd(-r, r), rnd(-r, r), rnd(-r, r)}; }

struct TriangleRef {
  bool grazing;  // determinant too small to decide reliably
  bool edge;     // barycentric weights within the margin of the triangle's border
  double det, u, v, t;
};

// Moller-Trumbore, as the routine under test, in double precision.
TriangleRef RefTriangle(const C3Ray& ray, const C3Vector* tri, double tau) {
  D3 o = ToDouble(ray.origin), d = ToDouble(ray.direction);
  D3 v0 = ToDouble(tri[0]), e1 = ToDouble(tri[1]) - v0, e2 = ToDouble(tri[2]) - v0;
  D3 p = Cross(d, e2);
  TriangleRef r{};
  r.det = Dot(e1, p);
  double scale = std::sqrt(Dot(d, d) * Dot(e1, e1) * Dot(e2, e2));
  r.grazing = std::fabs(r.det) < 1e-2 * scale;
  D3 s = o - v0, q = Cross(s, e1);
  r.u = Dot(s, p) / r.det;
  r.v = Dot(d, q) / r.det;
  r.t = Dot(e2, q) / r.det;
  const double m = 1e-4;
  r.edge = std::fabs(r.u + tau) < m || std::fabs(r.u - 1 - tau) < m || std::fabs(r.v + tau) < m ||
           std::fabs(r.u + r.v - 1 - tau) < m;
  return r;
}

bool Inside(const TriangleRef& r, double tau) {
  return r.u >= -tau && r.u <= 1 + tau && r.v >= -tau && r.u + r.v <= 1 + tau;
}

// A ray from up to 20 away aimed at a point of the triangle's plane around the triangle.
C3Ray AimAtTriangle(Floats& rnd, const C3Vector* tri) {
  float u = rnd(-0.2f, 1.0f), v = rnd(-0.2f, 1.0f);
  C3Vector target = tri[0] + (tri[1] - tri[0]) * u + (tri[2] - tri[0]) * v;
  C3Vector origin = RandomPoint(rnd, 20);
  return {origin, (target - origin) * rnd(0.05f, 2.0f)};
}

}  // namespace

TEST(IntersectReference, RayTriangle) {
  Floats rnd(11);
  int compared = 0, hits = 0;
  for (int n = 0; n < kCases; ++n) {
    C3Vector tri[3] = {RandomPoint(rnd, 10), RandomPoint(rnd, 10), RandomPoint(rnd, 10)};
    C3Ray ray = AimAtTriangle(rnd, tri);
    float tau = n % 4 == 0 ? 0.05f : 0.0f;
    TriangleRef ref = RefTriangle(ray, tri, tau);
    if (ref.grazing || ref.edge) continue;
    ++compared;

    float dist = 0;
    C2Vector uv;
    bool hit = IntersectRayTriangle(ray, tri, &dist, &uv, tau);
    ASSERT_EQ(hit, Inside(ref, tau)) << "case " << n;
    if (hit) {
      ++hits;
      ASSERT_NEAR(uv.x, ref.u, 1e-4) << "case " << n;
      ASSERT_NEAR(uv.y, ref.v, 1e-4) << "case " << n;
      ASSERT_NEAR(dist, ref.t, 1e-4 * (1 + std::fabs(ref.t))) << "case " << n;
    }

    // The culled test sees only the triangles whose determinant is positive.
    float cdist = 0;
    C2Vector cuv;
    bool chit = IntersectRayTriangleCulled(ray, tri, &cdist, &cuv);
    ASSERT_EQ(chit, ref.det > 0 && Inside(ref, 0)) << "case " << n;
    if (chit) {
      ASSERT_NEAR(cuv.x, ref.u, 1e-4) << "case " << n;
      ASSERT_NEAR(cdist, ref.t, 1e-4 * (1 + std::fabs(ref.t))) << "case " << n;
    }

    // The indexed forms read the same corners through the index lists.
    C3Vector verts[5] = {RandomPoint(rnd, 10), tri[2], tri[0], RandomPoint(rnd, 10), tri[1]};
    float d16 = 0, d32 = 0;
    C2Vector uv16, uv32;
    ASSERT_EQ(IntersectRayTriangle(ray, verts, uint16_t(2), uint16_t(4), uint16_t(1), &d16, &uv16, tau), hit);
    ASSERT_EQ(IntersectRayTriangle(ray, verts, 2u, 4u, 1u, &d32, &uv32, tau), hit);
    if (hit) {
      ASSERT_EQ(d16, dist);
      ASSERT_EQ(d32, dist);
      ASSERT_EQ(uv16, uv);
    }
  }
  EXPECT_GT(compared, kCases * 9 / 10);
  EXPECT_GT(hits, compared / 4);
  EXPECT_LT(hits, compared * 3 / 4);
}

TEST(IntersectReference, RaySphere) {
  Floats rnd(12);
  int compared = 0, hits = 0;
  for (int n = 0; n < kCases; ++n) {
    C3Sphere sphere{RandomPoint(rnd, 10), rnd(0.5f, 5.0f)};
    C3Vector origin = RandomPoint(rnd, 20);
    C3Vector target = sphere.center + RandomPoint(rnd, 1.5f * sphere.radius);
    C3Vector dir = target - origin;
    dir = dir * (1.0f / dir.Mag());
    if (n % 8 == 0) dir = -dir;  // some rays leave the sphere behind them

    D3 l = ToDouble(sphere.center) - ToDouble(origin), d = ToDouble(dir);
    double r2 = double(sphere.radius) * sphere.radius;
    double l2 = Dot(l, l), tca = Dot(l, d), m2 = l2 - tca * tca;
    double margin = 1e-2 * r2;
    if (std::fabs(m2 - r2) < margin || std::fabs(l2 - r2) < margin || std::fabs(tca) < 1e-3 * std::sqrt(l2)) continue;
    ++compared;
    bool want = !(tca < 0 && l2 > r2) && m2 <= r2;

    float dist = 0;
    C3Vector point;
    bool hit = IntersectRaySphere(C3Ray{origin, dir}, sphere, &dist, &point);
    ASSERT_EQ(hit, want) << "case " << n;
    if (!hit) continue;
    ++hits;
    double h = std::sqrt(r2 - m2), t = l2 > r2 ? tca - h : tca + h;
    ASSERT_NEAR(dist, t, 1e-4 * (1 + std::sqrt(l2))) << "case " << n;
    D3 p = ToDouble(origin) + d * t;
    ASSERT_NEAR(point.x, p.x, 1e-4 * (1 + std::sqrt(l2))) << "case " << n;
    // On the surface, whichever side the ray came from.
    D3 c = ToDouble(point) - ToDouble(sphere.center);
    ASSERT_NEAR(std::sqrt(Dot(c, c)), sphere.radius, 1e-3) << "case " << n;
  }
  EXPECT_GT(compared, kCases * 8 / 10);
  EXPECT_GT(hits, compared / 4);
  EXPECT_LT(hits, compared * 3 / 4);
}

TEST(IntersectReference, RayBox) {
  Floats rnd(13);
  int compared = 0, hits = 0;
  for (int n = 0; n < kCases; ++n) {
    C3Vector lo = RandomPoint(rnd, 10);
    CAaBox box(lo, lo + C3Vector(rnd(0.1f, 10), rnd(0.1f, 10), rnd(0.1f, 10)));
    C3Vector size = box.max - box.min;
    C3Vector target(box.min.x + size.x * rnd(-0.5f, 1.5f), box.min.y + size.y * rnd(-0.5f, 1.5f),
                    box.min.z + size.z * rnd(-0.5f, 1.5f));
    C3Vector origin = n % 16 == 0 ? box.min + C3Vector(size.x * rnd(0, 1), size.y * rnd(0, 1), size.z * rnd(0, 1))
                                  : RandomPoint(rnd, 20);
    C3Ray ray{origin, (target - origin) * rnd(0.05f, 2.0f)};
    if (n % 8 == 1) ray.direction = -ray.direction;

    // Slabs: the latest entry and the earliest exit over the three axes.
    D3 o = ToDouble(origin), d = ToDouble(ray.direction), mn = ToDouble(box.min), mx = ToDouble(box.max);
    double tnear = -1e300, tfar = 1e300, nearest = 1e300;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
      double oi = Get(o, i), lo_i = Get(mn, i), hi_i = Get(mx, i), di = Get(d, i);
      inside = inside && oi >= lo_i && oi <= hi_i;
      nearest = std::min({nearest, std::fabs(oi - lo_i), std::fabs(oi - hi_i)});
      double t0 = (lo_i - oi) / di, t1 = (hi_i - oi) / di;
      tnear = std::max(tnear, std::min(t0, t1));
      tfar = std::min(tfar, std::max(t0, t1));
    }
    if (nearest < 1e-3 || std::fabs(tfar - tnear) < 1e-3 * (1 + std::fabs(tnear))) continue;
    ++compared;
    bool want = inside || (tnear <= tfar && tnear >= 0);
    double t = inside ? 0.0 : tnear;

    float dist = -1;
    C3Vector point;
    bool hit = IntersectRayBox(ray, box, &dist, &point);
    ASSERT_EQ(hit, want) << "case " << n;
    if (!hit) continue;
    ++hits;
    ASSERT_NEAR(dist, t, 1e-4 * (1 + t)) << "case " << n;
    D3 p = o + d * t;
    ASSERT_NEAR(point.x, p.x, 1e-4 * (1 + std::fabs(p.x))) << "case " << n;
    ASSERT_NEAR(point.y, p.y, 1e-4 * (1 + std::fabs(p.y))) << "case " << n;
    ASSERT_NEAR(point.z, p.z, 1e-4 * (1 + std::fabs(p.z))) << "case " << n;
  }
  EXPECT_GT(compared, kCases * 9 / 10);
  EXPECT_GT(hits, compared / 4);
  EXPECT_LT(hits, compared * 3 / 4);
}
