// The area-trigger tick with 1,000 triggers on the player's map, none of them
// around the player (every sphere is tested), against a plain loop over the same
// spheres in an array.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "ClientServices/SupportInfo.h"
#include "DBClient.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerAreaTrigger.h"
#include "TableRows.h"
#include "UnitClientHooks.h"
#include "UnitTimerDouble.h"

namespace {

// Measures one pass of the area-trigger check that finds nothing, and a plain scan of the same
// spheres to compare it with. World fills the trigger table, puts a player on the map and starts
// the check, after which the benchmark calls the check itself. Both sides take their spheres from
// SphereOf, so they test the same geometry.
const uint32_t kTriggers = 1000;
const uint32_t kMap = 1;
const uint64_t kPlayer = 0x42;

struct Sphere {
  float x, y, z, radius;
};

// A grid of 40 columns and 25 rows, 50 apart. Sphere 0 is at (100, 0) and sphere 999 at (2050,
// 1200); as x is never below 100 and the radius is 10, none reaches the origin.
Sphere SphereOf(uint32_t i) { return Sphere{float(i % 40) * 50.0f + 100.0f, float(i / 40) * 50.0f, 0.0f, 10.0f}; }

struct World {
  NetClient client;
  World() {
    dbtest::KdbcWriter w(AreaTriggerRec::kColumnKinds);
    for (uint32_t i = 0; i < kTriggers; ++i) {
      Sphere s = SphereOf(i);
      tablerows::Row(w, {{0, int32_t(i + 1)},
                         {1, int32_t(kMap)},
                         {2, tablerows::FloatBits(s.x)},
                         {3, tablerows::FloatBits(s.y)},
                         {4, tablerows::FloatBits(s.z)},
                         {5, tablerows::FloatBits(s.radius)}});
    }
    tablerows::Load(&g_areaTriggerDB, w);
    objtest::EnterWorld(&client);
    // The first callback returns 1 without calling the function it is given, so no tick runs
    // through this double.
    static const UNITTIMERDOUBLE timers = {[](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; }, [](uint32_t) {},
                                           nullptr};
    UnitTimerDoubleSet(&timers);
    PlayerSetCurrentMapId(kMap);
    objtest::DispatchUpdate(&client,
                            {testupdate::Create(kPlayer, 4, testupdate::Move(), {{UNIT_FIELD_HEALTH, 100}}, 0x1)});
    PlayerAreaTriggerCheckStart(kMap);
  }
};

void BM_AreaTriggerTick(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the world is built just once.
  static World world;
  for (auto _ : state) benchmark::DoNotOptimize(AreaTriggerCheck(0));
  // A hit would mean the figure no longer stands for a full scan, so the run is reported as an
  // error.
  if (PlayerAreaTriggerCurrent()) state.SkipWithError("a trigger was hit");
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriggers);
}
BENCHMARK(BM_AreaTriggerTick);

// Reference: the position against every sphere of an array.
void BM_ReferenceSphereLoop(benchmark::State& state) {
  std::vector<Sphere> spheres;
  for (uint32_t i = 0; i < kTriggers; ++i) spheres.push_back(SphereOf(i));
  float px = 0.0f, py = 0.0f, pz = 0.0f;
  for (auto _ : state) {
    // Makes the compiler treat px as changed, so that it can't work out the scan once and reuse
    // the result.
    benchmark::DoNotOptimize(px);
    const Sphere* hit = nullptr;
    for (const Sphere& s : spheres) {
      float dx = px - s.x, dy = py - s.y, dz = pz - s.z;
      if (dx * dx + dy * dy + dz * dz < s.radius * s.radius) {
        hit = &s;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriggers);
}
BENCHMARK(BM_ReferenceSphereLoop);
BENCH_COMPARE(BM_AreaTriggerTick, BM_ReferenceSphereLoop);

}  // namespace
