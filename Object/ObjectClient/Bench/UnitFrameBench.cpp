// One frame of the world view's drawing step for 300 units, 50 of them near the
// camera's target with name plates, on a null model layer (every model call
// answers at once), against a plain loop reading the same fields of 300 structs.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "ModelHooks.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"
#include "WorldFramePickRender.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 300;
const uint32_t kPlated = 50;

// Models are numbers; loading, animating and placing them costs nothing.
MODELHOOKS NullModels() {
  MODELHOOKS h = {};
  h.objectCreateModel = [](const char*, uint32_t, uint32_t) {
    static uintptr_t next = 0x1000;
    return reinterpret_cast<HMODEL>(next += 0x10);
  };
  h.modelAddRef = [](HMODEL) {};
  h.modelRelease = [](HMODEL) {};
  h.modelIsLoaded = [](HMODEL, int32_t) { return true; };
  h.modelAnimate = [](HMODEL) { return 1; };
  return h;
}

UNITOVERLAYHOOKS PlateHooks() {
  UNITOVERLAYHOOKS h = {};
  h.cameraTarget = [] { return kPlayer; };
  // A plain projection onto the screen's middle: the plates' own work is measured.
  h.worldToScreen = [](const NQuorrel::C3Vector& point, float* x, float* y) {
    *x = 0.4f + point.y * 0.001f;
    *y = 0.3f + point.z * 0.001f;
    return true;
  };
  return h;
}

struct World {
  NetClient client;
  std::vector<CGUnit_C*> units;
  World() {
    static const MODELHOOKS models = NullModels();
    ModelSetHooks(&models);
    static const UNITOVERLAYHOOKS plates = PlateHooks();
    UnitOverlaySetHooks(&plates);
    UnitTestLoadTables();
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    UnitGlobalsSetFlagBit0(true);
    objtest::DispatchUpdate(&client, {Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 100}}, 0x1)}, false);
    for (uint32_t i = 0; i < kUnits; i += 50) {
      std::vector<Bytes> blocks;
      for (uint32_t k = i; k < i + 50; ++k) {
        // The first 50 stand within 20 yards of the player, the others beyond.
        Move m;
        m.x = k < kPlated ? float(k % 10) : 30.0f + float(k);
        m.y = k < kPlated ? float(k / 10) : 0.0f;
        blocks.push_back(Create(kUnit + k, 3, m, {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_DISPLAYID, TEST_DISPLAY}}));
      }
      objtest::DispatchUpdate(&client, blocks, false);
    }
    for (uint32_t k = 0; k < kUnits; ++k) units.push_back(static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit + k)));
  }
  ~World() {
    objtest::LeaveWorld();
    UnitNamePlatesShutdown();
    UnitGlobalsSetFlagBit0(false);
    UnitOverlaySetHooks(nullptr);
    ModelSetHooks(nullptr);
  }
};

void BM_UnitFrame(benchmark::State& state) {
  World world;
  float step = 0.01f;
  for (auto _ : state) {
    for (CGUnit_C* unit : world.units) {
      // Every unit moves a little, so every plate is re-anchored and re-sorted.
      unit->m_move.m_position.x += step;
      // Seen last frame; the drawing step's frame update decides the plate.
      unit->m_unitStateFlags |= 0x20;
      ObjectRenderCallback(nullptr, 1, unit->m_guid);
    }
    UnitLayoutNamePlates();
    step = -step;
  }
  uint32_t plates = 0, drawn = 0;
  for (UNITNAMEPLATE* p = UnitNamePlatesFirst(); p; p = UnitNamePlatesNext(p)) ++plates;
  for (CGUnit_C* unit : world.units) drawn += unit->m_model != nullptr;
  state.counters["plates"] = plates;
  state.counters["models"] = drawn;
}
BENCHMARK(BM_UnitFrame)->Unit(benchmark::kMicrosecond);

// The same fields in plain structs: position, health, flags and the model, with the
// distance test of the plates.
struct PlainUnit {
  float x, y, z;
  int32_t health;
  uint32_t flags;
  void* model;
  float anchorX, anchorY;
};

void BM_ReferencePlainUnits(benchmark::State& state) {
  std::vector<PlainUnit> units(kUnits);
  for (uint32_t k = 0; k < kUnits; ++k)
    units[k] = {k < kPlated ? float(k % 10) : 30.0f + float(k),
                k < kPlated ? float(k / 10) : 0.0f,
                0,
                100,
                0,
                reinterpret_cast<void*>(uintptr_t(k + 1)),
                0,
                0};
  float step = 0.01f;
  for (auto _ : state) {
    for (PlainUnit& u : units) {
      u.x += step;
      if (u.health > 0 && !(u.flags & 0x2000000) && u.model && u.x * u.x + u.y * u.y + u.z * u.z <= 400.0f) {
        u.anchorX = u.x * 0.01f;
        u.anchorY = u.y * 0.01f;
      }
    }
    benchmark::DoNotOptimize(units.data());
    step = -step;
  }
}
BENCHMARK(BM_ReferencePlainUnits)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_UnitFrame, BM_ReferencePlainUnits);

}  // namespace
