// The two-sided ray-triangle test over 100,000 triangles against the same test written
// plainly on doubles.
#include "Quorrel/QuorrelIntersect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace NQuorrel;

namespace {

// Times IntersectRayTriangle on 100,000 triangles and, as a yardstick, a plain double version of
// the same test. Both benchmarks take their triangles from Triangles(), which starts from a fixed
// seed, and send one ray along +z. Building and converting the data stays outside the timed loop.
// Hits and distances are summed and handed to DoNotOptimize, so that the compiler cannot drop the
// work.
constexpr size_t TRIANGLES = 100000;

struct D3 {
  double x, y, z;
};
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float Value(uint32_t& x) {
  x = x * 1103515245u + 12345u;
  // Bits 8 to 23 of the state give 0 to 65,535, which becomes -1 up to just under 1.
  return float((x >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

// Triangles scattered around the z axis at z = 5 to 15, about half of them crossing it.
std::vector<C3Vector> Triangles() {
  std::vector<C3Vector> out(3 * TRIANGLES);
  uint32_t x = 3;
  for (size_t t = 0; t < TRIANGLES; ++t) {
    C3Vector c(Value(x) * 0.6f, Value(x) * 0.6f, 10.0f + Value(x) * 5.0f);
    // Corners lie within 1 of c in x and y but only within 0.2 in z, so the triangles stay fairly
    // flat across the ray.
    for (int k = 0; k < 3; ++k) out[3 * t + k] = c + C3Vector(Value(x), Value(x), Value(x) * 0.2f);
  }
  return out;
}

// u and w are the weights of v[1] and v[2], and dist counts in lengths of d. For a ray from the
// origin along z and the corners (-0.25, -0.25, 10), (0.75, -0.25, 10) and (-0.25, 0.75, 10), det
// is -1, u and w are 0.25 and dist is 10. The outputs are complete only when the result is true.
bool PlainRayTriangle(D3 o, D3 d, const D3* v, double& dist, double& u, double& w) {
  D3 e1 = Sub(v[1], v[0]), e2 = Sub(v[2], v[0]), p = Cross(d, e2);
  double det = Dot(e1, p);
  // A det near 0 means the ray runs parallel to the triangle's plane. Either sign passes, which
  // makes the test two-sided.
  if (det > -1e-6 && det < 1e-6) return false;
  double inv = 1.0 / det;
  D3 s = Sub(o, v[0]);
  u = Dot(s, p) * inv;
  if (u < 0.0 || u > 1.0) return false;
  D3 q = Cross(s, e1);
  w = Dot(d, q) * inv;
  if (w < 0.0 || u + w > 1.0) return false;
  dist = Dot(e2, q) * inv;
  return true;
}

void BM_RayTriangle(benchmark::State& state) {
  std::vector<C3Vector> tris = Triangles();
  C3Ray ray{C3Vector(0.01f, -0.02f, 0), C3Vector(0, 0, 1)};
  for (auto _ : state) {
    uint32_t hits = 0;
    float sum = 0;
    for (size_t t = 0; t < TRIANGLES; ++t) {
      float dist;
      C2Vector uv;
      if (IntersectRayTriangle(ray, &tris[3 * t], &dist, &uv, 0.0f)) {
        ++hits;
        sum += dist;
      }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * TRIANGLES);
}

void BM_RayTrianglePlainDouble(benchmark::State& state) {
  std::vector<C3Vector> f = Triangles();
  std::vector<D3> tris(f.size());
  for (size_t i = 0; i < f.size(); ++i) tris[i] = D3{f[i].x, f[i].y, f[i].z};
  // The float constants are widened, so this is exactly the ray of the float benchmark.
  D3 o{0.01f, -0.02f, 0}, d{0, 0, 1};
  for (auto _ : state) {
    uint32_t hits = 0;
    double sum = 0;
    for (size_t t = 0; t < TRIANGLES; ++t) {
      double dist, u, w;
      if (PlainRayTriangle(o, d, &tris[3 * t], dist, u, w)) {
        ++hits;
        sum += dist;
      }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * TRIANGLES);
}

}  // namespace

BENCHMARK(BM_RayTriangle);
BENCHMARK(BM_RayTrianglePlainDouble);
