// One unit's animation request (arbitration, fallback, play and the speed and
// sheath steps after it) on a model that takes every request, against the plain
// version of the same work in the same run: the id's row checked, the model asked
// whether it has the animation and the SpineLow, the priorities compared, the play
// sent through the model's table, the four bone words written and the speed and
// weapon flags read.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "DBClient.h"
#include "ModelDouble.h"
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
MODELDOUBLE TakingModel() {
  MODELDOUBLE h = {};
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
    static const MODELDOUBLE models = TakingModel();
    ModelDoubleInstall(&models);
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
    ModelDoubleInstall(nullptr);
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

// The plain version: the rows copied into an array by id, the model reached through a
// table of function pointers the compiler cannot see through.
struct PlainRow {
  uint32_t flags;
  int32_t priority;
  uint32_t weaponFlags;
};

struct PlainModelCalls {
  int32_t (*hasAnimation)(void*, uint32_t);
  int32_t (*hasObject)(void*, uint32_t);
  int32_t (*setSequence)(void*, uint32_t, uint32_t);
};

struct PlainUnit {
  uint32_t current[4];
  int32_t queued;
  uint32_t stateFlags;
  uint32_t mountDisplay;
  void* model;
};

bool PlainRequest(const PlainRow* rows, const PlainModelCalls& calls, PlainUnit& unit, uint32_t animation) {
  if (animation >= ANIMATION_COUNT) return false;
  if (unit.mountDisplay && (rows[animation].flags & ANIMFLAG_MOUNT)) return false;
  if (!calls.hasAnimation(unit.model, animation)) return false;
  const PlainRow& row = rows[animation];
  if (!calls.hasObject(unit.model, 4)) {
    const PlainRow& root = rows[unit.current[ANIMBONE_ROOT]];
    if (row.priority < root.priority || (root.flags & ANIMFLAG_HURRY)) {
      unit.queued = int32_t(animation);
      return false;
    }
  }
  if (!calls.setSequence(unit.model, animation, 2)) return false;
  for (uint32_t& word : unit.current) word = animation;
  // Speed and sheath: the played id's flags and the upper body's weapon flags.
  if (row.flags & ANIMFLAG_MOVE_SPEED) unit.stateFlags ^= 0x1;
  uint32_t weapon = rows[unit.current[ANIMBONE_SPINE]].weaponFlags;
  if (weapon & 0x4) unit.stateFlags |= 0x2;
  unit.stateFlags = (row.flags & ANIMFLAG_BLOCKS_MOVEMENT) ? unit.stateFlags | 0x4 : unit.stateFlags & ~0x4u;
  return true;
}

void BM_PlainRequest(benchmark::State& state) {
  UnitTestLoadTables();
  std::vector<PlainRow> rows(ANIMATION_COUNT);
  for (uint32_t id = 0; id < ANIMATION_COUNT; ++id) {
    const AnimationDataRec* rec = g_animationDataDB.GetRecord(int32_t(id));
    if (rec) rows[id] = {uint32_t(rec->m_col3), rec->m_col4, uint32_t(rec->m_col2)};
  }
  PlainModelCalls calls = {[](void*, uint32_t) -> int32_t { return 1; }, [](void*, uint32_t) -> int32_t { return 0; },
                           [](void*, uint32_t, uint32_t) -> int32_t { return 1; }};
  benchmark::DoNotOptimize(&calls);
  PlainUnit unit = {{0, 0, 0, 0}, -1, 0, 0, reinterpret_cast<void*>(uintptr_t(0x1000))};
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PlainRequest(rows.data(), calls, unit, (++i & 1) ? 4 : 5));
  if (unit.current[0] != 4 && unit.current[0] != 5) state.SkipWithError("no play");
}
BENCHMARK(BM_PlainRequest);
BENCH_COMPARE(BM_RequestAnimation, BM_PlainRequest);

}  // namespace
