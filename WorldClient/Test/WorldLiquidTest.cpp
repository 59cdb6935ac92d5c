// The water sounds' liquid search over free-standing terrain chunks and a four-group
// map object written by MapWriter, and the terrain liquids' query batches.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "ChunkLiquid.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGrid.h"
#include "MapLiquid.h"
#include "MapObjDef.h"
#include "MapObjFixture.h"
#include "MapObjRead.h"
#include "SMem.h"
#include "SStr.h"
#include "SampleHut.h"
#include "World.h"
#include "WorldLiquid.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;

namespace {

struct SOUNDS {
  int32_t present[LIQUID_SOUND_TYPES] = {};
  C3Vector delta[LIQUID_SOUND_TYPES];
  float distSq[LIQUID_SOUND_TYPES];
  SOUNDS() {
    for (float& d : distSq) d = FLT_MAX;
  }
  LIQUIDSOUNDS Out() { return {present, delta, distSq}; }
  std::vector<uint32_t> Present() const {
    std::vector<uint32_t> types;
    for (uint32_t t = 0; t < LIQUID_SOUND_TYPES; ++t)
      if (present[t]) types.push_back(t);
    return types;
  }
};

// Area (32, 32) with chunks placed on demand, each at its grid corner with one water
// layer whose tiles are all empty until a test fills them.
class TerrainLiquidTest : public ::testing::Test {
protected:
  static constexpr int32_t kArea = 32;
  void SetUp() override {
    MapAreaCorner(kArea, kArea, &m_area.m_corner.x, &m_area.m_corner.y);
    CMap::s_areaTable[kArea * MAP_AREAS_PER_SIDE + kArea] = &m_area;
  }
  void TearDown() override {
    CMap::s_areaTable[kArea * MAP_AREAS_PER_SIDE + kArea] = nullptr;
    for (CMapChunk*& c : m_area.m_chunkTable) c = nullptr;
  }
  // The layer of chunk (row, column), made on first use.
  CChunkLiquid& Layer(int32_t row, int32_t column, float height = 0.0f) {
    uint32_t i = uint32_t(row * 16 + column);
    CMapChunk& chunk = m_chunks[i];
    CChunkLiquid& layer = m_layers[i];
    if (!m_area.m_chunkTable[i]) {
      MapChunkCorner(kArea * 16 + column, kArea * 16 + row, &chunk.m_chunkPosition.x, &chunk.m_chunkPosition.y);
      memset(m_tiles[i], 15, 64);
      layer.m_tiles = m_tiles[i];
      layer.m_verts = m_verts[i];
      layer.m_owner = &chunk;
      chunk.m_liquids[LQ_WATER] = &layer;
      m_area.m_chunkTable[i] = &chunk;
    }
    layer.m_minHeight = layer.m_maxHeight = height;
    return layer;
  }
  void SetTile(int32_t row, int32_t column, uint32_t tile, uint8_t type) { m_tiles[row * 16 + column][tile] = type; }
  // The surface height of vertex (x, y) of chunk (row, column)'s layer.
  void SetHeight(int32_t row, int32_t column, uint32_t x, uint32_t y, float h) {
    memcpy(&m_verts[row * 16 + column][(y * 9 + x) * 8 + 4], &h, 4);
  }
  const C3Vector& Corner(int32_t row, int32_t column) { return m_chunks[row * 16 + column].m_chunkPosition; }

  CMapArea m_area;
  CMapChunk m_chunks[256];
  CChunkLiquid m_layers[256];
  uint8_t m_tiles[256][64];
  uint8_t m_verts[256][81 * 8] = {};
};

}  // namespace

TEST_F(TerrainLiquidTest, TheNearestVertexOfEachTypeAndEveryTypeOfTheWindow) {
  Layer(0, 0, 2.0f);
  SetTile(0, 0, 2 * 8 + 3, 4);  // tile row 2, column 3
  SetTile(0, 0, 7 * 8 + 7, 4);  // farther
  SetTile(0, 0, 0, 15);         // none
  SetTile(0, 0, 1, 13);         // past the result arrays
  Layer(1, 1, 5.0f);            // within one chunk of the position's: searched
  SetTile(1, 1, 63, 6);
  Layer(3, 3, 0.0f);  // beyond the window
  SetTile(3, 3, 0, 8);
  const C3Vector c = Corner(0, 0);
  const C3Vector p(c.x - 1.0f, c.y - 1.0f, 0.5f);
  SOUNDS s;
  QueryTerrainLiquidSounds(p, 1.0f, s.Out());
  EXPECT_EQ((std::vector<uint32_t>{4, 6}), s.Present());
  const C3Vector want(c.x - 2 * MAP_CELL_EDGE - p.x, c.y - 3 * MAP_CELL_EDGE - p.y, 1.5f);
  EXPECT_FLOAT_EQ(want.x, s.delta[4].x);
  EXPECT_FLOAT_EQ(want.y, s.delta[4].y);
  EXPECT_FLOAT_EQ(want.z, s.delta[4].z);
  EXPECT_FLOAT_EQ(want.x * want.x + want.y * want.y + want.z * want.z, s.distSq[4]);
  EXPECT_EQ(FLT_MAX, s.distSq[8]);
}

TEST_F(TerrainLiquidTest, OfTwoVerticesAtOneDistanceTheFirstStays) {
  Layer(0, 0);
  SetTile(0, 0, 0, 4);
  SetTile(0, 0, 2, 4);
  const C3Vector c = Corner(0, 0);
  SOUNDS s;
  QueryTerrainLiquidSounds(C3Vector(c.x - 1.0f, c.y - MAP_CELL_EDGE, 0.0f), 1.0f, s.Out());
  EXPECT_GT(s.delta[4].y, 0.0f);  // the vertex of column 0
}

TEST_F(TerrainLiquidTest, PositionsOffTheMapFindNothing) {
  Layer(0, 0);
  SetTile(0, 0, 0, 4);
  for (const C3Vector& p : {C3Vector(MAP_HALF_SIZE + 1, 0, 0), C3Vector(0, -MAP_HALF_SIZE - 1, 0), C3Vector(NAN, 0, 0),
                            C3Vector(0, 2 * MAP_HALF_SIZE + 5, 0)}) {
    SOUNDS s;
    QueryTerrainLiquidSounds(p, 5.0f, s.Out());
    EXPECT_TRUE(s.Present().empty());
  }
}

struct LIQUIDAT {
  bool found;
  uint32_t kind = 99, tileFlag = 99;
  float level = -1.0f;
  C3Vector current = C3Vector(9, 9, 9);
};

LIQUIDAT LiquidAt(const C3Vector& p) {
  LIQUIDAT a;
  a.found = CMap::QueryLiquidAt(p, &a.kind, &a.level, &a.current, &a.tileFlag);
  return a;
}

TEST_F(TerrainLiquidTest, TheSurfaceHeightBetweenTheTilesVertices) {
  Layer(0, 0);
  SetTile(0, 0, 1 * 8 + 2, 0x84);  // row 1, column 2: water, tile flag set
  SetHeight(0, 0, 2, 1, 1.0f);
  SetHeight(0, 0, 3, 1, 2.0f);
  SetHeight(0, 0, 2, 2, 3.0f);
  SetHeight(0, 0, 3, 2, 4.0f);
  const C3Vector c = Corner(0, 0);
  // A quarter into the tile across its columns (y) and a half down its rows (x).
  const C3Vector p(c.x - 1.5f * MAP_CELL_EDGE, c.y - 2.25f * MAP_CELL_EDGE, 0.0f);
  LIQUIDAT a = LiquidAt(p);
  ASSERT_TRUE(a.found);
  EXPECT_EQ(uint32_t(LQ_WATER), a.kind);
  EXPECT_NEAR(1.0f + 0.25f + 0.5f * 2.0f, a.level, 0.01f);  // map-wide floats: a few thousandths
  EXPECT_EQ(1u, a.tileFlag);
  EXPECT_EQ(0.0f, a.current.SquaredMag());  // no flows
  // Above the water's surface: the chunk's later kinds are still tried; the tile flag
  // is the last tile byte's.
  a = LiquidAt(C3Vector(p.x, p.y, 3.0f));
  EXPECT_FALSE(a.found);
  EXPECT_EQ(1u, a.tileFlag);
  CChunkLiquid slime;
  uint8_t slimeTiles[64], slimeVerts[81 * 8];
  memset(slimeTiles, 0x07, sizeof(slimeTiles));
  const float top = 8.0f;
  for (uint32_t v = 0; v < 81; ++v) memcpy(&slimeVerts[v * 8 + 4], &top, 4);
  slime.m_tiles = slimeTiles;
  slime.m_verts = slimeVerts;
  m_chunks[0].m_liquids[LQ_SLIME] = &slime;
  a = LiquidAt(C3Vector(p.x, p.y, 3.0f));
  m_chunks[0].m_liquids[LQ_SLIME] = nullptr;
  ASSERT_TRUE(a.found);
  EXPECT_EQ(uint32_t(LQ_SLIME), a.kind);
  EXPECT_EQ(top, a.level);
  EXPECT_EQ(0u, a.tileFlag);
}

TEST_F(TerrainLiquidTest, TheSeaIsBelowZeroWhateverItsVertices) {
  Layer(0, 0);
  memset(m_tiles[0], 1, 64);
  for (uint32_t v = 0; v < 81; ++v) SetHeight(0, 0, v % 9, v / 9, 50.0f);
  const C3Vector c = Corner(0, 0);
  LIQUIDAT a = LiquidAt(C3Vector(c.x - 3, c.y - 3, -0.5f));
  ASSERT_TRUE(a.found);
  EXPECT_EQ(uint32_t(LQ_OCEAN), a.kind);
  EXPECT_EQ(0.0f, a.level);
  EXPECT_FALSE(LiquidAt(C3Vector(c.x - 3, c.y - 3, 10.0f)).found);
}

TEST_F(TerrainLiquidTest, TwoFlowsMoveAlongTheirDirectionsSumAtTheirMeanSpeed) {
  CChunkLiquid& layer = Layer(0, 0);
  memset(m_tiles[0], 4, 64);
  for (uint32_t v = 0; v < 81; ++v) SetHeight(0, 0, v % 9, v / 9, 5.0f);
  const C3Vector c = Corner(0, 0);
  const C3Vector p(c.x - 10, c.y - 10, 0);
  // Sphere centre, radius, direction, speed, two words not read.
  float flows[2][10] = {{p.x, p.y, 0, 2, 1, 0, 0, 2, 0, 0}, {p.x + 3, p.y, 0, 4, 0, 1, 0, 4, 0, 0}};
  layer.m_flows = reinterpret_cast<const uint8_t*>(flows);
  const struct {
    uint32_t count;
    C3Vector at, want;
  } cases[] = {
      {1, p, C3Vector(2, 0, 0)},
      {1, C3Vector(p.x + 3, p.y, 0), C3Vector(0, 0, 0)},
      {2, p, C3Vector(3 * 0.70710677f, 3 * 0.70710677f, 0)},
      {2, C3Vector(p.x + 5, p.y, 0), C3Vector(0, 4, 0)},
      {3, p, C3Vector(9, 9, 9)},  // left as it was
  };
  for (const auto& k : cases) {
    layer.m_flowCount = k.count;
    LIQUIDAT a = LiquidAt(k.at);
    ASSERT_TRUE(a.found);
    EXPECT_NEAR(k.want.x, a.current.x, 1e-5f) << k.count;
    EXPECT_NEAR(k.want.y, a.current.y, 1e-5f) << k.count;
  }
  // Opposed directions that cancel out: still water.
  flows[1][4] = -1;
  flows[1][5] = 0;
  flows[1][0] = p.x;
  layer.m_flowCount = 2;
  EXPECT_EQ(0.0f, LiquidAt(p).current.SquaredMag());
  layer.m_flows = nullptr;
}

TEST_F(TerrainLiquidTest, PositionsOffTheMapOrOverNoChunkHaveNoLiquid) {
  Layer(0, 0);
  memset(m_tiles[0], 4, 64);
  C3Vector unloaded;
  MapChunkCorner(kArea * 16 + 1, kArea * 16 + 1, &unloaded.x, &unloaded.y);
  for (const C3Vector& p : {C3Vector(MAP_HALF_SIZE + 1, 0, -5), C3Vector(0, -3 * MAP_HALF_SIZE, -5),
                            C3Vector(NAN, NAN, NAN), unloaded - C3Vector(1, 1, 5)})
    EXPECT_FALSE(LiquidAt(p).found);
}

TEST_F(TerrainLiquidTest, BatchesHoldTheTrianglesAboveTheBoxBottom) {
  CChunkLiquid& layer = Layer(0, 0);
  memset(m_tiles[0], 4, 64);
  for (C3Vector& v : layer.m_positions) v.z = -1.0f;
  const CiRect rect{0, 0, 1, 1};  // tiles (0..1, 0..1)
  QueryBatchReset();
  EXPECT_FALSE(ChunkLiquidCollectQueryBatch(&layer, C3Vector(0, 0, 0), rect));
  EXPECT_EQ(0u, g_queryBatchList.nBatches);

  // One vertex within the margin below the bottom, vertex 1 (row 0, column 1): the
  // second triangle of tile (0, 0) and both of tile (0, 1) use it.
  layer.m_positions[1].z = -0.019f;
  QueryBatchReset();
  EXPECT_TRUE(ChunkLiquidCollectQueryBatch(&layer, C3Vector(0, 0, 0), rect));
  ASSERT_EQ(1u, g_queryBatchList.nBatches);
  const SQueryBatch& b = QueryBatchAt(0);
  EXPECT_EQ(3u, b.triangleCount);
  EXPECT_EQ(9u, b.indexCount);
  EXPECT_EQ(0u, b.minIndex);
  EXPECT_EQ(11u, b.maxIndex);
  EXPECT_EQ(&m_chunks[0], static_cast<void*>(b.owner));
  EXPECT_EQ(Corner(0, 0).x, b.xform->d0);
  EXPECT_EQ(24u, g_queryBatchList.nIndices);  // room for the whole rectangle
  const uint16_t want[9] = {0, 10, 1, 1, 10, 11, 1, 11, 2};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(want[i], b.indices[i]) << i;
}

TEST_F(TerrainLiquidTest, AFullBatchListStillReportsTheTriangles) {
  CChunkLiquid& layer = Layer(0, 0);
  memset(m_tiles[0], 4, 64);
  QueryBatchReset();
  for (uint32_t i = 0; i < 40; ++i)
    EXPECT_TRUE(ChunkLiquidCollectQueryBatch(&layer, C3Vector(0, 0, -1), CiRect{0, 0, 7, 7}));
  EXPECT_EQ(31u, g_queryBatchList.nBatches);
  EXPECT_EQ(QUERY_OVERFLOW, g_queryBatchList.queryOverflow);
}

TEST_F(TerrainLiquidTest, RectanglesBeyondTheTilesAddNothing) {
  CChunkLiquid& layer = Layer(0, 0);
  memset(m_tiles[0], 4, 64);
  QueryBatchReset();
  for (const CiRect& r : {CiRect{-1, 0, 0, 0}, CiRect{0, 0, 8, 0}, CiRect{0, 3, 0, 2}})
    EXPECT_FALSE(ChunkLiquidCollectQueryBatch(&layer, C3Vector(0, 0, -1), r));
  EXPECT_EQ(0u, g_queryBatchList.nBatches);
}

namespace {

// Four groups in a chain of portals 0-1-2-3, every box from -10 to 10; group 2 is
// exterior. Each group's liquid is one row of tiles at height 1: group g holds type
// kTypes[g] first, then an ocean-class and an out-of-table tile.
constexpr uint8_t kTypes[4] = {4, 6, 8, 7};

uint8_t* Image(const std::vector<uint8_t>& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  memcpy(image, bytes.data(), bytes.size());
  return image;
}

class MapObjLiquidTest : public ::testing::Test {
protected:
  void SetUp() override {
    WmoRootRec root = MapObjFixtureRoot();
    root.groups.clear();
    for (int g = 0; g < 4; ++g)
      root.groups.push_back({g == 2 ? 0x8u : 0u, {{-10, -10, -10}, {10, 10, 10}}, "Room" + std::to_string(g)});
    root.portals.assign(3, {0, 4, {{1, 0, 0}, 0}});
    root.portalRefs.clear();
    // Group g's references start at 2g - 1: back to g - 1, then on to g + 1.
    for (int g = 0; g < 4; ++g) {
      if (g > 0) root.portalRefs.push_back({uint16_t(g - 1), uint16_t(g - 1), -1});
      if (g < 3) root.portalRefs.push_back({uint16_t(g), uint16_t(g + 1), 1});
    }
    SStrCopy(m_mapObj.m_fileName, "World\\Chain.wmo", sizeof(m_mapObj.m_fileName));
    std::vector<uint8_t> rootBytes = MapWriteWmoRoot(root);
    m_mapObj.m_image = Image(rootBytes);
    m_mapObj.m_imageSize = uint32_t(rootBytes.size());
    ASSERT_TRUE(ReadMapObjRoot(&m_mapObj, nullptr));
    for (int g = 0; g < 4; ++g) {
      WmoGroupRec group = MapObjFixtureGroup(root, 1);
      group.nameOffset = MapWmoGroupNameOffset(root, size_t(g));
      group.flags = root.groups[size_t(g)].flags;
      group.box = root.groups[size_t(g)].box;
      group.firstPortalRef = uint16_t(g == 0 ? 0 : 2 * g - 1);
      group.portalRefCount = uint16_t(g == 0 || g == 3 ? 1 : 2);
      WmoLiquidRec& l = group.liquid;
      l.xverts = 4;
      l.yverts = 2;
      l.xtiles = 3;
      l.ytiles = 1;
      l.corner = {float(g), 0, 0};
      l.depths.assign(8, 0);
      l.heights.assign(8, 1.0f);
      l.tiles = {kTypes[g], 0x41, 13};
      l.sizeField = ~0u;
      m_groups.push_back(MapWriteWmoGroup(group));
    }
  }
  void Load(int g) {
    CMapObjGroup* group = m_mapObj.m_groupPtrList[g];
    group->m_image = Image(m_groups[size_t(g)]);
    group->m_imageSize = uint32_t(m_groups[size_t(g)].size());
    ASSERT_TRUE(ReadMapObjGroup(group, {false, false}, nullptr));
  }
  SOUNDS Query(const C3Vector& p, uint32_t* exterior) {
    SOUNDS s;
    *exterior = LIQUID_SOUND_NO_EXTERIOR;
    QueryMapObjLiquidSounds(&m_mapObj, 0, 0, 0, exterior, p, s.Out());
    return s;
  }

  CMapObj m_mapObj;
  std::vector<std::vector<uint8_t>> m_groups;
};

}  // namespace

TEST_F(MapObjLiquidTest, PortalsAreFollowedTwoDeepAndNeverBack) {
  for (int g = 0; g < 4; ++g) Load(g);
  uint32_t exterior;
  SOUNDS s = Query(C3Vector(0, 0, 0), &exterior);
  // Group 3 lies three portals away; the ocean-class and out-of-table tiles count nowhere.
  EXPECT_EQ((std::vector<uint32_t>{4, 6, 8}), s.Present());
  EXPECT_EQ(2u, exterior);
  // Group 1's corner is (1, 0, 0): its tile's vertex lies one to the east.
  EXPECT_FLOAT_EQ(1.0f, s.delta[6].x);
  EXPECT_FLOAT_EQ(1.0f, s.delta[6].z);
  EXPECT_FLOAT_EQ(2.0f, s.distSq[6]);
}

TEST_F(MapObjLiquidTest, GroupsNotLoadedOrNotHoldingThePointStopTheWalk) {
  Load(0);
  Load(2);
  uint32_t exterior;
  EXPECT_EQ((std::vector<uint32_t>{4}), Query(C3Vector(0, 0, 0), &exterior).Present());
  EXPECT_EQ(LIQUID_SOUND_NO_EXTERIOR, exterior);
  Load(1);
  // On a box face: outside every group.
  EXPECT_TRUE(Query(C3Vector(10, 0, 0), &exterior).Present().empty());
  EXPECT_EQ(3u, Query(C3Vector(9.9f, 0, 0), &exterior).Present().size());
}

namespace {

void ReadHut(CMapObj* hut) {
  std::vector<MapFile> files = MapSampleHutFiles();
  SStrCopy(hut->m_fileName, kMapSampleHut, sizeof(hut->m_fileName));
  hut->m_image = Image(files[0].bytes);
  hut->m_imageSize = uint32_t(files[0].bytes.size());
  ASSERT_TRUE(ReadMapObjRoot(hut, nullptr));
  for (uint32_t g = 0; g < 2; ++g) {
    CMapObjGroup* group = hut->m_groupPtrList[g];
    group->m_image = Image(files[g + 1].bytes);
    group->m_imageSize = uint32_t(files[g + 1].bytes.size());
    ASSERT_TRUE(ReadMapObjGroup(group, {false, false}, nullptr)) << g;
  }
}

}  // namespace

// The sample's hut reads whole; from its room the basin is heard and the shell beyond
// the doorway is the exterior one portal away.
TEST(SampleHutLiquid, TheRoomsBasinAndTheShellBeyondTheDoor) {
  CMapObj hut;
  ReadHut(&hut);
  SOUNDS s;
  uint32_t exterior = LIQUID_SOUND_NO_EXTERIOR;
  QueryMapObjLiquidSounds(&hut, 1, 1, 0, &exterior, C3Vector(1, 1, 1), s.Out());
  EXPECT_EQ((std::vector<uint32_t>{0}), s.Present());
  EXPECT_EQ(1u, exterior);
  EXPECT_FLOAT_EQ(kMapSampleHutBasinZ - 1.0f, s.delta[0].z);
}

// A placed hut over terrain water: the basin answers first (tile flag 0), its level
// taken to world space; beside the basin the terrain's water answers.
TEST_F(TerrainLiquidTest, ABuildingsLiquidWinsOverTheTerrainsUnderIt) {
  Layer(0, 0);
  memset(m_tiles[0], 0x84, 64);
  for (uint32_t v = 0; v < 81; ++v) SetHeight(0, 0, v % 9, v / 9, 10.0f);
  CMapObj hut;
  ReadHut(&hut);
  CMapObjDef def;
  def.m_mapObj = &hut;
  const C3Vector at = Corner(0, 0) - C3Vector(16, 16, -2);
  def.m_mat.d0 = at.x;
  def.m_mat.d1 = at.y;
  def.m_mat.d2 = at.z;
  def.m_invMat.d0 = -at.x;
  def.m_invMat.d1 = -at.y;
  def.m_invMat.d2 = -at.z;
  CMap::s_mapObjDefHash.LinkNode(&def, BTPL_LINK_BEFORE);
  LIQUIDAT basin = LiquidAt(at + C3Vector(kMapSampleHutBasinX + 1, kMapSampleHutBasinY + 1, 0.1f));
  LIQUIDAT beside = LiquidAt(at + C3Vector(-3, -3, 0.1f));
  const C3Vector inBasin = at + C3Vector(kMapSampleHutBasinX + 1, kMapSampleHutBasinY + 1, 0.1f);
  uint32_t type = 99;
  float level = 0;
  C3Vector current;
  EXPECT_TRUE(CWorld::GetLiquidAtPoint(&inBasin, &type, &level, &current));
  EXPECT_EQ(uint32_t(LQ_WATER), type);
  EXPECT_FLOAT_EQ(basin.level, level);
  CMap::s_mapObjDefHash.UnlinkNode(&def);
  ASSERT_TRUE(basin.found);
  EXPECT_EQ(0u, basin.tileFlag);
  EXPECT_FLOAT_EQ(at.z + kMapSampleHutBasinZ, basin.level);
  ASSERT_TRUE(beside.found);
  EXPECT_EQ(1u, beside.tileFlag);
  EXPECT_NEAR(10.0f, beside.level, 0.01f);
}
