// One frame of 50 plane emitters holding about 1,000 particles each (1,000 a second
// living 1 s): every emitter's Update of a 60th of a second and its quad fill, drawn
// in live order or sorted by depth; against a plain loop of the same per-particle
// arithmetic (ageing, respawning at a random place and direction, moving under
// gravity, key interpolation of colour, size and cell, four corners) on plain arrays,
// sorted by depth with std::sort where the emitters sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Effects/ParticleShapes.h"

using NQuorrel::C2Vector;
using NQuorrel::CImVector;

namespace {

constexpr int kEmitters = 50;
constexpr int kParticles = 1000;
constexpr float kStep = 1.0f / 60.0f;

struct Emitters {
  std::vector<CParticleEmitter2*> all;
  std::vector<uint8_t> vertices;
  explicit Emitters(bool sorted) : vertices(size_t(CParticleEmitter2::MAX_DRAW_VERTICES) * 36) {
    CParticleKey k0, k1;
    k0.SetTimes(0.0f, 0.5f);
    k1.SetTimes(0.5f, 1.0f);
    k0.SetColors(CImVector(255, 255, 255, 0), CImVector(255, 128, 0, 255));
    k1.SetColors(CImVector(255, 128, 0, 255), CImVector(0, 0, 0, 0));
    k0.SetScales(0.5f, 1.0f);
    k1.SetScales(1.0f, 0.1f);
    for (int i = 0; i < kEmitters; ++i) {
      CPlaneParticleEmitter* e = new CPlaneParticleEmitter;
      e->SetVisible(true);
      e->SetLifeSpan(1.0f);
      e->SetEmissionRate(float(kParticles));
      e->SetSpeed(5.0f);
      e->SetGravity(9.8f);
      e->SetWidth(1.0f);
      e->SetLength(1.0f);
      e->SetLatitude(0.5f);
      e->SetLongitude(3.14f);
      e->SetParticleKey(0, k0);
      e->SetParticleKey(1, k1);
      e->SetSorted(sorted);
      all.push_back(e);
    }
    // A second of frames first, so that every emitter holds its full share.
    for (int f = 0; f < 60; ++f) Frame(false);
  }
  ~Emitters() {
    for (CParticleEmitter2* e : all) e->Release();
  }
  void Frame(bool fill) {
    C44Matrix at, view;
    for (size_t i = 0; i < all.size(); ++i) {
      at.d0 = float(i % 10), at.d1 = float(i / 10);  // all within full-rate distance
      all[i]->Update(kStep, at, C3Vector());
      if (fill) benchmark::DoNotOptimize(all[i]->FillQuads(view, vertices.data(), false));
    }
  }
};

void BM_ParticleFrame(benchmark::State& state) {
  // The fill asks the device for its colour order.
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  Emitters emitters(state.range(0) != 0);
  for (auto _ : state) emitters.Frame(true);
  uint32_t live = 0;
  for (CParticleEmitter2* e : emitters.all) live += e->NumLive();
  state.counters["live"] = double(live);
  GxDevDestroy(device);
}
BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same per-particle work on plain arrays: ageing and respawning at a random point
// of the plane with a random direction, moving under gravity, a two-segment key of
// colour and scale, and four view-facing corners; with argument 1 the particles are
// written in depth order, sorted by std::sort.
struct PLAINPARTICLE {
  C3Vector position, velocity;
  float age;
};

struct PLAINDEPTH {
  float depth;
  uint32_t index;
};

struct PLAINVERTEX {
  C3Vector position;
  CImVector color;
  C2Vector uv;
};

void BM_ParticlePlainLoop(benchmark::State& state) {
  std::vector<std::vector<PLAINPARTICLE>> emitters(kEmitters, std::vector<PLAINPARTICLE>(kParticles));
  for (auto& particles : emitters)
    for (int i = 0; i < kParticles; ++i) particles[size_t(i)] = {C3Vector(), C3Vector(0, 0, 5), float(i) / kParticles};
  std::vector<PLAINVERTEX> out(size_t(kParticles) * 4);
  const float cx[4] = {-1, -1, 1, 1}, cy[4] = {1, -1, 1, -1}, cu[4] = {0, 0, 1, 1}, cv[4] = {0, 1, 0, 1};
  const float gravity = 9.8f;
  const bool sorted = state.range(0) != 0;
  std::vector<PLAINDEPTH> order(kParticles);
  uint32_t seed = 1;
  auto random = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) * (2.0f / 16777216.0f) - 1.0f;
  };
  for (auto _ : state) {
    for (auto& particles : emitters) {
      for (PLAINPARTICLE& p : particles) {
        p.age += kStep;
        if (p.age >= 1.0f) {
          p.age -= 1.0f;
          p.position = C3Vector(random() * 0.5f, random() * 0.5f, 0.0f);
          float a = random() * 0.5f, b = random() * 3.14f, speed = 5.0f;
          p.velocity = C3Vector(std::cos(b) * std::sin(a), std::sin(b) * std::sin(a), std::cos(a)) * speed;
        }
        p.position += p.velocity * kStep;
        p.position.z -= gravity * kStep * kStep * 0.5f;
        p.velocity.z -= gravity * kStep;
      }
      for (uint32_t i = 0; i < kParticles; ++i) order[i] = {particles[i].position.z, i};
      if (sorted)
        std::sort(order.begin(), order.end(),
                  [](const PLAINDEPTH& a, const PLAINDEPTH& b) { return a.depth > b.depth; });
      PLAINVERTEX* v = out.data();
      for (const PLAINDEPTH& d : order) {
        const PLAINPARTICLE& p = particles[d.index];
        int phase = p.age > 0.5f;
        float t = (p.age - 0.5f * float(phase)) * 2.0f * 0.99f + 0.005f;
        CImVector color(uint8_t(255.0f - t * 255.0f * float(phase)), uint8_t(255.0f - t * 127.0f),
                        uint8_t(255.0f * (1.0f - t)), uint8_t(255.0f * t));
        float scale = phase ? 1.0f - t * 0.9f : 0.5f + t * 0.5f;
        uint32_t cell = uint32_t(float(phase) + t);
        float u0 = float(cell & 1) * 0.5f, v0 = float(cell >> 1) * 0.5f;
        for (int c = 0; c < 4; ++c, ++v)
          *v = {p.position + C3Vector(cx[c] * scale, cy[c] * scale, 0.0f), color,
                C2Vector(u0 + cu[c] * 0.5f, v0 + cv[c] * 0.5f)};
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_ParticlePlainLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_ParticleFrame, BM_ParticlePlainLoop);

}  // namespace
