// A chunk's detail-doodad placement at the highest frill density (128 samples) over a
// ground effect of density 8, each run building the set and giving it back, against
// the generator's draws alone that the same placement makes (2 per sample, 2 per
// doodad).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchCompare.h"
#include "ChunkLayer.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "DetailDoodad.h"
#include "DetailModelWriter.h"
#include "KdbcWriter.h"
#include "MapChunk.h"
#include "Quorrel/CRandom.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "TestChunkGrid.h"
#include "WorldBenchSupport.h"

namespace {

constexpr int32_t kFrill = 128;
constexpr uint32_t kDensity = 8;

template <class T>
void Load(KelClientDB<T>* table, const KdbcWriter& w) {
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  table->LoadFrom(&file);
}

// The sample's two kinds and one ground effect naming both, density 8; a flat chunk
// whose every cell carries it.
CMapChunk* StartPlacement() {
  const std::string& dir = BenchStartInterface();
  BenchInstallFiles(dir, MapSampleDetailFiles());
  KdbcWriter doodads(GroundEffectDoodadRec::kColumnKinds);
  doodads.Row().I32(1).I32(0).Str(kMapSampleTuft);
  doodads.Row().I32(2).I32(1).Str(kMapSampleFlower);
  Load(&g_groundEffectDoodadDB, doodads);
  KdbcWriter effects(GroundEffectTextureRec::kColumnKinds);
  effects.Row().I32(1).I32(0).I32(0).I32(0).Str("").I32(0).I32(1).I32(0).I32(1).I32(kDensity).I32(0);
  Load(&g_groundEffectTextureDB, effects);
  DetailDoodadInitialize();
  DetailDoodadSetFrillDensity(kFrill);

  static CChunkLayer s_layer;
  static CMapChunk s_chunk;
  s_layer.m_effect = 1;
  s_chunk.m_layerList[0] = &s_layer;
  s_chunk.m_nLayers = 1;
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    const NQuorrel::C2Vector p = TestChunkVertexXY(i);
    s_chunk.m_vertices[i] = NQuorrel::C3Vector(p.x, p.y, 0.0f);
  }
  s_chunk.m_random.SetSeed((33u << 16) | 31u);
  // The first placement starts the model reads; later ones find the kinds loaded.
  DetailDoodadChunkCreate(&s_chunk);
  AsyncFileReadWaitAll();
  DetailDoodadChunkDestroy(&s_chunk);
  return &s_chunk;
}

void BM_DetailDoodadPlacement(benchmark::State& state) {
  static CMapChunk* s_chunk = StartPlacement();
  for (auto _ : state) {
    DetailDoodadChunkCreate(s_chunk);
    benchmark::DoNotOptimize(s_chunk->m_detailDoodadInst);
    DetailDoodadChunkDestroy(s_chunk);
  }
  state.SetItemsProcessed(state.iterations() * kFrill * kDensity);
}
BENCHMARK(BM_DetailDoodadPlacement);

void BM_DetailDoodadPlacementDraws(benchmark::State& state) {
  NQuorrel::CRandom random;
  random.SetSeed((33u << 16) | 31u);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int32_t k = 0; k < kFrill * 2 + kFrill * int32_t(kDensity) * 2; ++k)
      sum += NQuorrel::CRandomNextUInt32(random);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kFrill * kDensity);
}
BENCHMARK(BM_DetailDoodadPlacementDraws);
BENCH_COMPARE(BM_DetailDoodadPlacement, BM_DetailDoodadPlacementDraws);

}  // namespace
