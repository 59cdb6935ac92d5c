// One frame of the world view's drawing step for 300 units, 50 of them near the
// camera's target with name plates, on a null model layer (every model call
// answers at once), against the plain version of the same work: each unit found by
// its GUID in a hash table, animated, taken through the frame's steps (the body's turn,
// fade, tint, ripples, transport and flinch), placed through a table of model calls (its
// world matrix asked of the model and made camera-relative), its events and the scene
// given the model, and the near ones' plates projected, re-sorted by one scan of the
// plate list and laid out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "BenchCompare.h"
#include "ModelDouble.h"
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
MODELDOUBLE NullModels() {
  MODELDOUBLE h = {};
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
    static const MODELDOUBLE models = NullModels();
    ModelDoubleInstall(&models);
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
    ModelDoubleInstall(nullptr);
  }
};

void BM_UnitFrame(benchmark::State& state) {
  World world;
  float step = 0.01f;
  for (auto _ : state) {
    objtest::g_now += 16;  // a frame's time: the units' fade-ins end after their two seconds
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

// The plain version. Model and screen calls go through a table the compiler cannot
// see through, as the real ones do.
struct PlainCalls {
  int32_t (*animate)(void*);
  void (*buildMatrix)(void*, const NQuorrel::C3Vector&, float, float, NQuorrel::C44Matrix*);
  void (*setTransform)(void*, const NQuorrel::C44Matrix&);
  bool (*project)(const NQuorrel::C3Vector&, float*, float*);
  void (*place)(void*, float, float);
  // The frame steps' calls: the body's look, the fade's alpha, the tint, the water's
  // surface, the animation's events and the scene.
  void (*clearLook)(void*, uint32_t);
  void (*setAlpha)(void*, uint8_t);
  void (*setColor)(void*, uint32_t);
  bool (*liquid)(void*, float*);
  void (*updateEvents)(void*, const NQuorrel::C44Matrix&);
  void (*addToScene)(void*);
};

struct PlainUnit {
  uint64_t guid;
  NQuorrel::C3Vector position;
  float facing, scale, height;
  int32_t health;
  uint32_t flags;
  void* model;
  // The plate: anchor and the sorted list's links; on the list while plated.
  bool plated;
  float anchorX, anchorY;
  PlainUnit *prev, *next;
  // The frame steps' state: a transport to convert from, the body's turn toward its
  // facing, the fade-in's alpha, the tint and a hit's flinch.
  uint64_t transport = 0;
  float targetFacing = 0, displayFacing = 0;
  uint32_t fadeStart = 0, fadeDuration = 2000;
  uint8_t fadeFrom = 0, fadeTo = 255, alpha = 0, alphaCap = 255;
  uint32_t lastColor = 0;
  float flinchX = 0, flinchY = 0;
};

float PlainLayoutDistance(const PlainUnit* u) {
  float dx = u->anchorX - 0.4f, dy = u->anchorY - 0.3f;
  return dx * dx + dy * dy;
}

struct PlainPlates {
  PlainUnit* head = nullptr;
  void Unlink(PlainUnit* u) {
    (u->prev ? u->prev->next : head) = u->next;
    if (u->next) u->next->prev = u->prev;
    u->prev = u->next = nullptr;
  }
  // Before the first plate at least as far from the layout point.
  void Insert(PlainUnit* u) {
    float d = PlainLayoutDistance(u);
    PlainUnit* before = nullptr;
    PlainUnit* at = head;
    while (at && PlainLayoutDistance(at) < d) before = at, at = at->next;
    u->prev = before;
    u->next = at;
    (before ? before->next : head) = u;
    if (at) at->prev = u;
  }
};

// The steps every drawn unit takes each frame before it is placed: the body turned
// toward its facing (the look cleared once there), the fade's alpha and the tint
// sent when they change, and the water's surface asked for ripples.
void PlainFrameSteps(const PlainCalls& calls, PlainUnit& u, uint32_t now) {
  float d = u.facing - u.targetFacing;
  if (std::fabs(d) > 0.01f) u.targetFacing += d * 0.5f;
  if (std::fabs(u.targetFacing - u.displayFacing) < 2.3841858e-7f) {
    calls.clearLook(u.model, 4);
    calls.clearLook(u.model, 3);
  }
  u.displayFacing = u.targetFacing;
  uint8_t alpha = u.fadeTo;
  if (u.fadeStart && now - u.fadeStart <= u.fadeDuration) {
    float t = float(now - u.fadeStart) / float(u.fadeDuration);
    alpha = uint8_t(float(u.fadeFrom) + (float(u.fadeTo) - float(u.fadeFrom)) * t);
  }
  if (alpha > u.alphaCap) alpha = u.alphaCap;
  if (alpha != u.alpha) calls.setAlpha(u.model, u.alpha = alpha);
  if (u.lastColor != 0xFFFFFFFFu) calls.setColor(u.model, u.lastColor = 0xFFFFFFFFu);
  float level;
  calls.liquid(u.model, &level);
}

// Where a unit stands in the world: converted from its transport's frame when on one.
NQuorrel::C3Vector PlainWorldPosition(const PlainUnit& u) { return u.transport ? NQuorrel::C3Vector() : u.position; }

void PlainFrame(std::unordered_map<uint64_t, PlainUnit*>& units, const std::vector<uint64_t>& drawn,
                const PlainCalls& calls, PlainPlates& plates, uint64_t target, const NQuorrel::C3Vector& eye,
                uint32_t now) {
  auto targetAt = units.find(target);
  const PlainUnit* camera = targetAt == units.end() ? nullptr : targetAt->second;
  for (uint64_t guid : drawn) {
    auto it = units.find(guid);
    if (it == units.end()) continue;
    PlainUnit& u = *it->second;
    if (!u.model || !calls.animate(u.model)) continue;
    PlainFrameSteps(calls, u, now);
    NQuorrel::C44Matrix m;
    calls.buildMatrix(u.model, PlainWorldPosition(u), u.facing, u.scale, &m);
    if (u.flinchX != 0.0f || u.flinchY != 0.0f) m.d0 += u.flinchX, m.d1 += u.flinchY;
    m.d0 -= eye.x, m.d1 -= eye.y, m.d2 -= eye.z;
    calls.setTransform(u.model, m);
    // The events its animation crossed, and the model drawn.
    calls.updateEvents(u.model, m);
    calls.addToScene(u.model);
    if (u.health <= 0 || (u.flags & 0x2000000) || !camera) continue;
    NQuorrel::C3Vector d = u.position - camera->position;
    if (d.x * d.x + d.y * d.y + d.z * d.z > 400.0f) {
      if (u.plated) plates.Unlink(&u), u.plated = false;
      continue;
    }
    NQuorrel::C3Vector top = u.position;
    top.z += u.height * u.scale;
    float x, y;
    if (!calls.project(top, &x, &y) || (u.plated && x == u.anchorX && y == u.anchorY)) continue;
    if (u.plated) plates.Unlink(&u);
    u.plated = true;
    u.anchorX = x, u.anchorY = y;
    plates.Insert(&u);
  }
  for (PlainUnit* u = plates.head; u; u = u->next) calls.place(u->model, u->anchorX, u->anchorY);
}

void BM_ReferencePlainUnits(benchmark::State& state) {
  std::vector<PlainUnit> store(kUnits + 1);
  std::unordered_map<uint64_t, PlainUnit*> units;
  std::vector<uint64_t> drawn;
  store[kUnits] = {kPlayer, NQuorrel::C3Vector(), 0, 1, 2, 100, 0, nullptr, false, 0, 0, nullptr, nullptr};
  units[kPlayer] = &store[kUnits];
  for (uint32_t k = 0; k < kUnits; ++k) {
    NQuorrel::C3Vector at(k < kPlated ? float(k % 10) : 30.0f + float(k), k < kPlated ? float(k / 10) : 0.0f, 0);
    store[k] = {kUnit + k, at, 0.5f, 1,       2,      100, 0, reinterpret_cast<void*>(uintptr_t(k + 1)),
                false,     0,  0,    nullptr, nullptr};
    store[k].fadeStart = 1;
    units[kUnit + k] = &store[k];
    drawn.push_back(kUnit + k);
  }
  // As the null model layer: the matrix is the model's to build, at no cost here.
  PlainCalls calls = {[](void*) -> int32_t { return 1; },
                      [](void*, const NQuorrel::C3Vector&, float, float, NQuorrel::C44Matrix*) {},
                      [](void*, const NQuorrel::C44Matrix&) {},
                      [](const NQuorrel::C3Vector& p, float* x, float* y) {
                        *x = 0.4f + p.y * 0.001f;
                        *y = 0.3f + p.z * 0.001f;
                        return true;
                      },
                      [](void*, float, float) {},
                      [](void*, uint32_t) {},
                      [](void*, uint8_t) {},
                      [](void*, uint32_t) {},
                      [](void*, float*) { return false; },
                      [](void*, const NQuorrel::C44Matrix&) {},
                      [](void*) {}};
  benchmark::DoNotOptimize(&calls);
  PlainPlates plates;
  float step = 0.01f;
  uint32_t now = 0;
  for (auto _ : state) {
    now += 16;
    for (uint32_t k = 0; k < kUnits; ++k) store[k].position.x += step;
    PlainFrame(units, drawn, calls, plates, kPlayer, NQuorrel::C3Vector(0, 0, 2), now);
    benchmark::DoNotOptimize(store.data());
    step = -step;
  }
  uint32_t plated = 0;
  for (PlainUnit* u = plates.head; u; u = u->next) ++plated;
  state.counters["plates"] = plated;
}

BENCHMARK(BM_ReferencePlainUnits)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_UnitFrame, BM_ReferencePlainUnits);

}  // namespace
