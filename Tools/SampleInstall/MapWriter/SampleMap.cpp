#include "SampleMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DetailModelWriter.h"
#include "MapTerrainWriter.h"
#include "SampleHut.h"
#include "SampleWorld.h"

namespace {

using namespace MapFormat;

constexpr float kPlateauRadius = 50.0f;  // flat within (the spawn's four chunks), blended out to kBlendRadius
constexpr float kBlendRadius = 100.0f;
constexpr float kPondRadius = 15.0f;
constexpr float kPondDepth = 4.0f;
constexpr float kCellEdge = kChunkEdge / 8;
constexpr int kTexels = 64;  // per chunk side, in the alpha and shadow maps
// The ground is sampled for them at half their resolution, which the client draws
// them at by default; each sample covers 2 x 2 texels.
constexpr int kSamples = kTexels / 2;
constexpr float kSample = kChunkEdge / kSamples;
constexpr int kGridSide = (kMapSampleLastArea - kMapSampleFirstArea + 1) * kChunksPerSide * kSamples;
// Towards a low sun (about 10 degrees up), for the shadow maps.
constexpr float kSunX = 0.72f, kSunY = 0.69f, kSunRise = 0.18f;

float Smooth(float edge0, float edge1, float v) {
  float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void ChunkCentre(const MapSampleFeature& f, float* x, float* y) {
  MapChunkCorner(f.ax, f.ay, f.cx, f.cy, x, y);
  *x -= kChunkEdge / 2;
  *y -= kChunkEdge / 2;
}

// The ground's shape: a plateau at the spawn in hills that grow with the distance,
// and a pond dug into ground levelled out to the plateau's height around it.
class Shape {
public:
  explicit Shape(const MapSampleSpawn& spawn) : m_spawn(spawn) {
    ChunkCentre(kMapSamplePond, &m_pondX, &m_pondY);
    // The pond lies at the plateau's edge: its rim at the spawn's height leaves the
    // spawn's chunks exactly flat.
    m_rim = m_spawn.z;
  }

  float WaterLevel() const { return m_rim - 0.4f; }

  float Height(float x, float y) const {
    float h = Ground(x, y);
    float r = std::hypot(x - m_pondX, y - m_pondY);
    h = m_rim + (h - m_rim) * Smooth(kPondRadius, kPondRadius + 12.0f, r);
    if (r < kPondRadius) h -= kPondDepth * (1 - (r / kPondRadius) * (r / kPondRadius));
    return h;
  }

  void Normal(float x, float y, int8_t out[3]) const {
    const float e = 0.5f;
    float dx = (Height(x + e, y) - Height(x - e, y)) / (2 * e);
    float dy = (Height(x, y + e) - Height(x, y - e)) / (2 * e);
    float length = std::sqrt(dx * dx + dy * dy + 1);
    out[0] = int8_t(std::lround(-dx / length * 127));
    out[1] = int8_t(std::lround(-dy / length * 127));
    out[2] = int8_t(std::lround(1 / length * 127));
  }

private:
  float Ground(float x, float y) const {
    float d = std::hypot(x - m_spawn.x, y - m_spawn.y);
    float amplitude = 1.0f + d / 500.0f;
    float hills = 6.0f * std::sin(x / 67.0f + 0.7f) * std::cos(y / 53.0f - 0.3f) + 4.0f * std::sin((x - y) / 101.0f) +
                  2.0f * std::cos(x / 29.0f) * std::sin(y / 37.0f);
    return m_spawn.z + (3.0f + amplitude * hills) * Smooth(kPlateauRadius, kBlendRadius, d);
  }

  MapSampleSpawn m_spawn;
  float m_pondX = 0, m_pondY = 0, m_rim = 0;
};

// The heights over the nine areas at the samples' centres, from which
// the rock share (steep or high ground) and the shadows (ground rising above the
// ray towards the sun) are taken.
class TexelGrid {
public:
  TexelGrid(const Shape& shape, float floor) : m_floor(floor), m_heights(size_t(kGridSide) * kGridSide) {
    MapChunkCorner(kMapSampleFirstArea, kMapSampleFirstArea, 0, 0, &m_x, &m_y);
    for (int row = 0; row < kGridSide; ++row)
      for (int column = 0; column < kGridSide; ++column)
        m_heights[size_t(row) * kGridSide + size_t(column)] =
            shape.Height(m_x - kSample * (float(row) + 0.5f), m_y - kSample * (float(column) + 0.5f));
  }

  uint8_t Rock(int column, int row) const {
    float dx = (At(column, row + 1) - At(column, row - 1)) / (2 * kSample);
    float dy = (At(column + 1, row) - At(column - 1, row)) / (2 * kSample);
    float rock =
        std::max(Smooth(0.22f, 0.45f, std::hypot(dx, dy)), Smooth(m_floor + 16.0f, m_floor + 24.0f, At(column, row)));
    return uint8_t(std::lround(rock * 15));
  }

  bool Shadowed(int column, int row) const {
    float h = At(column, row) + 0.2f;
    for (int step = 1; step <= 10; ++step) {
      float along = 6.0f * float(step);
      // Rows run towards smaller X, columns towards smaller Y.
      int r = row - int(std::lround(kSunX * along / kSample)), c = column - int(std::lround(kSunY * along / kSample));
      if (r < 0 || c < 0) return false;
      if (At(c, r) > h + kSunRise * along) return true;
    }
    return false;
  }

private:
  float At(int column, int row) const {
    column = std::clamp(column, 0, kGridSide - 1);
    row = std::clamp(row, 0, kGridSide - 1);
    return m_heights[size_t(row) * kGridSide + size_t(column)];
  }

  float m_floor;
  float m_x = 0, m_y = 0;
  std::vector<float> m_heights;
};

// The world position of point (column, row) of a chunk's 8 x 8 cells, in cell units.
void CellPoint(float cornerX, float cornerY, float column, float row, float* x, float* y) {
  *x = cornerX - kCellEdge * row;
  *y = cornerY - kCellEdge * column;
}

void FillLiquid(const Shape& shape, float cornerX, float cornerY, MapChunkRec* chunk) {
  float level = shape.WaterLevel();
  MapLiquidRec& water = chunk->liquids[0];
  chunk->hasLiquid[0] = true;
  water.minHeight = water.maxHeight = level;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      float x, y;
      CellPoint(cornerX, cornerY, float(c), float(r), &x, &y);
      float depth = std::max(0.0f, level - shape.Height(x, y));
      water.lead[size_t(r * 9 + c)] = uint32_t(std::min(255L, std::lround(depth * 9)));  // 1/9 yard a step
      water.heights[size_t(r * 9 + c)] = level;
    }
  // Water (type 4) on the tiles whose ground dips below the level somewhere.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      bool wet = false;
      for (int corner = 0; corner < 4; ++corner) wet |= water.lead[size_t((r + corner / 2) * 9 + c + corner % 2)] > 0;
      water.tiles[size_t(r * 8 + c)] = wet ? 4 : 15;
    }
}

MapChunkRec MakeChunk(const Shape& shape, const TexelGrid& grid, int ax, int ay, int cx, int cy) {
  MapChunkRec chunk;
  chunk.areaId = kMapSampleValeAreaId;
  float cornerX, cornerY;
  MapChunkCorner(ax, ay, cx, cy, &cornerX, &cornerY);
  float base = shape.Height(cornerX, cornerY);
  chunk.position[0] = cornerX;
  chunk.position[1] = cornerY;
  chunk.position[2] = base;
  for (int i = 0; i < kChunkVertices; ++i) {
    int row = i / 17, column = i % 17;
    float c = float(column), r = float(row);
    if (column >= 9) {  // a cell centre
      c = float(column - 9) + 0.5f;
      r += 0.5f;
    }
    float x, y;
    CellPoint(cornerX, cornerY, c, r, &x, &y);
    chunk.heights[size_t(i)] = shape.Height(x, y) - base;
    shape.Normal(x, y, chunk.normals[size_t(i)].data());
  }

  MapLayerRec grass, rock;
  grass.textureId = 0;
  grass.effectId = kMapSampleGroundEffect;
  rock.textureId = 1;
  rock.alpha.assign(kAlphaMapSize, 0);
  chunk.shadow.assign(kShadowMapSize, 0);
  std::array<int, 64> rockInCell{};
  int firstColumn = ((ax - kMapSampleFirstArea) * kChunksPerSide + cx) * kSamples;
  int firstRow = ((ay - kMapSampleFirstArea) * kChunksPerSide + cy) * kSamples;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      uint8_t value = grid.Rock(firstColumn + sx, firstRow + sy);
      bool shadowed = grid.Shadowed(firstColumn + sx, firstRow + sy);
      rockInCell[size_t((sy / 4) * 8 + sx / 4)] += 4 * value;
      for (int t = 0; t < 4; ++t) {
        size_t n = size_t((2 * sy + t / 2) * kTexels + 2 * sx + t % 2);
        rock.alpha[n / 2] |= uint8_t(n % 2 ? value << 4 : value);
        if (shadowed) chunk.shadow[n / 8] |= uint8_t(1u << (n % 8));
      }
    }
  // A cell's dominant layer: rock where it covers more than half of the cell.
  for (int cell = 0; cell < 64; ++cell)
    if (rockInCell[size_t(cell)] > 64 * 15 / 2) chunk.layerMap[size_t(cell / 8)] |= uint16_t(1u << (2 * (cell % 8)));
  chunk.layers = {grass, rock};

  auto is = [&](const MapSampleFeature& f) { return f.ax == ax && f.ay == ay && f.cx == cx && f.cy == cy; };
  if (is(kMapSamplePond)) {
    FillLiquid(shape, cornerX, cornerY, &chunk);
    chunk.areaId = kMapSamplePondAreaId;
  }
  return chunk;
}

// File space: p0 = H - world Y, p1 = world Z, p2 = H - world X.
void ToFileSpace(float x, float y, float z, float out[3]) {
  out[0] = kHalfMapSize - y;
  out[1] = z;
  out[2] = kHalfMapSize - x;
}

// Whether the world box meets chunk (cx, cy) of area (ax, ay) in X and Y.
bool BoxInChunk(const MapSampleBox& box, int ax, int ay, int cx, int cy) {
  float x, y;
  MapChunkCorner(ax, ay, cx, cy, &x, &y);
  return box.min[0] < x && box.max[0] > x - kChunkEdge && box.min[1] < y && box.max[1] > y - kChunkEdge;
}

// The hut in its area's tile, its chunks in the hut's zone, three doodads before its
// doorway and the torch beside the spawn.
void PlaceHut(const MapSampleSpawn& spawn, int ax, int ay, MapTileRec* tile) {
  const MapSampleBox box = MapSampleHutBox(spawn);
  tile->mapObjNames = {kMapSampleHut};
  MapObjPlacementRec hut;
  hut.uniqueId = 1;
  ToFileSpace((box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, spawn.z, hut.position);
  hut.rotation[1] = 180.0f;  // with the format's half turn, local axes are world axes
  ToFileSpace(box.max[0], box.max[1], box.min[2], hut.extentMin);
  ToFileSpace(box.min[0], box.min[1], box.max[2], hut.extentMax);
  tile->mapObjs = {hut};
  const std::string detail = "World\\NoDXT\\Detail\\";
  tile->doodadNames = {detail + kMapSampleFlower, detail + kMapSampleTuft, SAMPLE_TORCH_MODEL};
  const float doorX = box.min[0] - 1.5f, doorY = (box.min[1] + box.max[1]) / 2;
  // Ahead along the spawn's facing, then to its right.
  const float c = std::cos(spawn.facing), s = std::sin(spawn.facing);
  const float torchX = spawn.x + SAMPLE_TORCH_AHEAD * c + SAMPLE_TORCH_RIGHT * s;
  const float torchY = spawn.y + SAMPLE_TORCH_AHEAD * s - SAMPLE_TORCH_RIGHT * c;
  constexpr uint32_t kSpots = 4;
  const float spots[kSpots][3] = {
      {doorX, doorY - 2.5f, 0}, {doorX, doorY + 2.5f, 0}, {doorX + 0.5f, doorY + 4.5f, 1}, {torchX, torchY, 2}};
  for (uint32_t i = 0; i < kSpots; ++i) {
    MapDoodadPlacementRec d;
    d.nameId = uint32_t(spots[i][2]);
    d.uniqueId = 10 + i;
    ToFileSpace(spots[i][0], spots[i][1], spawn.z, d.position);
    tile->doodads.push_back(d);
  }
  for (int cy = 0; cy < kChunksPerSide; ++cy)
    for (int cx = 0; cx < kChunksPerSide; ++cx) {
      MapChunkRec& chunk = tile->chunks[size_t(cy * kChunksPerSide + cx)];
      if (BoxInChunk(box, ax, ay, cx, cy)) {
        chunk.mapObjRefs.push_back(0);
        chunk.areaId = kMapSampleHutAreaId;
      }
      for (uint32_t i = 0; i < kSpots; ++i) {
        float p[3] = {spots[i][0], spots[i][1], 0};
        if (BoxInChunk({{p[0], p[1], 0}, {p[0], p[1], 0}}, ax, ay, cx, cy)) chunk.doodadRefs.push_back(i);
      }
    }
}

std::vector<uint8_t> MakeTile(const MapSampleSpawn& spawn, const Shape& shape, const TexelGrid& grid, int ax, int ay) {
  MapTileRec tile;
  tile.textures = {kMapSampleGrass, kMapSampleRock};
  for (int cy = 0; cy < kChunksPerSide; ++cy)
    for (int cx = 0; cx < kChunksPerSide; ++cx) tile.chunks.push_back(MakeChunk(shape, grid, ax, ay, cx, cy));
  if (ax == kMapSampleHutArea && ay == kMapSampleHutArea) PlaceHut(spawn, ax, ay, &tile);
  return MapWriteAdt(tile);
}

int16_t LowHeight(const Shape& shape, float x, float y) {
  return int16_t(std::lround(std::clamp(shape.Height(x, y), -32768.0f, 32767.0f)));
}

// The low-detail heights: 17 x 17 chunk corners, then 16 x 16 chunk centres.
MapWdlArea MakeLowArea(const Shape& shape, int ax, int ay) {
  MapWdlArea area;
  area.ax = ax;
  area.ay = ay;
  float cornerX, cornerY;
  MapChunkCorner(ax, ay, 0, 0, &cornerX, &cornerY);
  size_t n = 0;
  for (int r = 0; r < 17; ++r)
    for (int c = 0; c < 17; ++c)
      area.heights[n++] = LowHeight(shape, cornerX - kChunkEdge * float(r), cornerY - kChunkEdge * float(c));
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      area.heights[n++] =
          LowHeight(shape, cornerX - kChunkEdge * (float(r) + 0.5f), cornerY - kChunkEdge * (float(c) + 0.5f));
  return area;
}

}  // namespace

float MapSampleWaterLevel(const MapSampleSpawn& spawn) { return Shape(spawn).WaterLevel(); }

float MapSampleHeight(const MapSampleSpawn& spawn, float x, float y) { return Shape(spawn).Height(x, y); }

std::vector<MapFile> MapSampleFiles(const MapSampleSpawn& spawn) {
  Shape shape(spawn);
  TexelGrid grid(shape, spawn.z);
  std::vector<MapFile> files;
  const std::string base = std::string(kMapSampleDir) + "\\Sample";
  MapWdtRec wdt;
  MapWdlRec wdl;
  wdt.areaFlags.assign(kAreasPerSide * kAreasPerSide, 0);
  files.push_back({base + ".wdt", {}});
  files.push_back({base + ".wdl", {}});
  for (int ay = kMapSampleFirstArea; ay <= kMapSampleLastArea; ++ay)
    for (int ax = kMapSampleFirstArea; ax <= kMapSampleLastArea; ++ax) {
      wdt.areaFlags[size_t(ay * kAreasPerSide + ax)] = kAreaExists;
      files.push_back({MapTileName(kMapSampleDir, "Sample", ax, ay), MakeTile(spawn, shape, grid, ax, ay)});
    }
  // Far hills: low-detail heights for a wider square than the streamed tiles.
  for (int ay = kMapSampleFirstLowArea; ay <= kMapSampleLastLowArea; ++ay)
    for (int ax = kMapSampleFirstLowArea; ax <= kMapSampleLastLowArea; ++ax)
      wdl.areas.push_back(MakeLowArea(shape, ax, ay));
  files[0].bytes = MapWriteWdt(wdt);
  files[1].bytes = MapWriteWdl(wdl);
  return files;
}
