// Group liquid surfaces and vertex colours, and the map object's liquid entries.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "MapObj.h"
#include "MapObjFixture.h"
#include "MapObjRead.h"
#include "SMem.h"
#include "TwoRoomWmo.h"

namespace {

using NQuorrel::C3Vector;

constexpr float kStep = 4.1666665f;

uint8_t* Copy(const std::vector<uint8_t>& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  memcpy(image, bytes.data(), bytes.size());
  return image;
}

// The fixture's hall (colours) and pool, the pool's surface 2 x 2 tiles from (0, -4):
// tile 0 kind 0, tile 1 kind 1 with flag 0x40, tile 2 kind 3, tile 3 none; heights
// i + 10 j + 1 at vertex (i, j).
class MapObjLiquidTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_root = MapObjFixtureRoot();
    m_root.groups[1].box = {{-1, -5, -1}, {10, 10, 30}};
    for (int g = 0; g < 2; ++g) m_groups[g] = MapObjFixtureGroup(m_root, g);
    WmoLiquidRec& l = m_groups[1].liquid;
    l.xverts = l.yverts = 3;
    l.xtiles = l.ytiles = 2;
    l.depths.assign(9, 0);
    l.heights.clear();
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) l.heights.push_back(float(i + 10 * j + 1));
    l.tiles = {0x00, 0x41, 0x03, 0x0F};
    l.sizeField = ~0u;
    m_groups[0].colours = {0x80102030, 0x40FF0000, 0x00000010, 0xFFFFFFFF};
  }
  void Load() {
    std::vector<uint8_t> root = MapWriteWmoRoot(m_root);
    m_mapObj.m_image = Copy(root);
    m_mapObj.m_imageSize = uint32_t(root.size());
    ASSERT_TRUE(ReadMapObjRoot(&m_mapObj, nullptr));
    for (uint32_t g = 0; g < 2; ++g) {
      std::vector<uint8_t> bytes = MapWriteWmoGroup(m_groups[g]);
      CMapObjGroup* group = m_mapObj.m_groupPtrList[g];
      group->m_image = Copy(bytes);
      group->m_imageSize = uint32_t(bytes.size());
      ASSERT_TRUE(ReadMapObjGroup(group, {true, false}, nullptr));
    }
    m_pool = m_mapObj.GetGroup(1);
    m_hall = m_mapObj.GetGroup(0);
  }
  // A point at (fx, fy) of the grid in tile units from the corner.
  static C3Vector At(float fx, float fy, float z) { return C3Vector(fx * kStep, -4.0f + fy * kStep, z); }

  WmoRootRec m_root;
  WmoGroupRec m_groups[2];
  CMapObj m_mapObj;
  CMapObjGroup* m_pool = nullptr;
  CMapObjGroup* m_hall = nullptr;
};

}  // namespace

TEST_F(MapObjLiquidTest, LevelIsInterpolatedInsideTheTile) {
  Load();
  uint32_t liquid = 99;
  float level = 0;
  C3Vector v(1, 1, 1);
  ASSERT_TRUE(m_pool->GetLiquidLevel(At(0.5f, 0.25f, 0.0f), &liquid, &level, &v));
  // a = 1.5, b = 11.5, level = a + 0.25 (b - a).
  EXPECT_NEAR(level, 4.0f, 1e-4f);
  EXPECT_EQ(liquid, 0u);
  EXPECT_EQ(v, C3Vector(0, 0, 0));
  // Above the surface: nothing.
  EXPECT_FALSE(m_pool->GetLiquidLevel(At(0.5f, 0.25f, 4.1f), &liquid, &level, &v));
  // Tile 2 (kind 3) gives its class.
  ASSERT_TRUE(m_pool->GetLiquidLevel(At(0.5f, 1.5f, 0.0f), &liquid, &level, &v));
  EXPECT_EQ(liquid, 3u);
}

TEST_F(MapObjLiquidTest, TileEdgesClassOneAndEmptyTiles) {
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  struct Case {
    float x, y;
    bool has;
  } cases[] = {
      {0.0f, 0.0f, true},     // on the lower grid lines: tile 0
      {-0.01f, 0.5f, false},  // left of the corner
      {1.5f, 0.5f, false},    // class 1 never reports
      {1.5f, 1.5f, false},    // no liquid
      {2.01f, 0.5f, false},   // past the grid
      {0.5f, 2.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(m_pool->GetLiquidLevel(At(c.x, c.y, -100.0f), &liquid, &level, &v), c.has);
  }
}

// A group whose header names a liquid reports it everywhere, with the largest level.
TEST_F(MapObjLiquidTest, HeaderLiquidTypeAnswersEverywhere) {
  m_groups[0].liquidType = 3;
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  ASSERT_TRUE(m_hall->GetLiquidLevel(C3Vector(1e6f, -1e6f, 5), &liquid, &level, &v));
  EXPECT_EQ(liquid, 3u);
  EXPECT_EQ(level, FLT_MAX);
}

// The camera's question of the group it stands in: the kind under the surface, none
// above it, outside the grid or in a group without liquid.
TEST_F(MapObjLiquidTest, TheCamerasLiquidIsTheGroupsOwn) {
  m_groups[0].liquidType = LIQUID_NONE;
  Load();
  struct Case {
    const char* what;
    CMapObjGroup* group;
    C3Vector at;
    uint32_t liquid;
  } const cases[] = {
      {"under the water", m_pool, At(0.5f, 0.25f, 0.0f), 0},
      {"under the slime", m_pool, At(0.5f, 1.5f, 0.0f), 3},
      {"above the surface", m_pool, At(0.5f, 0.25f, 4.1f), LIQUID_NONE},
      {"past the grid", m_pool, At(2.5f, 0.5f, 0.0f), LIQUID_NONE},
      {"a dry group", m_hall, C3Vector(1, 1, 1), LIQUID_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.liquid, c.group->GetLiquid(c.at)) << c.what;
}

TEST_F(MapObjLiquidTest, TileFlagAndTypeAnswers) {
  m_groups[0].liquidType = 15;
  Load();
  uint32_t flag = 7;
  EXPECT_TRUE(m_pool->GetLiquidTileFlag(At(1.5f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 1u);
  EXPECT_TRUE(m_pool->GetLiquidTileFlag(At(0.5f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 0u);
  flag = 7;
  EXPECT_TRUE(m_pool->GetLiquidTileFlag(At(-1.0f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 7u);
  EXPECT_TRUE(m_hall->GetLiquidTileFlag(At(0.5f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(m_pool->GetLiquidType(), 0u);
  EXPECT_EQ(m_hall->GetLiquidType(), LIQUID_NONE);
}

// A surface without any liquid tile has no type to draw (nothing is drawn).
TEST_F(MapObjLiquidTest, SurfaceWithoutLiquidTilesHasNoType) {
  m_groups[1].liquid.tiles = {0x0F, 0x0F, 0x4F, 0x0F};
  Load();
  EXPECT_EQ(m_pool->GetLiquidType(), LIQUID_NONE);
}

// A surface without tiles answers nothing and has nothing to draw.
TEST_F(MapObjLiquidTest, SurfaceWithoutTilesAnswersNothing) {
  WmoLiquidRec& l = m_groups[1].liquid;
  l.xtiles = l.ytiles = 0;
  l.tiles.clear();
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  EXPECT_FALSE(m_pool->GetLiquidLevel(At(0.5f, 0.5f, -100), &liquid, &level, &v));
  EXPECT_EQ(m_pool->GetLiquidType(), LIQUID_NONE);
  TSGrowableArray<NQuorrel::CFacet> facets;
  EXPECT_FALSE(m_pool->CollectLiquidFacets(&facets, {At(-5, -5, -50), At(5, 5, 50)}, nullptr));
  uint32_t flag = 7;
  EXPECT_TRUE(m_pool->GetLiquidTileFlag(At(0.5f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 7u);
}

// Non-finite corners, heights and boxes from damaged files answer nothing and never
// index outside the grid.
TEST_F(MapObjLiquidTest, NonFiniteValuesAnswerNothing) {
  const float nan = std::nanf("");
  m_groups[1].liquid.corner.x = nan;
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  EXPECT_FALSE(m_pool->GetLiquidLevel(At(0.5f, 0.5f, -100), &liquid, &level, &v));
  TSGrowableArray<NQuorrel::CFacet> facets;
  EXPECT_FALSE(m_pool->CollectLiquidFacets(&facets, {At(-5, -5, -50), At(5, 5, 50)}, nullptr));
}

TEST_F(MapObjLiquidTest, NonFiniteQueriesAnswerNothing) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  m_groups[1].liquid.heights[4] = nan;
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  for (C3Vector p : {C3Vector(nan, 0, 0), C3Vector(0, nan, 0), C3Vector(inf, -4, 0), C3Vector(-inf, -4, 0)}) {
    EXPECT_FALSE(m_pool->GetLiquidLevel(p, &liquid, &level, &v));
    uint32_t flag = 7;
    EXPECT_TRUE(m_pool->GetLiquidTileFlag(p, &flag));
    EXPECT_EQ(flag, 7u);
  }
  // A NaN height leaves no level where it is used.
  EXPECT_FALSE(m_pool->GetLiquidLevel(At(0.5f, 0.5f, -100), &liquid, &level, &v));
  TSGrowableArray<NQuorrel::CFacet> facets;
  EXPECT_FALSE(m_pool->CollectLiquidFacets(&facets, {C3Vector(nan, nan, nan), C3Vector(nan, nan, nan)}, nullptr));
  EXPECT_FALSE(m_pool->CollectLiquidFacets(&facets, {C3Vector(-inf, -inf, 0), C3Vector(-inf, -inf, 1)}, nullptr));
  // Every facet over the grid has a finite plane: the ones using the NaN height are
  // left out.
  m_pool->CollectLiquidFacets(&facets, {C3Vector(-inf, -inf, -inf), C3Vector(inf, inf, inf)}, nullptr);
  EXPECT_EQ(facets.Count(), 2u);
}

TEST_F(MapObjLiquidTest, FacetsOverTheBoxAboveTheFloorOfIt) {
  Load();
  struct Case {
    NQuorrel::CAaBox box;
    uint32_t facets;
  } cases[] = {
      {{At(0.1f, 0.1f, 0), At(0.9f, 0.9f, 0)}, 2},  // tile 0
      {{At(-5, -5, -50), At(5, 5, 50)}, 6},         // clamped: tiles 0, 1, 2
      // The box floor reaches 0.019444445 below its minimum: vertex (1, 1) stands at 12.
      {{At(0.1f, 0.1f, 12.019f), At(0.9f, 0.9f, 50)}, 2},
      {{At(0.1f, 0.1f, 12.021f), At(0.9f, 0.9f, 50)}, 0},
      {{At(0.1f, 0.1f, 100), At(0.9f, 0.9f, 200)}, 0},  // above every vertex
      {{At(2.1f, 0.1f, 0), At(3, 1, 0)}, 0},            // past the grid
      {{At(-3, 0.1f, 0), At(-0.1f, 1, 0)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.min.x << " " << c.box.min.z);
    TSGrowableArray<NQuorrel::CFacet> facets;
    EXPECT_EQ(m_pool->CollectLiquidFacets(&facets, c.box, nullptr), c.facets > 0);
    ASSERT_EQ(facets.Count(), c.facets);
    for (uint32_t i = 0; i < facets.Count(); ++i) EXPECT_GT(facets[i].plane.normal.z, 0.0f);
  }
}

TEST_F(MapObjLiquidTest, MapObjectEntriesSelectGroupsByFlagsAndBox) {
  m_groups[0].liquidType = 15;
  Load();
  uint32_t liquid = 0;
  float level = 0;
  C3Vector v;
  C3Vector p = At(0.5f, 0.25f, 0.0f);
  EXPECT_TRUE(m_mapObj.QueryLiquid(0x2000, p, &liquid, &level, &v));
  EXPECT_NEAR(level, 4.0f, 1e-4f);
  // The pool's MOGI flags meet the mask: skipped.
  EXPECT_FALSE(m_mapObj.QueryLiquid(0x8, p, &liquid, &level, &v));
  // Outside the MOGI box.
  EXPECT_FALSE(m_mapObj.QueryLiquid(0x2000, C3Vector(0.5f, -4.5f, 50.0f), &liquid, &level, &v));
  uint32_t flag = 9;
  EXPECT_TRUE(m_mapObj.QueryLiquidTileFlag(0x2000, At(1.5f, 0.5f, 0), &flag));
  EXPECT_EQ(flag, 1u);
  TSGrowableArray<NQuorrel::CFacet> facets;
  EXPECT_TRUE(m_mapObj.QueryLiquidFacets(&facets, {At(0.1f, 0.1f, 0), At(0.9f, 0.9f, 0)}, nullptr));
  EXPECT_EQ(facets.Count(), 2u);
}

TEST_F(MapObjLiquidTest, ColourAtAPointInterpolatesTheFace) {
  Load();
  NQuorrel::CImVector c;
  uint32_t flag = 9;
  // Vertex 1 of face 0 (flag 0x1): its own colour.
  ASSERT_TRUE(m_hall->GetColorAtPoint(C3Vector(1, -1, 0), 0, &c, &flag));
  EXPECT_EQ(c.r, 0xFF);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 0x40);
  EXPECT_EQ(flag, 1u);
  // The middle of edge 0-1: half of each, truncated.
  ASSERT_TRUE(m_hall->GetColorAtPoint(C3Vector(0, -1, 0), 0, &c, &flag));
  EXPECT_EQ(c.r, 135);
  EXPECT_EQ(c.g, 16);
  EXPECT_EQ(c.b, 24);
  EXPECT_EQ(c.a, 96);
  // Outside the face, past the faces.
  EXPECT_FALSE(m_hall->GetColorAtPoint(C3Vector(-0.5f, 0.5f, 0), 0, &c, &flag));
  EXPECT_FALSE(m_hall->GetColorAtPoint(C3Vector(0, 0, 0), 2, &c, &flag));
  ASSERT_TRUE(m_hall->GetColorAtPoint(C3Vector(-0.5f, 0.5f, 0), 1, &c, &flag));
  EXPECT_EQ(flag, 0u);
}

// Degenerate faces have no colour to answer with.
TEST_F(MapObjLiquidTest, DegenerateFaceHasNoColour) {
  m_groups[0].vertices[2] = m_groups[0].vertices[1];
  Load();
  NQuorrel::CImVector c;
  uint32_t flag = 0;
  EXPECT_FALSE(m_hall->GetColorAtPoint(C3Vector(1, -1, 0), 0, &c, &flag));
}

// Things inside take the colour of the face below them; outside, nothing is written.
TEST(MapObjColourTest, ColourUnderASegmentIsTheHitFacesColour) {
  WmoRootRec root = MapTwoRoomRoot();
  CMapObj o;
  std::vector<uint8_t> bytes = MapWriteWmoRoot(root);
  o.m_image = Copy(bytes);
  o.m_imageSize = uint32_t(bytes.size());
  ASSERT_TRUE(ReadMapObjRoot(&o, nullptr));
  for (int room = 0; room < 2; ++room) {
    bytes = MapWriteWmoGroup(MapTwoRoomGroup(root, room));
    CMapObjGroup* group = o.m_groupPtrList[room];
    group->m_image = Copy(bytes);
    group->m_imageSize = uint32_t(bytes.size());
    ASSERT_TRUE(ReadMapObjGroup(group, {true, false}, nullptr));
  }
  CMapObjGroup* west = o.GetGroup(TwoRoomWmo::kWest);
  NQuorrel::CImVector c(1, 2, 3, 4);
  uint32_t flag = 9;
  ASSERT_TRUE(west->GetColorUnderSegment(C3Vector(-5, 1, 2), C3Vector(-5, 1, -1), &c, &flag));
  EXPECT_EQ(c.b, 0x40);
  EXPECT_EQ(c.g, 0x60);
  EXPECT_EQ(c.r, 0x80);
  EXPECT_EQ(c.a, 0xFF);
  EXPECT_EQ(flag, 0u);
  // Nothing below within the segment.
  EXPECT_FALSE(west->GetColorUnderSegment(C3Vector(-5, 1, 2), C3Vector(-5, 1, 1), &c, &flag));
  c = NQuorrel::CImVector(1, 2, 3, 4);
  EXPECT_TRUE(o.GetGroup(TwoRoomWmo::kEast)->GetColorUnderSegment(C3Vector(5, 0, 2), C3Vector(5, 0, -1), &c, &flag));
  EXPECT_EQ(c.b, 1);
}
