// A terrain chunk of the sample drawn on the recording device while its neighbour
// across one edge switches between levels 2 and 3 every frame, so that each draw
// rebuilds the stitched index list and uploads all 145 vertices (argument 1), or while
// the neighbours stay put (argument 0), against copying 145 vertices of 24 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchCompare.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapStream.h"
#include "SampleMap.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "World.h"
#include "WorldBenchSupport.h"
#include "WorldScene.h"

namespace {

constexpr int32_t kAx = 32, kAy = 32;

// The sample's tile around the spawn, parsed with its 256 chunks, the camera above
// chunk (5, 5); answers that chunk.
CMapChunk* StartChunks() {
  const std::string& dir = BenchStartInterface();
  MapSampleSpawn spawn;
  spawn.x = spawn.y = -266.66666f;
  spawn.z = 3.0f;
  const std::vector<MapFile> files = MapSampleFiles(spawn);
  BenchInstallFiles(dir, files);
  std::vector<uint8_t> tile;
  for (const MapFile& file : files)
    if (file.name.find("_32_32.adt") != std::string::npos) tile = file.bytes;
  CWorld::SetFarClip(350.0f);
  WorldSceneInitialize();
  CMap::Initialize();
  CMap::s_bActive = 1;
  CWorld::s_enables = CWorld::Enable_Initial | CWorld::Enable_TerrainLod;
  std::strcpy(CMap::s_mapDirectory, "World\\Maps\\Sample");
  std::strcpy(CMap::s_mapName, "Sample");
  CMapArea* area = BenchReadArea(kAx, kAy, tile);
  if (!ParseAdtFile(area)) return nullptr;
  for (int32_t i = 0; i < MAP_CHUNKS_PER_AREA; ++i)
    PrepareMapChunk(area, i % MAP_CHUNKS_PER_AREA_SIDE, i / MAP_CHUNKS_PER_AREA_SIDE);
  AsyncFileReadWaitAll();
  CMapChunk* chunk = area->m_chunkTable[5 * MAP_CHUNKS_PER_AREA_SIDE + 5];
  NQuorrel::C3Vector camera = chunk->m_chunkPosition + NQuorrel::C3Vector(0.0f, 0.0f, 40.0f);
  NQuorrel::C3Vector target = camera + NQuorrel::C3Vector(1.0f, 0.0f, 0.0f);
  WorldSceneUpdateCamera(&camera, &target);
  CWorld::s_fogEnd = 1000.0f;
  return chunk;
}

void BM_ChunkRenderNeighbourLod(benchmark::State& state) {
  static CMapChunk* s_chunk = StartChunks();
  if (!s_chunk) {
    state.SkipWithError("the sample tile did not parse");
    return;
  }
  auto* device = static_cast<CGxDeviceRecording*>(g_theGxDevicePtr);
  // The chunk's own work is timed, not the recording of its draw's vertices.
  device->m_keepDrawPositions = false;
  CMapChunk* neighbour = s_chunk->m_neighbours[1];
  s_chunk->m_lod = 2;
  for (CMapChunk* n : s_chunk->m_neighbours) n->m_lod = 2;
  const bool toggle = state.range(0) != 0;
  for (auto _ : state) {
    if (toggle) neighbour->m_lod = neighbour->m_lod == 2 ? 3 : 2;
    s_chunk->Render();
    // The recording device keeps every event; only the last draw's matter.
    device->ClearEvents();
  }
}
BENCHMARK(BM_ChunkRenderNeighbourLod)->Arg(0)->Arg(1);

void BM_ReferenceCopyChunkVertexBuffer(benchmark::State& state) {
  static uint8_t s_source[145 * CHUNK_VERTEX_BYTES];
  static uint8_t s_target[145 * CHUNK_VERTEX_BYTES];
  for (auto _ : state) {
    std::memcpy(s_target, s_source, sizeof(s_target));
    benchmark::DoNotOptimize(s_target);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceCopyChunkVertexBuffer)->Arg(0)->Arg(1);

BENCH_COMPARE(BM_ChunkRenderNeighbourLod, BM_ReferenceCopyChunkVertexBuffer);

}  // namespace
