// One unit's animation request (arbitration, fallback, play and the speed and
// sheath steps after it) on a model that takes every request, against the plain
// AnimationData lookup of the same ids' flags and priorities, in the same run.
#include <benchmark/benchmark.h>

#include "BenchCompare.h"
#include "DBClient.h"
#include "ModelHooks.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitAnimation.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000001ull;

// A model that has every animation and takes every request, without a SpineLow.
MODELHOOKS TakingModel() {
  MODELHOOKS h = {};
  h.objectCreateModel = [](const char*, uint32_t, uint32_t) { return reinterpret_cast<HMODEL>(uintptr_t(0x1000)); };
  h.modelSetSequence = [](HMODEL, uint32_t, uint32_t) -> int32_t { return 1; };
  h.modelHasAnimation = [](HMODEL, uint32_t) -> int32_t { return 1; };
  return h;
}

struct World {
  NetClient client;
  CGUnit_C* unit;
  World() {
    UnitTestLoadTables();
    static const MODELHOOKS models = TakingModel();
    ModelSetHooks(&models);
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    objtest::DispatchUpdate(
        &client,
        {Create(kUnit, 3, Move(),
                {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 100}})});
    unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
    unit->SetFlag(OBJFLAG_SEEN, true);
  }
  ~World() {
    objtest::LeaveWorld();
    ModelSetHooks(nullptr);
  }
};

// Walk and Run in turn: equal priorities, so every request plays.
void BM_RequestAnimation(benchmark::State& state) {
  World world;
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(world.unit->RequestAnimation((++i & 1) ? 4 : 5, ANIMBONE_OWN));
  if (world.unit->m_currentAnims[0] != 4 && world.unit->m_currentAnims[0] != 5) state.SkipWithError("no play");
}
BENCHMARK(BM_RequestAnimation);

void BM_AnimationDataLookup(benchmark::State& state) {
  UnitTestLoadTables();
  uint32_t i = 0;
  for (auto _ : state) {
    const AnimationDataRec* rec = g_animationDataDB.GetRecord((++i & 1) ? 4 : 5);
    benchmark::DoNotOptimize(rec->m_col3 + rec->m_col4);
  }
}
BENCHMARK(BM_AnimationDataLookup);
BENCH_COMPARE(BM_RequestAnimation, BM_AnimationDataLookup);

}  // namespace
