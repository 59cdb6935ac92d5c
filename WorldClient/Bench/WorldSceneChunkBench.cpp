// A terrain chunk of the sample drawn on the recording device while its neighbour
// across one edge switches between levels 2 and 3 every frame, so that each draw
// rebuilds the stitched index list and uploads all 145 vertices (argument 1), or while
// the neighbours stay put (argument 0), against the plain version of the same draw on
// the same device: with argument 1 the full grid's index list written by a loop (four
// triangles a cell round its middle vertex) and the 145 vertices copied into the
// chunk's buffers, then the buffers bound and each layer drawn with its texture and
// blend states.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchCompare.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLoad.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapChunkCreate.h"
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

// Started once for both benches.
CMapChunk* StartChunk() {
  static CMapChunk* s_chunk = StartChunks();
  return s_chunk;
}

void BM_ChunkRenderNeighbourLod(benchmark::State& state) {
  CMapChunk* chunk = StartChunk();
  if (!chunk) {
    state.SkipWithError("the sample tile did not parse");
    return;
  }
  auto* device = static_cast<CGxDeviceRecording*>(g_theGxDevicePtr);
  // The chunk's own work is timed, not the recording of its draw's vertices.
  device->m_keepDrawPositions = false;
  CMapChunk* neighbour = chunk->m_neighbours[1];
  chunk->m_lod = 2;
  for (CMapChunk* n : chunk->m_neighbours) n->m_lod = 2;
  const bool toggle = state.range(0) != 0;
  for (auto _ : state) {
    if (toggle) neighbour->m_lod = neighbour->m_lod == 2 ? 3 : 2;
    chunk->Render(false);
    // The recording device keeps every event; only the last draw's matter.
    device->ClearEvents();
  }
}
BENCHMARK(BM_ChunkRenderNeighbourLod)->Arg(0)->Arg(1);

void BM_PlainChunkDraw(benchmark::State& state) {
  CMapChunk* chunk = StartChunk();
  auto* device = static_cast<CGxDeviceRecording*>(g_theGxDevicePtr);
  device->m_keepDrawPositions = false;
  // The chunk's first draw gives it its buffers.
  if (chunk && !chunk->m_vtxBuf) chunk->Render(false);
  if (!chunk || !chunk->m_vtxBuf) {
    state.SkipWithError("the sample chunk has no buffers");
    return;
  }
  const bool rebuild = state.range(0) != 0;
  static uint16_t s_indices[8 * 8 * 12];
  CGxBatch batch{};
  batch.m_primType = GxPrim_Triangles;
  batch.m_count = uint16_t(sizeof(s_indices) / sizeof(s_indices[0]));
  batch.m_maxIndex = uint16_t(MAP_CHUNK_VERTEX_COUNT - 1);
  const uint32_t layers = chunk->m_nLayers ? chunk->m_nLayers : 1;
  for (auto _ : state) {
    if (rebuild) {
      // Outer vertex (r, c) is r * 17 + c, the middle of cell (r, c) r * 17 + 9 + c.
      uint16_t* out = s_indices;
      for (uint32_t r = 0; r < 8; ++r) {
        for (uint32_t c = 0; c < 8; ++c) {
          const uint16_t tl = uint16_t(r * 17 + c), tr = uint16_t(tl + 1), bl = uint16_t(tl + 17),
                         br = uint16_t(bl + 1);
          const uint16_t m = uint16_t(tl + 9);
          const uint16_t tri[12] = {m, tl, tr, m, tr, br, m, br, bl, m, bl, tl};
          memcpy(out, tri, sizeof(tri));
          out += 12;
        }
      }
      struct Vertex {
        NQuorrel::C3Vector position, normal;
      };
      static_assert(sizeof(Vertex) == CHUNK_VERTEX_BYTES, "the chunk's vertex layout");
      auto* vertices = static_cast<Vertex*>(GxBufLock(chunk->m_vtxBuf));
      for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
        vertices[i].position = chunk->m_vertices[i];
        vertices[i].normal = chunk->m_normals[i];
      }
      GxBufUnlock(chunk->m_vtxBuf, MAP_CHUNK_VERTEX_COUNT * CHUNK_VERTEX_BYTES);
      GxBufData(chunk->m_idxBuf, s_indices, uint32_t(sizeof(s_indices)), 0);
    }
    GxPrimVertexBuf(chunk->m_vtxBuf, GxVBF_PN);
    GxPrimIndexBuf(chunk->m_idxBuf);
    for (uint32_t i = 0; i < layers; ++i) {
      GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
      GxRsSet(GxRs_BlendingMode, int32_t(i ? GxBlend_Alpha : GxBlend_Opaque));
      GxPrimDrawBatch(&batch);
    }
    device->ClearEvents();
  }
}
BENCHMARK(BM_PlainChunkDraw)->Arg(0)->Arg(1);

BENCH_COMPARE(BM_ChunkRenderNeighbourLod, BM_PlainChunkDraw);

}  // namespace
