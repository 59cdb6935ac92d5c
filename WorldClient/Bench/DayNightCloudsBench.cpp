// One cloud step (32 texture rows of four noise octaves, their density and light) at
// both levels on the recording device, against a plain loop of as many hashed table
// lookups in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>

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

// The step's texels times its octaves, each a hashed lookup of a random value.
void BM_TableLookups(benchmark::State& state) {
  uint8_t perm[256];
  float random[256];
  for (uint32_t i = 0; i < 256; ++i) {
    perm[i] = uint8_t(i * 167 + 91);
    random[i] = float(i) / 128.0f - 1.0f;
  }
  const uint32_t size = Size(state.range(0));
  for (auto _ : state) {
    float sum = 0.0f;
    for (uint32_t y = 0; y < kRows; ++y)
      for (uint32_t x = 0; x < size; ++x)
        for (uint32_t k = 0; k < kOctaves; ++k) sum += random[perm[(x + perm[(y + k) & 255]) & 255]];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TableLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_DNCloudsStep, BM_TableLookups);

}  // namespace
