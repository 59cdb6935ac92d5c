// One rendered frame of 100 flying missiles on a null model layer (every model call
// answers at once) over flat ground, against a plain loop of the same arithmetic:
// the point along the line, the ground's clearance, facing, pitch and the matrix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Missiles.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "Quorrel/C44Matrix.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

const uint32_t kMissiles = 100;
const uint32_t kFrameMs = 16;
// The missile code reads this through the clock lambda. The benchmark moves it by hand, so a
// frame's progress does not depend on how fast the loop runs.
uint32_t s_now = 1000;

// Says yes to the loaded and frustum questions, so the missile code gets no reason from the model
// layer to wait or to skip a draw.
MODELDOUBLE NullModels() {
  MODELDOUBLE h = {};
  h.modelAddRef = [](HMODEL) {};
  h.modelRelease = [](HMODEL) {};
  h.modelIsLoaded = [](HMODEL, int32_t) { return true; };
  h.modelAnimate = [](HMODEL) { return 1; };
  h.modelIsInFrustumAt = [](HMODEL, const C3Vector&, float, const C3Vector&, float) { return true; };
  h.modelSetWorldTransform = [](HMODEL, const C44Matrix& m, float, const C3Vector&, const C3Vector&, int32_t) {
    benchmark::DoNotOptimize(&m);
  };
  h.modelAddToScene = [](HMODEL, uint32_t) {};
  return h;
}

// Hits the plane z = 0 only when the segment spans it: from z = 4 down to z = -1 is a hit, from 4
// to 1 is a miss.
bool FlatGround(const C3Vector& top, const C3Vector& bottom, C3Vector* hit, C3Vector* normal) {
  if (top.z < 0.0f || bottom.z > 0.0f) return false;
  *hit = C3Vector(top.x, top.y, 0.0f);
  *normal = C3Vector(0.0f, 0.0f, 1.0f);
  return true;
}

// Missile k flies from (k, 0, 1) toward (k, 1000, 3) at 1 yard a second.
C3Vector Start(uint32_t k) { return C3Vector(float(k), 0.0f, 1.0f); }
// The path is about 1000.002 yards long, so a flight takes about 1000 seconds and 16 seconds of
// frames cover under 2 % of it.
C3Vector Target(uint32_t k) { return C3Vector(float(k), 1000.0f, 3.0f); }

void BM_MissilesFrame(benchmark::State& state) {
  static const MODELDOUBLE models = NullModels();
  // The double, the clock and the ground query are global. They go in before the first launch and
  // are taken out only after the missiles are destroyed, so the missile code can reach them
  // throughout.
  ModelDoubleInstall(&models);
  MovementSetClock([] { return s_now; });
  MissilesSetGroundQuery(FlatGround);
  // A made-up handle is enough, since the double ignores its handle arguments and nothing here
  // dereferences it.
  HMODEL model = reinterpret_cast<HMODEL>(uintptr_t(0x1000));
  for (uint32_t k = 0; k < kMissiles; ++k) {
    MISSILESTRUCT m = {};
    m.start = Start(k);
    m.targetPoint = Target(k);
    m.speed = 1.0f;
    m.hit = 1;
    MissileLaunch(&m, model);
  }
  const C3Vector camera(0.0f, -10.0f, 5.0f), forward(0.0f, 1.0f, 0.0f);
  const uint32_t launch = s_now;
  uint32_t frame = 0;
  for (auto _ : state) {
    // The frames of the first 16 seconds over and over: every missile keeps flying.
    s_now = launch + kFrameMs * (++frame % 1000);
    MissilesUpdateAndDraw(camera, forward);
  }
  // Reads 100 as long as no missile has landed or been dropped, which would make the timing cover
  // less work.
  state.counters["missiles"] = MissilesCount();
  MissilesDestroyAll();
  MissilesSetGroundQuery(nullptr);
  MovementSetClock(nullptr);
  ModelDoubleInstall(nullptr);
}
BENCHMARK(BM_MissilesFrame)->Unit(benchmark::kMicrosecond);

// current carries the last frame's point into the next, where the ground test starts from it.
struct PlainMissile {
  C3Vector start, target, current;
  uint32_t launch, flight;
  float facing, pitch;
};

void BM_ReferencePlainMissiles(benchmark::State& state) {
  std::vector<PlainMissile> missiles(kMissiles);
  const uint32_t launch = 1000;
  uint32_t now = launch, frame = 0;
  for (uint32_t k = 0; k < kMissiles; ++k) {
    float ms = (Target(k) - Start(k)).Mag() * 1000.0f;
    missiles[k] = {Start(k), Target(k), Start(k), now, uint32_t(ms), 0.0f, 0.0f};
  }
  const C3Vector camera(0.0f, -10.0f, 5.0f);
  for (auto _ : state) {
    // The same clock steps as the measured frame: at most 999 × 16 = 15984 ms, so t stays below
    // 0.016.
    now = launch + kFrameMs * (++frame % 1000);
    for (PlainMissile& p : missiles) {
      float t = float(now - p.launch) / float(p.flight);
      float z = p.start.z + t * (p.target.z - p.start.z);
      C3Vector at(p.start.x + t * (p.target.x - p.start.x), p.start.y + t * (p.target.y - p.start.y), z);
      // Ground within 5 yards of the last height keeps the missile at least 0.3 above it. Heights
      // here run from 1 to about 1.03, so the test passes and fmax leaves z alone.
      if (p.current.z + 5.0f >= 0.0f && p.current.z - 5.0f <= 0.0f) at.z = std::fmax(z, 0.3f);
      p.current = at;
      p.facing = atan2f(p.target.y - p.start.y, p.target.x - p.start.x);
      p.pitch = -atan2f(p.target.z - p.start.z, (p.target - p.start).Mag());
      C44Matrix m;
      m.Translate(at - camera);
      // Facing goes before pitch; the two rotations do not commute, so swapping them gives another
      // matrix.
      m.Rotate(p.facing, C3Vector(0.0f, 0.0f, 1.0f), true);
      m.Rotate(p.pitch, C3Vector(0.0f, 1.0f, 0.0f), true);
      // Nothing reads the matrix, so without this the compiler could drop the work being timed.
      benchmark::DoNotOptimize(&m);
    }
    benchmark::DoNotOptimize(missiles.data());
  }
}
BENCHMARK(BM_ReferencePlainMissiles)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_MissilesFrame, BM_ReferencePlainMissiles);

}  // namespace
