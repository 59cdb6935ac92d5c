// The world's streaming pass per frame over the sample's 3 x 3 map, with a viewer
// walking (7 yd/s) and running (14 yd/s) across it at 30 frames a second, against the
// plain pass a streamer needs for the same walk: every chunk kept around the viewer
// given its distance, level of detail and idle time and, when in view, filed by
// distance, and the 145 vertices of every chunk the same frames created copied. Each
// run reports the median and the 99th percentile of its frames (p50_ms, p99_ms): the
// aim is 4 ms, bar the one chunk that may overrun the budget. And one tile of the
// sample parsed with its 256 chunks created, against the plain parse of the same
// tile: each chunk found through the chunk index, its vertices, normals and bounds
// built, its alpha maps expanded to 16-bit texels. The frame is timed by hand around
// the world's update and the completion pass, so the bench's own count of the chunks
// made (a walk of the whole chunk list) stays out of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "FuzzInterface.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLoad.h"
#include "MapChunk.h"
#include "MapChunkCreate.h"
#include "MapChunkFormat.h"
#include "MapDefs.h"
#include "MapGrid.h"
#include "MapStream.h"
#include "SampleMap.h"
#include "World.h"
#include "WorldBenchSupport.h"
#include "WorldScene.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
// The map's chunk columns run along world y: the walk crosses all three areas.
constexpr float kStartY = 480.0f;
constexpr float kEndY = -1010.0f;

// The sample map in a scratch installation, the map state over a recording device:
// started once for the whole program, whichever bench comes first.
void StartWorld() {
  static const bool s_started = [] {
    const std::string& dir = FuzzStartInterface("WorldStreamBench");
    MapSampleSpawn spawn;
    spawn.x = -266.66666f;
    spawn.y = -266.66666f;
    spawn.z = 3.0f;
    BenchInstallFiles(dir, MapSampleFiles(spawn));
    CWorld::SetFarClip(350.0f);
    WorldSceneInitialize();
    CMap::Initialize();
    return true;
  }();
  (void)s_started;
}

uint32_t ChunkCount() {
  uint32_t count = 0;
  for (CMapBaseObj* chunk = CMap::s_chunkList.Head(); chunk; chunk = CMap::s_chunkList.Next(chunk)) ++count;
  return count;
}

// Chunks created by each frame of the last walk at each speed, for the reference.
std::vector<uint32_t> s_created[2];

void BM_StreamMapAreasPerFrame(benchmark::State& state) {
  StartWorld();
  const float speed = float(state.range(0));
  std::vector<uint32_t>& created = s_created[speed > 10.0f ? 1 : 0];
  created.clear();
  NQuorrel::C3Vector position(-266.66666f, kStartY, 3.0f);
  CWorld::LoadMap("Sample", &position, 0);
  float step = -speed * kFrameSeconds;
  uint32_t now = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    position.y += step;
    if (position.y < kEndY || position.y > kStartY) step = -step;
    uint32_t before = ChunkCount();
    auto start = std::chrono::steady_clock::now();
    now += uint32_t(kFrameSeconds * 1000.0f);
    CWorld::SetFrameTime(kFrameSeconds, now);
    CWorld::Update(&position, &position, &position);
    AsyncFileReadPoll();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    uint32_t after = ChunkCount();
    created.push_back(after > before ? after - before : 0);
  }
  CMap::UnloadMap();
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p50_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  }
}
BENCHMARK(BM_StreamMapAreasPerFrame)->Arg(7)->Arg(14)->UseManualTime()->Unit(benchmark::kMillisecond);

// The plain streamer's record of a chunk: what its frame pass reads and writes, in
// one array over the sample's 3 x 3 areas, (32, 32) in the middle.
struct PlainChunkState {
  NQuorrel::C3Vector corners[4];
  NQuorrel::C3Vector low, high;
  float idleSeconds;
  float distance;
  int32_t lod;
  int32_t next;  // the next record in its distance bucket, -1 at the end
};

std::vector<PlainChunkState> SampleChunkStates() {
  const int32_t side = 3 * MAP_CHUNKS_PER_AREA_SIDE;
  std::vector<PlainChunkState> states(size_t(side) * size_t(side));
  const float first = MAP_HALF_SIZE - 31.0f * MAP_AREA_EDGE;
  for (int32_t gy = 0; gy < side; ++gy) {
    for (int32_t gx = 0; gx < side; ++gx) {
      PlainChunkState& s = states[size_t(gy * side + gx)];
      const NQuorrel::C3Vector corner(first - float(gy) * MAP_CHUNK_EDGE, first - float(gx) * MAP_CHUNK_EDGE, 3.0f);
      for (uint32_t i = 0; i < 4; ++i)
        s.corners[i] = corner - NQuorrel::C3Vector(i & 2 ? MAP_CHUNK_EDGE : 0.0f, i & 1 ? MAP_CHUNK_EDGE : 0.0f, 0.0f);
      s.low = corner - NQuorrel::C3Vector(MAP_CHUNK_EDGE, MAP_CHUNK_EDGE, 0.0f);
      s.high = corner;
      s.idleSeconds = s.distance = 0.0f;
      s.lod = 0;
      s.next = -1;
    }
  }
  return states;
}

// The same walk through a plain streamer: each frame, every chunk of the 27 x 27
// window kept around the viewer gets its near-corner distance, its level of detail
// and its idle time; one whose box meets the view box is filed into its bucket of 27
// by the far corner's distance; and the 145 vertices of every chunk the program made
// that frame are copied.
void BM_ReferenceStreamPass(benchmark::State& state) {
  const float speed = float(state.range(0));
  const std::vector<uint32_t>& created = s_created[speed > 10.0f ? 1 : 0];
  std::vector<PlainChunkState> states = SampleChunkStates();
  const int32_t side = 3 * MAP_CHUNKS_PER_AREA_SIDE;
  const int32_t firstChunk = 31 * MAP_CHUNKS_PER_AREA_SIDE;
  static NQuorrel::C3Vector s_source[MAP_CHUNK_VERTEX_COUNT];
  static NQuorrel::C3Vector s_target[MAP_CHUNK_VERTEX_COUNT];
  int32_t buckets[27];
  const NQuorrel::C3Vector normal(1.0f, 0.0f, 0.0f);
  const uint32_t nearCorner = 2, farCorner = 1;
  const float reach = 350.0f;
  NQuorrel::C3Vector position(-266.66666f, kStartY, 3.0f);
  float step = -speed * kFrameSeconds;
  size_t frame = 0;
  for (auto _ : state) {
    position.y += step;
    if (position.y < kEndY || position.y > kStartY) step = -step;
    const float offset = -NQuorrel::Dot(normal, position);
    const NQuorrel::C3Vector viewLow = position - NQuorrel::C3Vector(reach, reach, reach);
    const NQuorrel::C3Vector viewHigh = position + NQuorrel::C3Vector(reach, reach, reach);
    const int32_t row = MapChunkIndexFromWorld(position.x) - firstChunk;
    const int32_t column = MapChunkIndexFromWorld(position.y) - firstChunk;
    std::fill(std::begin(buckets), std::end(buckets), -1);
    for (int32_t gy = std::max(0, row - 13); gy <= std::min(side - 1, row + 13); ++gy) {
      for (int32_t gx = std::max(0, column - 13); gx <= std::min(side - 1, column + 13); ++gx) {
        const int32_t index = gy * side + gx;
        PlainChunkState& s = states[size_t(index)];
        s.distance = NQuorrel::Dot(s.corners[nearCorner], normal) + offset;
        s.lod = s.distance > 77.0f ? 2 : 3;
        s.idleSeconds += kFrameSeconds;
        if (s.low.x <= viewHigh.x && s.high.x >= viewLow.x && s.low.y <= viewHigh.y && s.high.y >= viewLow.y &&
            s.low.z <= viewHigh.z && s.high.z >= viewLow.z) {
          s.idleSeconds = 0.0f;
          s.distance = NQuorrel::Dot(s.corners[farCorner], normal) + offset;
          const float b = std::nearbyint(s.distance * 0.03f - 0.5f);
          if (b > 26.0f) continue;
          const uint32_t bucket = b >= 0.0f ? uint32_t(b) : 0;
          s.next = buckets[bucket];
          buckets[bucket] = index;
        }
      }
    }
    benchmark::DoNotOptimize(buckets);
    benchmark::DoNotOptimize(states.data());
    const uint32_t chunks = created.empty() ? 0 : created[frame++ % created.size()];
    for (uint32_t i = 0; i < chunks; ++i) {
      std::memcpy(s_target, s_source, sizeof(s_target));
      benchmark::DoNotOptimize(s_target);
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_ReferenceStreamPass)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond);

BENCH_COMPARE(BM_StreamMapAreasPerFrame, BM_ReferenceStreamPass);

// The sample's tile of area (32, 32), the one around the spawn.
const std::vector<uint8_t>& SampleTile() {
  static const std::vector<uint8_t> s_tile = [] {
    MapSampleSpawn spawn;
    spawn.x = spawn.y = -266.66666f;
    spawn.z = 3.0f;
    for (MapFile& file : MapSampleFiles(spawn))
      if (file.name.find("_32_32.adt") != std::string::npos) return file.bytes;
    return std::vector<uint8_t>();
  }();
  return s_tile;
}

// The area as a completed read leaves it, parsed, its chunks created, then destroyed.
void BM_ParseTileAndCreateChunks(benchmark::State& state) {
  StartWorld();
  const std::vector<uint8_t>& tile = SampleTile();
  CMap::s_bActive = 1;
  std::strcpy(CMap::s_mapDirectory, "World\\Maps\\Sample");
  std::strcpy(CMap::s_mapName, "Sample");
  for (auto _ : state) {
    CMapArea* area = BenchReadArea(32, 32, tile);
    if (ParseAdtFile(area))
      for (int32_t i = 0; i < MAP_CHUNKS_PER_AREA; ++i)
        PrepareMapChunk(area, i % MAP_CHUNKS_PER_AREA_SIDE, i / MAP_CHUNKS_PER_AREA_SIDE);
    state.PauseTiming();
    PurgeAllMapAreas();
    state.ResumeTiming();
  }
  CMap::s_bActive = 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tile.size()));
}
BENCHMARK(BM_ParseTileAndCreateChunks)->Unit(benchmark::kMillisecond);

// The plain parse: the chunk index found by walking the tile's blocks, and per chunk
// a record with its vertices, normals and bounds and one 64 x 64 texture of 16-bit
// texels per alpha map, as the program's layers are filled (the bench's world has
// terrain shadows off, so neither side expands a shadow map). The records are kept
// from one parse to the next, as the program pools its chunks and textures.
struct PlainChunk {
  NQuorrel::C3Vector vertices[MAP_CHUNK_VERTEX_COUNT];
  NQuorrel::C3Vector normals[MAP_CHUNK_VERTEX_COUNT];
  NQuorrel::C3Vector low, high;
  uint16_t textures[MAP_CHUNK_MAX_LAYERS][64 * 64];
  uint32_t textureCount;
};

template <class T>
T Read(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

const uint8_t* ChunkIndex(const std::vector<uint8_t>& tile) {
  for (size_t at = 0; at + sizeof(SIffChunk) <= tile.size();) {
    const SIffChunk block = Read<SIffChunk>(tile.data() + at);
    if (block.token == MAP_TAG('M', 'C', 'I', 'N')) return tile.data() + at + sizeof(SIffChunk);
    at += sizeof(SIffChunk) + block.size;
  }
  return nullptr;
}

void PlainChunkParse(const uint8_t* block, PlainChunk* chunk) {
  const SMChunk header = Read<SMChunk>(block + sizeof(SIffChunk));
  const uint8_t* heights = block + header.ofsHeight + sizeof(SIffChunk);
  const uint8_t* normals = block + header.ofsNormal + sizeof(SIffChunk);
  const float stepX = -MAP_CHUNK_EDGE / 8.0f, stepY = -MAP_CHUNK_EDGE / 8.0f;
  chunk->low = NQuorrel::C3Vector(FLT_MAX, FLT_MAX, FLT_MAX);
  chunk->high = NQuorrel::C3Vector(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  for (uint32_t v = 0; v < MAP_CHUNK_VERTEX_COUNT; ++v) {
    const uint32_t row = v / 17, column = v % 17;
    const bool centre = column > 8;
    const float half = centre ? 0.5f : 0.0f;
    NQuorrel::C3Vector& p = chunk->vertices[v];
    p = NQuorrel::C3Vector(stepX * (float(row) + half), stepY * (float(centre ? column - 9 : column) + half),
                           Read<float>(heights + 4 * v));
    chunk->low =
        NQuorrel::C3Vector(std::min(chunk->low.x, p.x), std::min(chunk->low.y, p.y), std::min(chunk->low.z, p.z));
    chunk->high =
        NQuorrel::C3Vector(std::max(chunk->high.x, p.x), std::max(chunk->high.y, p.y), std::max(chunk->high.z, p.z));
    const int8_t* n = reinterpret_cast<const int8_t*>(normals + 3 * v);
    chunk->normals[v] = NQuorrel::C3Vector(n[0] / 127.0f, n[1] / 127.0f, n[2] / 127.0f);
  }
  chunk->textureCount = 0;
  const uint8_t* layers = block + header.ofsLayer + sizeof(SIffChunk);
  const uint8_t* alpha = block + header.ofsAlpha + sizeof(SIffChunk);
  for (uint32_t l = 0; l < header.nLayers; ++l) {
    const SMLayer layer = Read<SMLayer>(layers + l * sizeof(SMLayer));
    if (!(layer.props & CHUNK_LAYER_FLAG_ALPHA)) continue;
    uint16_t* texels = chunk->textures[chunk->textureCount++];
    const uint8_t* values = alpha + layer.offsAlpha;
    for (uint32_t i = 0; i < 64 * 64; i += 2) {
      texels[i] = uint16_t((values[i / 2] & 0x0F) << 12 | 0x0FFF);
      texels[i + 1] = uint16_t((values[i / 2] >> 4) << 12 | 0x0FFF);
    }
  }
}

void BM_ReferenceParseTile(benchmark::State& state) {
  const std::vector<uint8_t>& tile = SampleTile();
  const uint8_t* index = ChunkIndex(tile);
  if (!index) {
    state.SkipWithError("the sample tile has no chunk index");
    return;
  }
  std::vector<PlainChunk> chunks(MAP_CHUNKS_PER_AREA);
  for (auto _ : state) {
    for (uint32_t i = 0; i < MAP_CHUNKS_PER_AREA; ++i) {
      const SMChunkInfo info = Read<SMChunkInfo>(index + i * sizeof(SMChunkInfo));
      PlainChunkParse(tile.data() + info.offset, &chunks[i]);
    }
    benchmark::DoNotOptimize(chunks.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tile.size()));
}
BENCHMARK(BM_ReferenceParseTile)->Unit(benchmark::kMillisecond);

BENCH_COMPARE(BM_ParseTileAndCreateChunks, BM_ReferenceParseTile);

}  // namespace
