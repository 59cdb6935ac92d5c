// The camera's collision with the volume its near plane sweeps, against 64 slanted
// facets that all cross it, beside a reference loop in the same run that only maps
// the same 64 triangles into the volume's unit coordinates and takes each one's
// depth range (no clipping, no free intervals).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchCompare.h"
#include "Camera/Camera.h"
#include "Camera/CameraWorld.h"
#include "CameraWorldDouble.h"
#include "Quorrel/C44Matrix.h"
#include "WorldFrustum.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;

namespace {

const uint32_t kFacets = 64;
const C3Vector kTarget(0.0f, 0.0f, 2.0f);
const float kDistance = 13.88f;

std::vector<NQuorrel::CFacet> s_facets;

// Walls x = x0 + y across the line behind the target, spread over its length.
void BuildFacets() {
  if (!s_facets.empty()) return;
  for (uint32_t i = 0; i < kFacets; ++i) {
    float x0 = -0.5f - 12.0f * float(i) / float(kFacets);
    NQuorrel::CFacet f;
    auto at = [&](float y, float z) { return C3Vector(x0 + 0.3f * y, y, kTarget.z + z); };
    f.Set(at(-1.0f, -1.0f), at(1.0f, -1.0f), at(0.0f, 2.0f));
    s_facets.push_back(f);
  }
}

bool Facets(const CWorldQueryHull&, CWorldFacetResult* result, uint32_t) {
  result->facets.SetCount(0);
  for (const NQuorrel::CFacet& f : s_facets) *result->facets.New() = f;
  return true;
}

void BM_CameraCollision64Facets(benchmark::State& state) {
  BuildFacets();
  CAMERAWORLDDOUBLE world = {};
  world.queryVolumeFacets = Facets;
  world.now = [] { return 1000u; };
  CameraWorldDoubleSet(&world);
  CGCamera camera;
  for (auto _ : state) benchmark::DoNotOptimize(camera.ClipDistanceToWorld(kDistance, kTarget));
  CameraWorldDoubleSet(nullptr);
}
BENCHMARK(BM_CameraCollision64Facets);

void BM_FacetDepthLoop(benchmark::State& state) {
  BuildFacets();
  // The same volume: 0.1111 yards from the eye to the plane through the target.
  C3Vector eye = kTarget - C3Vector(kDistance, 0.0f, 0.0f);
  C3Vector corner = eye + C3Vector(0.1111111f, -0.07f, -0.07f);
  const C3Vector edges[3] = {corner + C3Vector(0.0f, 0.14f, 0.0f), corner + C3Vector(0.0f, 0.0f, 0.14f),
                             corner + C3Vector(kDistance - 0.1111111f, 0.0f, 0.0f)};
  NQuorrel::C44Matrix toUnit;
  WorldUnitCubeMatrix(corner, edges, false, &toUnit);
  CWorldFacetResult result;
  for (auto _ : state) {
    Facets(CWorldQueryHull(), &result, 0);
    float nearest = 1.0f;
    for (uint32_t i = 0; i < result.facets.Count(); ++i) {
      float lo = 1.0f, hi = 0.0f;
      for (const C3Vector& v : result.facets[i].vertices) {
        float u = ((v - corner) * toUnit).z;
        lo = std::min(lo, u);
        hi = std::max(hi, u);
      }
      if (lo < hi) nearest = std::min(nearest, lo);
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_FacetDepthLoop);

}  // namespace

BENCH_COMPARE(BM_CameraCollision64Facets, BM_FacetDepthLoop);
