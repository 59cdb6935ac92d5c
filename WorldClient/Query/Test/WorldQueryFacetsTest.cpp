// Facet, hull and batch queries over chunks placed in the area table: whole triangles
// of the cells reached, the rejection margin, holes, unloaded and off-map regions, the
// walkable filter, batch overflow and the batch-to-facet conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MapQueries.h"
#include "MapState.h"
#include "QueryDebugTriangles.h"
#include "Quorrel/C44Matrix.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

constexpr int32_t kGx = 512, kGy = 512;

C3Vector Corner(int32_t gx = kGx, int32_t gy = kGy) {
  float cx, cy;
  MapChunkCorner(gx, gy, &cx, &cy);
  return C3Vector(cx, cy, 0);
}

// A box around the middle of cell (col, row) of chunk (kGx, kGy), half a metre wide.
CAaBox CellBox(float col, float row, float zMin, float zMax) {
  C3Vector c = Corner() - C3Vector((row + 0.5f) * MAP_CELL_EDGE, (col + 0.5f) * MAP_CELL_EDGE, 0);
  return CAaBox(C3Vector(c.x - 0.25f, c.y - 0.25f, zMin), C3Vector(c.x + 0.25f, c.y + 0.25f, zMax));
}

class WorldQueryFacets : public ::testing::Test {
protected:
  bool Query(const CAaBox& box, uint32_t flags = 0x111) {
    return CWorldQueries::QueryFacets(&box, &m_result, flags, &m_status);
  }
  uint32_t Count() const { return m_result.facets.Count(); }
  WorldQueryTerrain m_terrain;
  CWorldFacetResult m_result;
  int32_t m_status = -1;
};

TEST_F(WorldQueryFacets, CellsReachedGiveTheirWholeTriangles) {
  m_terrain.AddChunk(kGx, kGy, 2.0f, WorldQueryTerrain::Flat, 0, 0x0002);
  struct Case {
    const char* what;
    CAaBox box;
    uint32_t facets;
  };
  const float e = WORLD_QUERY_OUTCODE_EPSILON;
  const Case cases[] = {
      {"a box inside one cell", CellBox(5, 5, 1, 3), 4},
      {"the same cell in a hole", CellBox(2, 0, 1, 3), 0},
      {"the ground just within the margin below", CellBox(5, 5, 2 + e * 0.9f, 3), 4},
      {"the ground beyond the margin below", CellBox(5, 5, 2 + e * 1.1f, 3), 0},
      {"the ground beyond the margin above", CellBox(5, 5, 0, 2 - e * 1.1f), 0},
      {"two cells across", CAaBox(CellBox(6, 5, 1, 3).min, CellBox(5, 5, 1, 3).max), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Query(c.box));
    EXPECT_EQ(Count(), c.facets);
    EXPECT_EQ(m_result.owners.Count(), Count());
    EXPECT_EQ(m_status, 0);
    for (uint32_t i = 0; i < Count(); ++i) {
      EXPECT_NEAR(m_result.facets[i].plane.normal.z, 1.0f, 1e-5f);
      EXPECT_NEAR(m_result.facets[i].plane.distance, -2.0f, 1e-3f);
      EXPECT_EQ(m_result.owners[i], 0u);
    }
  }
}

// With the query display on, every terrain triangle a query looks at is recorded for
// the debug view: green when kept, red when wholly beyond a face; nothing with it off.
TEST_F(WorldQueryFacets, TheQueryDisplayRecordsKeptAndRejectedTriangles) {
  m_terrain.AddChunk(kGx, kGy, 2.0f, WorldQueryTerrain::Flat, 0, 0x0002);
  const float e = WORLD_QUERY_OUTCODE_EPSILON;
  const struct {
    const char* what;
    bool display;
    CAaBox box;
    uint32_t kept, rejected;
  } cases[] = {
      {"kept", true, CellBox(5, 5, 1, 3), 4, 0},
      {"rejected below the box", true, CellBox(5, 5, 2 + e * 1.1f, 3), 0, 4},
      {"a hole: nothing looked at", true, CellBox(2, 0, 1, 3), 0, 0},
      {"display off", false, CellBox(5, 5, 1, 3), 0, 0},
  };
  const uint32_t saved = CWorldState::s_enables;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_mapDebugVertices.SetCount(0);
    g_mapDebugIndices.SetCount(0);
    CWorldState::s_enables =
        c.display ? saved | CWorldState::Enable_QueryDisplay : saved & ~uint32_t(CWorldState::Enable_QueryDisplay);
    EXPECT_TRUE(Query(c.box));
    ASSERT_EQ(g_mapDebugVertices.Count(), 3 * (c.kept + c.rejected));
    ASSERT_EQ(g_mapDebugIndices.Count(), g_mapDebugVertices.Count());
    uint32_t kept = 0, rejected = 0;
    for (uint32_t i = 0; i < g_mapDebugVertices.Count(); ++i) {
      EXPECT_EQ(g_mapDebugIndices[i], i);
      EXPECT_NEAR(g_mapDebugVertices[i].p.z, 2.0f, 1e-4f) << "world positions";
      const NQuorrel::CImVector colour = g_mapDebugVertices[i].c;
      EXPECT_EQ(colour.a, 0x80);
      kept += colour.g == 0xFF && colour.r == 0 ? 1 : 0;
      rejected += colour.r == 0xFF && colour.g == 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 3 * c.kept);
    EXPECT_EQ(rejected, 3 * c.rejected);
  }
  CWorldState::s_enables = saved;
  // A frame's record stops short of indices past 16 bits.
  NQuorrel::CFacet facet;
  facet.SetHorizontal(0.0f);
  g_mapDebugVertices.SetCount(DEBUG_MAX_VERTICES - 3);
  g_mapDebugIndices.SetCount(DEBUG_MAX_VERTICES - 3);
  CMapQueries::AddDebugTriangle(facet, DEBUG_COLOR_KEPT, nullptr);
  EXPECT_EQ(g_mapDebugVertices.Count(), DEBUG_MAX_VERTICES);
  EXPECT_EQ(g_mapDebugIndices[DEBUG_MAX_VERTICES - 1], uint16_t(DEBUG_MAX_VERTICES - 1));
  CMapQueries::AddDebugTriangle(facet, DEBUG_COLOR_KEPT, nullptr);
  EXPECT_EQ(g_mapDebugVertices.Count(), DEBUG_MAX_VERTICES);
  EXPECT_EQ(g_mapDebugIndices.Count(), DEBUG_MAX_VERTICES);
  g_mapDebugVertices.SetCount(0);
  g_mapDebugIndices.SetCount(0);
}

TEST(WorldQueryDebugTriangle, TheTransformTakesTheFacetToTheWorld) {
  NQuorrel::CFacet facet;
  facet.vertices[0] = C3Vector(1, 0, 0);
  facet.vertices[1] = C3Vector(0, 1, 0);
  facet.vertices[2] = C3Vector(0, 0, 1);
  NQuorrel::C44Matrix move;
  move.Translate(C3Vector(10, 20, 30));
  CMapQueries::AddDebugTriangle(facet, DEBUG_COLOR_REJECTED, &move);
  CMapQueries::AddDebugTriangle(facet, DEBUG_COLOR_KEPT, nullptr);
  ASSERT_EQ(g_mapDebugVertices.Count(), 6u);
  EXPECT_EQ(g_mapDebugVertices[0].p.x, 11.0f);
  EXPECT_EQ(g_mapDebugVertices[2].p.z, 31.0f);
  EXPECT_EQ(g_mapDebugVertices[3].p.x, 1.0f);
  EXPECT_EQ(g_mapDebugIndices[4], 4u);
  EXPECT_EQ(g_mapDebugVertices[0].c.r, 0xFF);
  g_mapDebugVertices.SetCount(0);
  g_mapDebugIndices.SetCount(0);
}

TEST_F(WorldQueryFacets, RegionsThatCannotBeExaminedAnswerFalse) {
  m_terrain.AddChunk(kGx, kGy, 2.0f, WorldQueryTerrain::Flat);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const CAaBox offMap[] = {
      CAaBox(C3Vector(17066.7f, 0, 0), C3Vector(17067.0f, 1, 1)),
      CAaBox(C3Vector(-17066.7f, 0, 0), C3Vector(-17066.0f, 1, 1)),
      CAaBox(C3Vector(0, -1e30f, 0), C3Vector(1, 1e30f, 1)),
      CAaBox(C3Vector(nan, 0, 0), C3Vector(1, 1, 1)),
  };
  for (const CAaBox& box : offMap) {
    EXPECT_FALSE(Query(box));
    EXPECT_EQ(Count(), 0u);
  }
  // Reaching from the loaded chunk into the unloaded one beside it (towards +x): false,
  // with the loaded chunk's facets collected.
  CAaBox box = CellBox(5, 0, 1, 3);
  box.max.x += 3.0f;
  EXPECT_FALSE(Query(box));
  EXPECT_EQ(Count(), 4u);
}

TEST_F(WorldQueryFacets, WalkableKeepsOnlyGentleSlopes) {
  // A wall: the height rises 10 units per unit towards -x.
  m_terrain.AddChunk(kGx, kGy, 0.0f, [](float x, float) { return -10.0f * x; });
  const CAaBox box = CellBox(3, 3, -1000, 1000);
  EXPECT_TRUE(Query(box, 0x111));
  EXPECT_EQ(Count(), 4u);
  EXPECT_TRUE(Query(box, 0x4111));
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(m_result.owners.Count(), 0u);
}

TEST_F(WorldQueryFacets, HullFacetsMatchTheBoxOfTheSameCorners) {
  m_terrain.AddChunk(kGx, kGy, 2.0f, WorldQueryTerrain::Flat);
  const CAaBox box = CellBox(5, 5, 1, 3);
  C3Vector corners[8];
  for (uint32_t i = 0; i < 8; ++i)
    corners[i] =
        C3Vector((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
  CWorldQueryHull hull;
  WorldQueryVolumeInit(&hull, corners);
  int32_t status = -1;
  EXPECT_TRUE(CWorldQueries::QueryHullFacets(&hull, &m_result, 0x111, &status));
  EXPECT_EQ(Count(), 4u);
  EXPECT_EQ(status, 0);
  // Entirely above the ground beyond the margin: none.
  for (C3Vector& c : corners) c.z += 5.0f;
  WorldQueryVolumeInit(&hull, corners);
  EXPECT_FALSE(CWorldQueries::QueryHullFacets(&hull, &m_result, 0x111, &status));
}

TEST_F(WorldQueryFacets, BatchesOfTerrainAndTheirOverflow) {
  // 6 x 6 chunks: more than the 31 batches that can be handed out.
  for (int32_t gy = kGy; gy < kGy + 6; ++gy)
    for (int32_t gx = kGx; gx < kGx + 6; ++gx) m_terrain.AddChunk(gx, gy, 2.0f, WorldQueryTerrain::Flat);
  QueryBatchReset();
  uint8_t overflow = 0;
  const CAaBox one = CellBox(5, 5, 1, 3);
  EXPECT_TRUE(CWorldQueries::QueryBatches(&one, &overflow, 0x100));
  ASSERT_EQ(g_queryBatchList.nBatches, 1u);
  EXPECT_EQ(QueryBatchAt(0).triangleCount, 4u);
  EXPECT_EQ(g_queryBatchList.queryOverflow, 0u);
  // Every chunk: the first 31 stay valid, the rest set the overflow bit.
  QueryBatchReset();
  C3Vector far = Corner(kGx + 5, kGy + 5) - C3Vector(30, 30, 0);
  const CAaBox all(C3Vector(far.x, far.y, 1), C3Vector(Corner().x - 1, Corner().y - 1, 3));
  EXPECT_TRUE(CWorldQueries::QueryBatches(&all, &overflow, 0x100));
  EXPECT_EQ(g_queryBatchList.nBatches, 31u);
  EXPECT_EQ(g_queryBatchList.queryOverflow & QUERY_OVERFLOW, QUERY_OVERFLOW);
  // The batches turn into facets in world space with the owner given.
  CWorldFacetResult result;
  CWorldQueries::BuildBatchFacets(&result, 0x1234, 0x5);
  ASSERT_GT(result.facets.Count(), 0u);
  EXPECT_EQ(result.owners.Count(), result.facets.Count());
  EXPECT_EQ(result.owners[0], 0x500001234ull);
  EXPECT_NEAR(result.facets[0].vertices[0].z, 2.0f, 1e-4f);
  EXPECT_NEAR(result.facets[0].plane.normal.z, 1.0f, 1e-5f);
}

}  // namespace
