// Segment queries over terrain chunks placed in the area table: the cell walk, the
// terrain triangles and holes, unloaded and off-map ground, doodads tested once per
// query, the hit-plane form, and the zone id at a position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DBClient.h"
#include "MapEntity.h"
#include "MapGeometry.h"
#include "MapObj.h"
#include "MapObjQueryDouble.h"
#include "MapQueries.h"
#include "MapSceneObjs.h"
#include "MapState.h"
#include "ModelQueryDouble.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"
#include "WorldState.h"
#include "WorldTestTables.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;

namespace {

// Chunk (512, 512) has its corner at about (0, 0); its cells run towards -x and -y.
constexpr int32_t kGx = 512, kGy = 512;

// The world point at the middle of a cell of chunk (kGx, kGy), at height z.
C3Vector CellMiddle(float col, float row, float z) {
  float cx, cy;
  MapChunkCorner(kGx, kGy, &cx, &cy);
  return C3Vector(cx - (row + 0.5f) * MAP_CELL_EDGE, cy - (col + 0.5f) * MAP_CELL_EDGE, z);
}

std::vector<std::pair<uint32_t, uint32_t>> Cells() {
  std::vector<std::pair<uint32_t, uint32_t>> cells;
  for (uint32_t i = 0; i + 1 < CMapQueries::s_segmentCellCount; i += 2)
    cells.emplace_back(CMapQueries::s_segmentCells[i], CMapQueries::s_segmentCells[i + 1]);
  return cells;
}

class WorldQuerySegment : public ::testing::Test {
protected:
  void SetUp() override {
    m_saveEnables = CWorldState::s_enables;
    m_chunk = m_terrain.AddChunk(kGx, kGy, 2.0f, WorldQueryTerrain::Flat, 12);
  }
  void TearDown() override {
    CWorldState::s_enables = m_saveEnables;
    ModelQueryDoubleSet(nullptr);
    MapObjQueryDoubleSet(nullptr);
  }
  WorldQueryTerrain m_terrain;
  CMapChunk* m_chunk = nullptr;
  uint32_t m_saveEnables = 0;
};

TEST_F(WorldQuerySegment, CellWalkListsTheCellsInOrder) {
  uint32_t x0 = m_chunk->m_cellX, y0 = m_chunk->m_cellY;
  // Inside one cell: one pair; straight down: one pair.
  CMapQueries::BuildSegmentCells(CellMiddle(1, 1, 5), CellMiddle(1.3f, 1.2f, 0));
  EXPECT_EQ(Cells(), (std::vector<std::pair<uint32_t, uint32_t>>{{x0 + 1, y0 + 1}}));
  CMapQueries::BuildSegmentCells(CellMiddle(2, 3, 50), CellMiddle(2, 3, -50));
  EXPECT_EQ(Cells(), (std::vector<std::pair<uint32_t, uint32_t>>{{x0 + 2, y0 + 3}}));
  // Along one column: every row from the start to the end.
  CMapQueries::BuildSegmentCells(CellMiddle(2, 5, 0), CellMiddle(2, 1, 0));
  EXPECT_EQ(Cells(), (std::vector<std::pair<uint32_t, uint32_t>>{
                         {x0 + 2, y0 + 5}, {x0 + 2, y0 + 4}, {x0 + 2, y0 + 3}, {x0 + 2, y0 + 2}, {x0 + 2, y0 + 1}}));
  // A diagonal over two columns: the start cell first, then the cells where it
  // leaves each column and one column beyond the end.
  CMapQueries::BuildSegmentCells(CellMiddle(0, 0, 0), CellMiddle(2, 1, 0));
  EXPECT_EQ(Cells(), (std::vector<std::pair<uint32_t, uint32_t>>{
                         {x0, y0}, {x0 + 1, y0}, {x0 + 1, y0 + 1}, {x0 + 2, y0 + 1}, {x0 + 3, y0 + 1}}));
  // Ending in another row than the last column's crossing: the end cell comes last.
  CMapQueries::BuildSegmentCells(CellMiddle(0, 0, 0), CellMiddle(2, 1.45f, 0));
  auto cells = Cells();
  EXPECT_EQ(cells.front(), std::make_pair(x0, y0));
  bool beyond = false;
  for (auto& c : cells) beyond |= c.first == x0 + 3;
  EXPECT_TRUE(beyond);
}

TEST_F(WorldQuerySegment, TerrainHits) {
  struct Case {
    const char* what;
    C3Vector p0, p1;
    float t;
    uint32_t flags;
    bool hit;
    float tOut;
  };
  const C3Vector above = CellMiddle(3, 3, 12), below = CellMiddle(3, 3, -8);
  const Case cases[] = {
      {"straight down onto the ground at 2", above, below, 1.0f, 0x111, true, 0.5f},
      {"the limit short of the ground", above, below, 0.4f, 0x111, false, 0.4f},
      {"a hit at exactly the limit does not count", above, below, 0.5f, 0x111, false, 0.5f},
      {"t = 0 never hits", above, below, 0.0f, 0x111, false, 0.0f},
      {"a start on the ground counts", CellMiddle(3, 3, 2), below, 1.0f, 0x111, true, 0.0f},
      {"upwards through the ground", below, above, 1.0f, 0x111, true, 0.5f},
      {"no terrain bit", above, below, 1.0f, 0x11, false, 1.0f},
      {"a slanted segment", CellMiddle(0, 0, 12), CellMiddle(6, 5, -8), 1.0f, 0x100, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float t = c.t;
    C3Vector hit(7, 7, 7);
    bool got = CWorldQueries::IntersectSegment(&c.p0, &c.p1, &hit, &t, c.flags);
    EXPECT_EQ(got, c.hit);
    EXPECT_NEAR(t, c.tOut, 1e-5f);
    EXPECT_NEAR(hit.z, c.hit ? 2.0f : 7.0f, 1e-3f);
  }
}

TEST_F(WorldQuerySegment, GroundThatCannotBeExaminedAnswersNothing) {
  // Holes cover 2 x 2 cells each: bit 0 is cells (0..1, 0..1).
  m_terrain.AddChunk(kGx + 1, kGy, 2.0f, WorldQueryTerrain::Flat, 12, 0x0001);
  float cx, cy;
  MapChunkCorner(kGx + 1, kGy, &cx, &cy);
  struct Case {
    const char* what;
    C3Vector p0, p1;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // From the loaded chunk into the unloaded one beside it (towards +x): the ground
  // crossed before the edge is dropped too.
  const C3Vector edge = CellMiddle(3, 0, 0);
  const Case cases[] = {
      {"a hole cell", C3Vector(cx - 2, cy - 2, 12), C3Vector(cx - 2, cy - 2, -8)},
      {"into an unloaded chunk", C3Vector(edge.x - 1, edge.y, 3), C3Vector(edge.x + 20, edge.y, -30)},
      {"beyond the map's far edge", C3Vector(-17100, 0, 10), C3Vector(-17100, 0, -10)},
      {"beyond the map's near edge", C3Vector(17100, 0, 10), C3Vector(17100, 0, -10)},
      {"from the map to far away", CellMiddle(3, 3, 12), C3Vector(-1e30f, 1e30f, -8)},
      {"not a number", C3Vector(nan, 0, 10), C3Vector(0, 0, -10)},
      {"no length", CellMiddle(3, 3, 2), CellMiddle(3, 3, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float t = 1.0f;
    C3Vector hit;
    EXPECT_FALSE(CWorldQueries::IntersectSegment(&c.p0, &c.p1, &hit, &t, 0x111));
    EXPECT_EQ(t, 1.0f);
  }
  // The same crossing once the chunk beside it is loaded.
  m_terrain.AddChunk(kGx, kGy - 1, 2.0f, WorldQueryTerrain::Flat, 12);
  float t = 1.0f;
  C3Vector hit, p0(edge.x - 1, edge.y, 3), p1(edge.x + 20, edge.y, -30);
  EXPECT_TRUE(CWorldQueries::IntersectSegment(&p0, &p1, &hit, &t, 0x111));
}

TEST_F(WorldQuerySegment, LimitOutsideTheUnitRangeIsFatal) {
  C3Vector p0 = CellMiddle(3, 3, 12), p1 = CellMiddle(3, 3, -8), hit;
  float t = 1.0000001f;
  EXPECT_DEATH(CWorldQueries::IntersectSegment(&p0, &p1, &hit, &t, 0x111), "dist");
}

// Doodad placements linked to chunks, hit through the installed model test.
struct TestDoodad {
  CMapDoodadDef def;
  CMapBaseObjLink links[2];
  uint32_t linkCount = 0;
  TestDoodad(const C3Vector& at, uint16_t flags) {
    def.m_flags = flags;
    def.m_model = reinterpret_cast<HMODEL>(uintptr_t(0x10));
    def.m_bounds = NQuorrel::CAaBox(at - C3Vector(40, 40, 1), at + C3Vector(1, 1, 20));
  }
  void Link(CMapChunk* chunk) {
    CMapBaseObjLink& l = links[linkCount++];
    l.m_owner = &def;
    l.m_ref = chunk;
    chunk->m_doodadDefLinkList.LinkNode(&l, BTPL_LINK_BEFORE);
  }
  ~TestDoodad() {
    for (uint32_t i = 0; i < linkCount; ++i) links[i].m_refLink.Unlink();
  }
};

int s_modelCalls = 0;

TEST_F(WorldQuerySegment, DoodadsAreTestedOncePerQueryUnlessHiddenOrIncomplete) {
  CMapChunk* next = m_terrain.AddChunk(kGx + 1, kGy, 2.0f, WorldQueryTerrain::Flat, 12);
  MODELQUERYDOUBLE queries = {};
  queries.intersectCollision = [](HMODEL, const NQuorrel::C44Matrix&, const C3Vector&, const C3Vector&, float* t) {
    ++s_modelCalls;
    *t = 0.25f;
    return true;
  };
  ModelQueryDoubleSet(&queries);
  float cx, cy;
  MapChunkCorner(kGx + 1, kGy, &cx, &cy);
  // Across both chunks, well above the ground.
  C3Vector p0 = CellMiddle(4, 4, 10), p1(cx - 10, cy - 10, 10);
  struct Case {
    const char* what;
    uint16_t flags;
    int calls;
    bool hit;
  };
  const Case cases[] = {
      {"ready", MAPOBJ_FLAG_COMPLETE, 1, true},
      {"hidden", MAPOBJ_FLAG_COMPLETE | 0x0800, 0, false},
      {"not ready", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDoodad doodad(CellMiddle(4, 4, 2), c.flags);
    doodad.Link(m_chunk);
    doodad.Link(next);
    s_modelCalls = 0;
    float t = 1.0f;
    C3Vector hit;
    EXPECT_EQ(CWorldQueries::IntersectSegment(&p0, &p1, &hit, &t, 0x111), c.hit);
    EXPECT_EQ(s_modelCalls, c.calls);
    EXPECT_FLOAT_EQ(t, c.hit ? 0.25f : 1.0f);
  }
}

TEST_F(WorldQuerySegment, HitPlane) {
  C3Vector top = CellMiddle(3, 3, 12);
  C4Plane plane(C3Vector(0, 0, 1), 0);
  // Shortened to three quarters, 12 to -3: the ground at 2 lies 10/15 of the way.
  CMapSegment seg{top, CellMiddle(3, 3, -8)};
  float t = 0.75f;
  EXPECT_TRUE(CWorldQueries::Intersect(&seg, &t, &plane, 0x111));
  EXPECT_NEAR(t, 0.5f, 1e-5f);
  EXPECT_NEAR(plane.normal.z, 1.0f, 1e-5f);
  EXPECT_NEAR(plane.distance, -2.0f, 1e-4f);
  // Shorter than 0.01: no hit, the plane as preset.
  C4Plane preset(C3Vector(0, 0, 1), 0);
  CMapSegment tiny{CellMiddle(3, 3, 2.002f), CellMiddle(3, 3, 1.997f)};
  t = 1.0f;
  EXPECT_FALSE(CWorldQueries::Intersect(&tiny, &t, &preset, 0x111));
  EXPECT_EQ(preset.distance, 0.0f);
  EXPECT_EQ(t, 1.0f);
}

// A map-object placement whose test reports the fraction the test sets.
float s_mapObjT = 1.0f;

// Sorted by (map-object id, name set, group id); word 10 the area id.
void LoadAreaRecords() {
  dbtest::KdbcWriter rows(WMOAreaTableRec::kColumnKinds);
  auto row = [&](int32_t id, int32_t mapObjId, int32_t nameSet, int32_t group, int32_t area, const char* name) {
    rows.Row().I32(id).I32(mapObjId).I32(nameSet).I32(group);
    for (int i = 4; i < 10; ++i) rows.I32(0);
    rows.I32(area);
    for (int i = 0; i < 8; ++i) rows.Str(i == 0 ? name : "");
    rows.I32(0);
  };
  row(1, 7, 0, -1, 13, "Hut Hollow");
  row(2, 7, 1, -1, 0, "No area");
  row(3, 9, 0, -1, 14, "Other");
  LoadTestTable(&g_wMOAreaTableDB, rows);
}

class WorldQueryAreaId : public WorldQuerySegment {
protected:
  void SetUp() override {
    WorldQuerySegment::SetUp();
    if (!g_wMOAreaTableDB.IsLoaded()) LoadAreaRecords();
    m_header.mapObjId = 7;
    m_mapObj.m_header = &m_header;
    m_def.m_mapObj = &m_mapObj;
    CMapState::s_mapObjDefHash.LinkNode(&m_def, BTPL_LINK_BEFORE);
    MAPOBJQUERYDOUBLE hooks = MapObjQueryDoubleMissAll();
    hooks.intersectSegment = [](CMapObj*, const NQuorrel::C44Matrix*, CMapBaseObj*, const C3Vector&, const C3Vector&,
                                uint32_t, uint32_t, float* t, CMapObjSegmentHit*, bool) {
      if (!(s_mapObjT < *t)) return false;
      *t = s_mapObjT;
      return true;
    };
    MapObjQueryDoubleSet(&hooks);
    CWorldState::s_enables |= CWorldState::Enable_MapObjects;
  }
  void TearDown() override {
    CMapState::s_mapObjDefHash.UnlinkNode(&m_def);
    m_def.m_mapObj = nullptr;
    m_mapObj.m_header = nullptr;
    WorldQuerySegment::TearDown();
  }
  MOHEADER m_header = {};
  CMapObj m_mapObj;
  CMapObjDef m_def;
};

TEST_F(WorldQueryAreaId, TheNearerBuildingDecidesUnlessTheTerrainTies) {
  // Standing 0.5 above the ground at 2: the terrain lies 0.83 down the 1760.33 probe.
  const C3Vector at = CellMiddle(3, 3, 2.5f);
  const float terrainT = 0.83f / 1760.33f;
  struct Case {
    const char* what;
    float mapObjT;
    uint16_t nameSet;
    int32_t area;
  };
  const Case cases[] = {
      {"no building", 1.0f, 0, 12},
      {"a floor above the ground", terrainT * 0.5f, 0, 13},
      {"a floor below the ground", terrainT * 1.5f, 0, 12},
      {"a record with area id 0", terrainT * 0.5f, 1, 12},
      {"no record", terrainT * 0.5f, 5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_mapObjT = c.mapObjT;
    m_def.m_nameSet = c.nameSet;
    EXPECT_EQ(CWorldQueries::GetAreaId(&at), c.area);
  }
  // On equal fractions the terrain wins: the floor reports the terrain's own fraction.
  C3Vector p0(at.x, at.y, at.z + 0.33f), p1(at.x, at.y, at.z - 1760.0f);
  float t = 1.0f;
  ASSERT_TRUE(CMapQueries::IntersectTerrainSegment(p0, p1, &t, 0x111, nullptr));
  s_mapObjT = t;
  m_def.m_nameSet = 0;
  EXPECT_EQ(CWorldQueries::GetAreaId(&at), 12);
  // A segment query takes the floor at that fraction: the terrain must be nearer.
  float segT = 1.0f;
  EXPECT_TRUE(CMapQueries::IntersectMapObjDefs(p0, p1, 0x111, 0, &segT, nullptr, nullptr, nullptr));
  EXPECT_FALSE(CMapQueries::IntersectTerrainSegment(p0, p1, &segT, 0x111, nullptr));
  // With map objects switched off only the terrain counts.
  s_mapObjT = terrainT * 0.5f;
  CWorldState::s_enables &= ~CWorldState::Enable_MapObjects;
  EXPECT_EQ(CWorldQueries::GetAreaId(&at), 12);
}

TEST_F(WorldQueryAreaId, OffTheMapIsArea0) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const C3Vector cases[] = {C3Vector(-17100, 0, 0), C3Vector(17100, 17100, 0), C3Vector(nan, nan, nan),
                            CellMiddle(3, 3, 2) + C3Vector(100, 0, 0)};
  s_mapObjT = 1.0f;
  for (const C3Vector& p : cases) EXPECT_EQ(CWorldQueries::GetAreaId(&p), 0);
}

TEST_F(WorldQueryAreaId, AreaTableLookupAndNames) {
  const WMOAreaTableRec* row = nullptr;
  EXPECT_TRUE(WMOAreaTableLookup(9, 0, -1, &row));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_col10, 14);
  EXPECT_FALSE(WMOAreaTableLookup(8, 0, -1, &row));
  EXPECT_EQ(row, nullptr);
  EXPECT_STREQ(WMOAreaTableGetName(7, 0, -1), "Hut Hollow");
  EXPECT_STREQ(WMOAreaTableGetName(7, 0, 3), "");
}

TEST_F(WorldQuerySegment, TerrainShadow) {
  // Texels (x, y) with x odd are shadowed; a chunk without a full map has none.
  const C3Vector at = CellMiddle(0.1f, 0.1f, 0);
  EXPECT_FALSE(CMapQueries::IsInTerrainShadow(at));
  m_terrain.SetShadow(m_chunk, [](uint32_t x, uint32_t) { return (x & 1) != 0; });
  float cx, cy;
  MapChunkCorner(kGx, kGy, &cx, &cy);
  // Texel columns run along -y, 1.92 per unit: texel 0 then texel 1.
  EXPECT_FALSE(CMapQueries::IsInTerrainShadow(C3Vector(cx - 1, cy - 0.25f, 0)));
  EXPECT_TRUE(CMapQueries::IsInTerrainShadow(C3Vector(cx - 1, cy - 0.75f, 0)));
  m_chunk->m_mcshSize = 100;
  EXPECT_FALSE(CMapQueries::IsInTerrainShadow(C3Vector(cx - 1, cy - 0.75f, 0)));
  EXPECT_FALSE(CMapQueries::IsInTerrainShadow(C3Vector(-17100, 0, 0)));
}

TEST_F(WorldQuerySegment, GroundTypeOfTheCellsLayer) {
  if (!g_groundEffectTextureDB.IsLoaded()) {
    dbtest::KdbcWriter rows(GroundEffectTextureRec::kColumnKinds);
    rows.Row().I32(3).I32(0).I32(0).I32(0).Str("").I32(0).I32(0).I32(0).I32(0).I32(0).I32(7);
    LoadTestTable(&g_groundEffectTextureDB, rows);
  }
  // Layer 0 without an effect, 1 with effect 3, 2 with effect 5 (no row); row 0 of the
  // layer map: cells 0..3 use layers 0, 1, 2, 3.
  const SMLayer layers[3] = {{0, 0, 0, 0xFFFF}, {0, 0, 0, 3}, {0, 0, 0, 5}};
  const uint16_t map[8] = {0 | 1 << 2 | 2 << 4 | 3 << 6, 1 << 8, 0, 0, 0, 0, 0, 0};
  m_chunk->m_mcly = layers;
  m_chunk->m_nLayers = 3;
  m_chunk->m_cellLayerMap = map;
  struct Case {
    const char* what;
    float col, row;
    bool found;
  };
  const Case cases[] = {
      {"a layer with an effect", 1, 0, true},
      {"a layer without an effect", 0, 0, false},
      {"an effect without a row", 2, 0, false},
      {"a layer past the chunk's layers", 3, 0, false},
      {"a hole cell", 4, 1, false},
  };
  SMChunk header{};
  header.holes = 0x0004;  // cells (4..5, 0..1)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_chunk->m_header = c.row ? &header : nullptr;
    uint32_t type = 0;
    EXPECT_EQ(CMapQueries::GetGroundTypeAt(CellMiddle(c.col, c.row, 0), &type), c.found);
    EXPECT_EQ(type, c.found ? 7u : 0u);
  }
  m_chunk->m_header = nullptr;
  m_chunk->m_mcly = nullptr;
  m_chunk->m_nLayers = 0;
  m_chunk->m_cellLayerMap = nullptr;
}

TEST_F(WorldQuerySegment, EntityLiquidIsWhatItsLastMoveFound) {
  CMapEntity entity;
  int32_t type = -1, flag = -1;
  float level = -1.0f;
  C3Vector surface(9, 9, 9);
  EXPECT_FALSE(CWorldQueries::GetEntityLiquid(&entity, &type, &level, &surface, &flag));
  EXPECT_EQ(type, -1);
  entity.m_location = ENTITY_LOC_IN_LIQUID | ENTITY_LOC_LIQUID_DEEP;
  entity.m_liquidType = 2;
  entity.m_liquidHeight = 4.5f;
  entity.m_liquidNormal = C3Vector(0, 0, 1);
  EXPECT_TRUE(CWorldQueries::GetEntityLiquid(&entity, &type, &level, &surface, &flag));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(level, 4.5f);
  EXPECT_EQ(surface.z, 1.0f);
  EXPECT_EQ(flag, 1);
}

}  // namespace
