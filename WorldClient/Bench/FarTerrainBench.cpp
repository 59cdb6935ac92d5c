// The far terrain of 24 low-detail areas drawn on the recording device from their
// cached blocks, against the plain draws of the same blocks in the same run.
#include <benchmark/benchmark.h>

#include "BenchCompare.h"
#include "DayNight.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapAreaLow.h"
#include "MapRender.h"
#include "TestGxDevice.h"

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
    // The drawing's own work is timed, not the recording of each draw's vertices.
    device->m_keepDrawPositions = false;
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

// The plain far terrain: the program's first frame leaves each area its vertex block
// and the index buffer filled; then each frame sets the far-terrain state once and
// draws every area from its block with one batch of its 256 cells.
void BM_PlainAreaLowDraws24(benchmark::State& state) {
  FarTerrain bench;
  for (CMapAreaLow& area : bench.areas) RenderAreaLow(&area);
  for (const CMapAreaLow& area : bench.areas) {
    if (!area.m_vertexBlock) {
      state.SkipWithError("an area kept no vertex block");
      return;
    }
  }
  const CGxBatch batch{GxPrim_Triangles, 0, uint16_t(256 * 12), 0, uint16_t(MAP_AREA_LOW_HEIGHTS - 1), 0};
  for (auto _ : state) {
    GxRsPush();
    GxRsSet(GxRs_Lighting, 0);
    GxRsSet(GxRs_DepthWrite, 0);
    GxRsSet(GxRs_DepthTest, 0);
    GxRsSet(GxRs_FogStart, 0.0f);
    GxRsSet(GxRs_FogEnd, 1.0f);
    GxRsSet(GxRs_FogColor, DayNightGetState()->fog.color);
    GxPrimIndexBuf(CMap::s_indexBuffer);
    for (CMapAreaLow& area : bench.areas) {
      GxPrimVertexBuf(area.m_vertexBlock->buffer, GxVBF_PC);
      GxPrimDrawBatch(&batch);
    }
    GxRsPop();
    bench.device->ClearEvents();
  }
}
BENCHMARK(BM_PlainAreaLowDraws24)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_RenderAreaLow24, BM_PlainAreaLowDraws24);

}  // namespace
