// The world scene's frame on the recording device: the camera update, the filing of 350
// chunks within a far clip of 350 yards and RenderWorld with its detail-doodad phase,
// against the plain version of the same frame in the same run: six plane tests per
// chunk box, the chunks seen sorted near to far and each drawn through the same device
// from its own buffers. The frame's counters give its device calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapGrid.h"
#include "MapLod.h"
#include "Ripple.h"
#include "TestGxDevice.h"
#include "World.h"
#include "WorldFrustum.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;

namespace {

constexpr float kFarClip = 350.0f;
const C3Vector kCamera(0.0f, 0.0f, 30.0f);
const C3Vector kTarget(1.0f, 0.0f, 30.0f);

struct SceneBench {
  CGxDeviceRecording* device = nullptr;
  std::vector<CMapChunk*> chunks;

  SceneBench() {
    GxDevSetFactory(GxDeviceRecordingCreate);
    device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    device->m_caps = GxTestCaps();
    // The scene's own work is timed, not the recording of each draw's vertices.
    device->m_keepDrawPositions = false;
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_farClip = kFarClip;
    CWorld::s_fogEnd = kFarClip;
    BuildChunkLodTables();
    NQuorrel::C44Matrix view, projection;
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), kTarget - kCamera, C3Vector(0.0f, 0.0f, 1.0f), &view);
    GxuXformCreateProjection(1.5707964f, 4.0f / 3.0f, 0.5f, kFarClip, &projection);
    GxXformSetView(view);
    GxXformSetProjection(projection);
    // Every chunk whose middle lies within the far clip: 350 of them, hilly enough that
    // near ones hide some far ones.
    const int32_t reach = int32_t(kFarClip / MAP_CHUNK_EDGE) + 1;
    for (int32_t gy = -reach; gy <= reach; ++gy) {
      for (int32_t gx = -reach; gx <= reach; ++gx) {
        C3Vector corner(float(gx) * MAP_CHUNK_EDGE, float(gy) * MAP_CHUNK_EDGE, 0.0f);
        C3Vector middle = corner - C3Vector(MAP_CHUNK_EDGE * 0.5f, MAP_CHUNK_EDGE * 0.5f, 0.0f);
        if (std::hypot(middle.x, middle.y) >= kFarClip || chunks.size() == 350) continue;
        auto* chunk = new CMapChunk();
        chunk->m_chunkPosition = corner;
        float height = 10.0f * std::sin(float(gx) * 0.7f) * std::cos(float(gy) * 0.5f);
        for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
          uint32_t r = i / 17, c = i % 17;
          float x = c < 9 ? float(r) : float(r) + 0.5f;
          float y = c < 9 ? float(c) : float(c - 9) + 0.5f;
          chunk->m_vertices[i] = C3Vector(-x * MAP_CELL_EDGE, -y * MAP_CELL_EDGE, height);
          chunk->m_normals[i] = C3Vector(0.0f, 0.0f, 1.0f);
        }
        chunk->m_lod = 3;
        chunk->m_bounds = NQuorrel::CAaBox(corner + C3Vector(-MAP_CHUNK_EDGE, -MAP_CHUNK_EDGE, height),
                                           corner + C3Vector(0.0f, 0.0f, height + 1.0f));
        chunks.push_back(chunk);
      }
    }
    ResizeChunkBufferPools(uint32_t(chunks.size()) * CHUNK_VERTEX_BUF_BYTES,
                           uint32_t(chunks.size()) * CHUNK_INDEX_BUF_BYTES);
    WorldSceneInitialize();
  }

  // The camera update and the map's filing, as the world's update does them.
  void Fill() {
    WorldSceneUpdateCamera(&kCamera, &kTarget);
    const NQuorrel::C4Plane& plane = WorldSceneGetCamera().plane;
    for (CMapChunk* chunk : chunks) {
      const C3Vector& p = chunk->m_chunkPosition;
      WorldSceneAddChunk(chunk, NQuorrel::Dot(plane.normal, p) + plane.distance);
    }
  }
};

SceneBench& Bench() {
  static SceneBench* s_bench = new SceneBench();
  return *s_bench;
}

void BM_SceneFrame(benchmark::State& state) {
  SceneBench& bench = Bench();
  double calls = 0.0;
  for (auto _ : state) {
    bench.device->ClearEvents();
    bench.Fill();
    RenderWorld();
    WorldSceneRenderDetailDoodads();
    WorldSceneRenderWater();
    RenderWaterRipples();
    calls += double(bench.device->m_events.size());
  }
  state.counters["deviceCalls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  state.counters["chunksSeen"] = double(WorldSceneGetStats().chunks);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// The plain frame: six planes of the camera frustum against every chunk box, nearest
// corner first; the chunks inside sorted by distance and each drawn from the buffers
// the scene's first frame gave it, with its world transform, its lod's batch and the
// render state of a textured layer.
void BM_PlainSceneFrame(benchmark::State& state) {
  SceneBench& bench = Bench();
  bench.Fill();
  CWFrustum frustum;
  frustum.SetCorners(WorldSceneGetCamera().corners);
  RenderWorld();
  WorldSceneRenderDetailDoodads();
  WorldSceneRenderWater();
  RenderWaterRipples();
  struct Seen {
    float distance;
    const CMapChunk* chunk;
  };
  std::vector<Seen> seen;
  double calls = 0.0;
  for (auto _ : state) {
    bench.device->ClearEvents();
    seen.clear();
    for (const CMapChunk* chunk : bench.chunks) {
      const NQuorrel::CAaBox& box = chunk->m_bounds;
      bool in = true;
      for (const NQuorrel::C4Plane& p : frustum.m_planes) {
        C3Vector corner(p.normal.x >= 0.0f ? box.max.x : box.min.x, p.normal.y >= 0.0f ? box.max.y : box.min.y,
                        p.normal.z >= 0.0f ? box.max.z : box.min.z);
        in &= NQuorrel::Dot(p.normal, corner) + p.distance >= -WORLD_FRUSTUM_EPSILON;
      }
      if (in && chunk->m_vtxBuf) seen.push_back({(chunk->m_chunkPosition - kCamera).Mag(), chunk});
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    for (const Seen& s : seen) {
      NQuorrel::C44Matrix world;
      world.Translate(s.chunk->m_chunkPosition - kCamera);
      GxXformSet(GxXform_World, world);
      GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
      GxPrimVertexBuf(s.chunk->m_vtxBuf, GxVBF_PN);
      GxPrimIndexBuf(s.chunk->m_idxBuf);
      GxPrimDrawBatch(&ChunkLod(uint32_t(s.chunk->m_lod)).batch);
    }
    calls += double(bench.device->m_events.size());
  }
  state.counters["deviceCalls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  state.counters["chunksSeen"] = double(seen.size());
}
BENCHMARK(BM_PlainSceneFrame)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_SceneFrame, BM_PlainSceneFrame);

}  // namespace
