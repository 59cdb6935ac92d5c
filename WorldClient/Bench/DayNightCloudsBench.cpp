// One cloud step (32 texture rows of four noise octaves, their density and light) at
// both levels on the recording device, against a plain step over the same rows in the
// same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "BenchCompare.h"
#include "DayNight.h"
#include "DayNightClouds.h"
#include "DayNightSky.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "TestGxDevice.h"

namespace {

constexpr uint32_t kRows = 32;
constexpr uint32_t kOctaves = 4;

// The recording device lives for one run only: the program's other benches run
// without one, as they do alone.
CGxDeviceRecording* StartDevice() {
  GxDevSetFactory(GxDeviceRecordingCreate);
  auto* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  device->m_caps = GxTestCaps();
  DNCloudsSetDensity(0.6f);
  DNCloudsBuildFalloff(0.96f);
  return device;
}

uint32_t Size(int64_t lod) { return lod ? 256u : 128u; }

void BM_DNCloudsStep(benchmark::State& state) {
  CGxDeviceRecording* device = StartDevice();
  DNCloudsSetLod(int32_t(state.range(0)), 0);
  DNCloudsSetEnabled(1);
  DNState& s = *DayNightGetState();
  s.dayFraction = 0.5f;
  s.light.cloudDensity = 0.5f;
  s.elapsed = 1.0f;  // every call a step
  for (auto _ : state) {
    DNCloudsStep();
    benchmark::DoNotOptimize(DNCloudsGet().pixels.Ptr());
  }
  device->ClearEvents();
  DNCloudsDestroyTexture();
  GxDevDestroy(device);
}
BENCHMARK(BM_DNCloudsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plain cloud step over the same rows: for each octave, the eight hashed lattice
// values of a cell fetched when the texel enters it and blended in y and t, then in x
// per texel; the slope of the first three octaves, the density through a falloff
// table, and each texel lit by its slope towards the light.
struct PlainClouds {
  float random[256], weight[256], falloff[256];
  uint8_t perm[256];
  std::vector<float> noise, prevRow;
  std::vector<float> gradientX, gradientY;
  std::vector<uint8_t> density;
  std::vector<uint32_t> pixels;
  explicit PlainClouds(uint32_t size)
      : noise(size), prevRow(size), gradientX(size), gradientY(size), density(size), pixels(size * size) {
    for (uint32_t i = 0; i < 256; ++i) {
      perm[i] = uint8_t(i * 167 + 91);
      random[i] = float(i) / 128.0f - 1.0f;
      weight[i] = (1.0f - std::cos(float(i) * 3.14159265f / 256.0f)) * 0.5f;
      falloff[i] = 255.0f - std::pow(0.96f, float(i) * 0.6f) * 255.0f;
    }
  }
  float Lattice(uint32_t i, uint32_t j, uint32_t l) const {
    return random[perm[(i + perm[(j + perm[l & 255]) & 255]) & 255]];
  }
};

void PlainCloudRow(PlainClouds& p, uint32_t size, uint32_t y, uint16_t counter) {
  static const uint16_t kFrequency[2][4] = {{16, 32, 64, 128}, {8, 16, 32, 64}};
  const uint16_t* freq = kFrequency[size > 128 ? 1 : 0];
  std::fill(p.noise.begin(), p.noise.end(), 0.0f);
  for (uint32_t k = 0; k < kOctaves; ++k) {
    const uint16_t Y = uint16_t(y * freq[k]), T = counter;
    const uint32_t iy = Y >> 8, it = T >> 8;
    const float wy = p.weight[Y & 255], wt = p.weight[T & 255], amplitude = 1.0f / float(1 << k);
    uint32_t cell = ~0u;
    float side[2] = {0.0f, 0.0f};
    for (uint32_t x = 0; x < size; ++x) {
      const uint16_t X = uint16_t(counter + x * freq[k]);
      if (uint32_t(X >> 8) != cell) {
        cell = X >> 8;
        for (uint32_t a = 0; a < 2; ++a) {
          const float t0 =
              p.Lattice(cell + a, iy, it) + (p.Lattice(cell + a, iy + 1, it) - p.Lattice(cell + a, iy, it)) * wy;
          const float t1 = p.Lattice(cell + a, iy, it + 1) +
                           (p.Lattice(cell + a, iy + 1, it + 1) - p.Lattice(cell + a, iy, it + 1)) * wy;
          side[a] = t0 + (t1 - t0) * wt;
        }
      }
      p.noise[x] += (side[0] + (side[1] - side[0]) * p.weight[X & 255]) * amplitude;
    }
    if (k != 2) continue;
    for (uint32_t x = 0; x < size; ++x) {
      p.gradientX[x] = (x ? p.noise[x - 1] : 0.0f) - p.noise[x];
      p.gradientY[x] = p.prevRow[x] - p.noise[x];
      p.prevRow[x] = p.noise[x];
    }
  }
  for (uint32_t x = 0; x < size; ++x) {
    const int32_t k = int32_t(p.noise[x] * 64.0f + 128.0f) - 101;
    p.density[x] = k < 0 ? 0 : uint8_t(p.falloff[k]);
  }
  const float lx = float(size) * 0.3f, ly = float(size) * 0.6f;
  uint32_t* row = &p.pixels[y * size];
  for (uint32_t x = 0; x < size; ++x) {
    const uint8_t D = p.density[x];
    if (!D) {
      row[x] = x ? row[x - 1] & 0x00FFFFFFu : row[x] & 0x00FFFFFFu;
      continue;
    }
    const float Lx = lx - float(x), Ly = ly - float(y), gx = p.gradientX[x], gy = p.gradientY[x];
    const float z = (Lx * gx + Ly * gy + 16.0f) / std::sqrt((Lx * Lx + Ly * Ly + 256.0f) * (gx * gx + gy * gy + 1.0f));
    const float shade = float(191 - D / 2) / 255.0f;
    uint32_t pixel = uint32_t(D) << 24;
    for (uint32_t i = 0; i < 3; ++i) {
      float v = shade * 0.5f + 0.2f;
      if (z > 0.0f) v += z * 0.6f * 0.8f;
      pixel |= uint32_t(std::min(v, 1.0f) * 255.0f) << (8 * i);
    }
    row[x] = pixel;
  }
}

void BM_PlainCloudStep(benchmark::State& state) {
  const uint32_t size = Size(state.range(0));
  PlainClouds clouds(size);
  uint32_t next = 0;
  uint16_t counter = 0;
  for (auto _ : state) {
    for (uint32_t y = next; y < next + kRows; ++y) PlainCloudRow(clouds, size, y, counter);
    next += kRows;
    if (next >= size) {
      next = 0;
      ++counter;
    }
    benchmark::DoNotOptimize(clouds.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCloudStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_DNCloudsStep, BM_PlainCloudStep);

}  // namespace
