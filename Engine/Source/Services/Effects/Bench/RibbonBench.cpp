// One frame of 100 ribbons of 30 edges a second living 1 s, each turning on a circle:
// a transform sample and Update for each, against a plain loop of the same per-edge
// arithmetic (spawning on the curve between samples, ageing, gravity, texture u) on
// plain arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Services/Effects/RibbonEmitter.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

constexpr int kRibbons = 100;
constexpr float kRate = 30.0f;
constexpr float kStep = 1.0f / 60.0f;

// Turns the a and b rows in the xy plane and moves the origin out along a: angle 0 and radius 10
// put it at (10, 0).
C44Matrix Turned(float angle, float radius) {
  C44Matrix m;
  float c = std::cos(angle), s = std::sin(angle);
  m.a0 = c, m.a1 = s, m.b0 = -s, m.b1 = c;
  m.d0 = radius * c, m.d1 = radius * s;
  return m;
}

void BM_RibbonFrame(benchmark::State& state) {
  std::vector<CRibbonEmitter> ribbons(kRibbons);
  TSGrowableArray<HTEXTURE> textures;
  TSGrowableArray<CRibbonMat> materials;
  TSGrowableArray<uint32_t> replaces;
  *textures.New() = nullptr, *replaces.New() = 0, materials.New();
  NQuorrel::CRect rect;
  rect.maxx = rect.maxy = 1.0f;
  for (CRibbonEmitter& r : ribbons) {
    r.Initialize(kRate, 1.0f, NQuorrel::CImVector(), textures, materials, replaces, rect, 1, 1);
    r.SetGravity(-1.0f);
  }
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.05f;
    for (int i = 0; i < kRibbons; ++i) {
      ribbons[size_t(i)].SetTransform(Turned(angle + float(i), 10.0f), C3Vector());
      ribbons[size_t(i)].Update(kStep, 0);
    }
    benchmark::DoNotOptimize(ribbons.data());
  }
}
BENCHMARK(BM_RibbonFrame)->Unit(benchmark::kMicrosecond);

// The edges form a ring from read, the oldest, up to write, the next free slot; equal indices mean
// empty, so one slot must stay free. The fraction carries the part of an edge not yet spawned into
// the next frame.
struct PLAINRIBBON {
  std::vector<float> age;
  std::vector<C3Vector> below, above;
  std::vector<float> u;
  uint32_t read = 0, write = 0;
  float fraction = 0.0f;
  C3Vector prev, cur, prevUp, curUp, prevForward, curForward;
};

void BM_PlainLoop(benchmark::State& state) {
  // 30 + 2 = 32 slots hold at most 31 edges, enough for one second at 30 a second.
  const uint32_t n = uint32_t(std::ceil(kRate)) + 2;
  std::vector<PLAINRIBBON> ribbons(kRibbons);
  for (PLAINRIBBON& r : ribbons) r.age.resize(n), r.below.resize(n), r.above.resize(n), r.u.resize(2 * n);
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.05f;
    for (int i = 0; i < kRibbons; ++i) {
      PLAINRIBBON& r = ribbons[size_t(i)];
      C44Matrix m = Turned(angle + float(i), 10.0f);
      r.prev = r.cur, r.prevUp = r.curUp, r.prevForward = r.curForward;
      r.cur = C3Vector(m.d0, m.d1, m.d2), r.curUp = C3Vector(m.b0, m.b1, m.b2);
      r.curForward = C3Vector(m.c0, m.c1, m.c2);
      while (r.read != r.write && kStep + r.age[r.read] > 1.0f) r.read = (r.read + 1) % n;
      // Half an edge is due each frame, so one is spawned about every second frame.
      float total = kStep * kRate + r.fraction;
      if (total >= 1.0f) {
        float d = (r.prev - r.cur).Mag(), w = 1.0f / (total - r.fraction);
        C3Vector pb = r.prev - r.prevUp * 10.0f, cb = r.cur - r.curUp * 10.0f;
        C3Vector pa = r.prev + r.prevUp * 10.0f, ca = r.cur + r.curUp * 10.0f;
        C3Vector pt = r.prevForward * d, ct = r.curForward * d;
        for (uint32_t k = 1; k <= uint32_t(total); ++k) {
          // t places the edge between the two samples: with a fraction of 0.5, w is 2 and edge 1
          // lands at t = 1, on the current sample.
          float t = (float(k) - r.fraction) * w, s = 1.0f - t;
          // At t = 0 the blend gives the previous position, at t = 1 the current one; in between,
          // the forward vectors scaled by the distance moved shape the curve.
          r.below[r.write] = (pb + pt * t) * s + (cb - ct * s) * t;
          r.above[r.write] = (pa + pt * t) * s + (ca - ct * s) * t;
          // The age starts negative because the loop below adds all of kStep, which leaves (1 - t)
          // * kStep, the time since the spawn.
          r.age[r.write] = -t * kStep;
          r.write = (r.write + 1) % n;
        }
      }
      r.fraction = total - std::floor(total);
      for (uint32_t k = r.read; k != r.write; k = (k + 1) % n) {
        // The fall over the step is (a + kStep)^2 - a^2, so the steps add up to a fall with the
        // square of the age.
        float a = r.age[k], rise = -(kStep * kStep + 2.0f * a * kStep);
        r.below[k].z += rise, r.above[k].z += rise;
        r.age[k] = a + kStep;
        r.u[2 * k] = r.u[2 * k + 1] = r.age[k];
      }
    }
    benchmark::DoNotOptimize(ribbons.data());
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_RibbonFrame, BM_PlainLoop);

}  // namespace
