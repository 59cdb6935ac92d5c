// The far terrain of 24 low-detail areas drawn on the recording device from their
// cached blocks, against copying their vertices (24 x 545 x 16 bytes) in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "DayNight.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapAreaLow.h"
#include "TestGxDevice.h"
#include "WorldMapObjCalls.h"

namespace {

constexpr uint32_t kAreas = 24;
constexpr uint32_t kVertexBytes = 16;

// Set up for one run and taken down after it, device and all: the program's other
// benches run without a device, as they do alone.
struct FarTerrain {
  CMapAreaLow areas[kAreas];
  CGxDeviceRecording* device = nullptr;
  CGxPool* pool = nullptr;
  FarTerrain() {
    GxDevSetFactory(GxDeviceRecordingCreate);
    device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    device->m_caps = GxTestCaps();
    pool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, 6144);
    CMap::s_indexBuffer = GxBufCreate(pool, 2, 3072, 0);
    CMap::s_farVertexBlocks.Init(GxPoolTarget_Vertex, GxPoolUsage_Dynamic, kVertexBytes, MAP_AREA_LOW_HEIGHTS, kAreas);
    for (uint32_t i = 0; i < kAreas; ++i) {
      areas[i].m_origin = NQuorrel::C3Vector(17066.666f - 533.3333f * float(i), 17066.666f, 0.0f);
      for (uint32_t h = 0; h < MAP_AREA_LOW_HEIGHTS; ++h) areas[i].m_heights[h] = float((h * 7 + i) % 50);
    }
  }
  ~FarTerrain() {
    for (CMapAreaLow& area : areas) CMap::s_farVertexBlocks.Release(area.m_vertexBlock);
    CMap::s_farVertexBlocks.Destroy();
    GxBufDestroy(CMap::s_indexBuffer);
    CMap::s_indexBuffer = nullptr;
    GxPoolDestroy(pool);
    GxDevDestroy(device);
  }
};

void BM_RenderAreaLow24(benchmark::State& state) {
  FarTerrain bench;
  for (auto _ : state) {
    for (CMapAreaLow& area : bench.areas) RenderAreaLow(&area);
    bench.device->ClearEvents();
  }
}
BENCHMARK(BM_RenderAreaLow24)->Unit(benchmark::kMicrosecond);

void BM_CopyVertices24(benchmark::State& state) {
  std::vector<uint8_t> from(kAreas * MAP_AREA_LOW_HEIGHTS * kVertexBytes, 1), to(from.size());
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyVertices24)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_RenderAreaLow24, BM_CopyVertices24);

}  // namespace
