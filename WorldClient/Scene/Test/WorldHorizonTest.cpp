#include <gtest/gtest.h>

#include <vector>

#include "MapChunk.h"
#include "WorldHorizon.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// A screen where a point (x, y, z) lands at x / z, y / z: w is the depth z.
const C44Matrix kScreen(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0);
// Radii project unchanged.
const C44Matrix kRadius;

class WorldHorizon : public ::testing::Test {
protected:
  void SetUp() override {
    m_enables = CWorldState::s_enables;
    m_smallCull = CWorldState::s_smallCull;
    CWorldState::s_enables |= CWorldState::Enable_TerrainCull;
    CWorldState::s_smallCull = 0.04f;
    WorldSceneHorizonSetView(kScreen, kRadius, C3Vector(), C3Vector(1, 1, 0));
    WorldSceneHorizonReset();
  }
  void TearDown() override {
    CWorldState::s_enables = m_enables;
    CWorldState::s_smallCull = m_smallCull;
  }

  // Columns 32..96 at 0.2: an edge from screen x 0.5 to 1.5 (given right to left,
  // placed by its origin).
  void RaiseMiddle() {
    const C3Vector v[2] = {{40, 30, 100}, {-60, 20, 100}};
    const uint16_t i[2] = {0, 1};
    WorldSceneHorizonAddEdge(v, i, 2, C3Vector(10, 0, 0));
  }

  uint32_t m_enables = 0;
  float m_smallCull = 0.0f;
};

std::vector<float> Columns() {
  return std::vector<float>(WorldSceneHorizonColumns(), WorldSceneHorizonColumns() + WORLD_HORIZON_COLUMNS);
}

std::vector<float> Raised(int32_t first, int32_t last, float h) {
  std::vector<float> c(WORLD_HORIZON_COLUMNS, -1.0f);
  for (int32_t i = first; i <= last; ++i) c[size_t(i)] = h;
  return c;
}

}  // namespace

TEST_F(WorldHorizon, AResetLeavesTheBottomOfTheScreenHidden) {
  EXPECT_EQ(Raised(0, -1, 0), Columns());
  EXPECT_TRUE(WorldSceneHorizonCullBox(C3Vector(-10, -200, 100), C3Vector(10, -100, 100), 0));
  EXPECT_FALSE(WorldSceneHorizonCullBox(C3Vector(-10, -200, 100), C3Vector(10, -99, 100), 0));
}

TEST_F(WorldHorizon, AnEdgeRaisesTheColumnsBetweenItsEndsToItsLowerHeight) {
  RaiseMiddle();
  EXPECT_EQ(Raised(32, 96, 0.2f), Columns());
  // A second, lower edge over the same columns changes nothing.
  const C3Vector low[2] = {{-50, 0, 100}, {50, 0, 100}};
  const uint16_t i[2] = {0, 1};
  WorldSceneHorizonAddEdge(low, i, 2, C3Vector());
  EXPECT_EQ(Raised(32, 96, 0.2f), Columns());
}

TEST_F(WorldHorizon, EdgeSegmentsTooNearTheEyeAddNothing) {
  // Vertices 1 and 2 (w 2.7 and 2.777778): only the segment from 2 to 3 counts.
  const C3Vector v[4] = {{-50, 80, 100}, {0, 0, 2.7f}, {0, 0, 2.777778f}, {50, 50, 100}};
  const uint16_t i[4] = {0, 1, 2, 3};
  WorldSceneHorizonAddEdge(v, i, 4, C3Vector());
  EXPECT_EQ(Raised(64, 96, 0.0f), Columns());
  EXPECT_DEATH(WorldSceneHorizonAddEdge(nullptr, i, 2, C3Vector()), "vertices");
  EXPECT_DEATH(WorldSceneHorizonAddEdge(v, nullptr, 2, C3Vector()), "indicies");
}

TEST_F(WorldHorizon, SpheresAreHiddenOnlyBelowEveryColumnTheyCover) {
  RaiseMiddle();
  struct {
    C3Vector centre;
    float radius;
    uint32_t flags;
    bool hidden;
  } const cases[] = {
      {{-30, 10, 100}, 2, 0, true},    // top 0.12 over columns 43..47
      {{-30, 19, 100}, 2, 0, false},   // top 0.21
      {{-49, 10, 100}, 2, 0, false},   // reaches column 31, still at the bottom
      {{-12, 0, 40}, 0.4f, 0, false},  // nearer than 50: never hidden
      {{-12, 0, 40}, 0.4f, WORLD_HORIZON_NO_NEAR_PASS, true},
      {{-30, 10, 100}, 1e-7f, 0, false},  // no size
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.hidden, WorldSceneHorizonCullSphere(c.centre, c.radius, c.flags)) << c.centre.x << " " << c.centre.y;
}

TEST_F(WorldHorizon, SmallObjectsAreDroppedWhileTerrainCullingIsOn) {
  const C3Vector centre(0, 50, 100);
  EXPECT_FALSE(WorldSceneHorizonCullSphere(centre, 1, 0));
  EXPECT_TRUE(WorldSceneHorizonCullSphere(centre, 1, WORLD_HORIZON_SMALL_CULL));  // radii 0.01
  EXPECT_FALSE(WorldSceneHorizonCullSphere(centre, 5, WORLD_HORIZON_SMALL_CULL));
  EXPECT_FALSE(WorldSceneHorizonCullBox(C3Vector(-1, 49, 100), C3Vector(1, 51, 100), WORLD_HORIZON_SMALL_CULL))
      << "boxes are never dropped for their size";
  CWorldState::s_enables &= ~CWorldState::Enable_TerrainCull;
  EXPECT_FALSE(WorldSceneHorizonCullSphere(centre, 1, WORLD_HORIZON_SMALL_CULL));
}

TEST_F(WorldHorizon, BoxesOffScreenAreHiddenAndNearOnesAreNot) {
  struct {
    C3Vector lo, hi;
    uint32_t flags;
    bool hidden;
  } const cases[] = {
      {{-300, 0, 100}, {-200, 50, 100}, 0, true},   // left of the screen: no column
      {{200, 0, 100}, {300, 50, 100}, 0, true},     // right of it
      {{-150, -50, 100}, {-90, 0, 100}, 0, false},  // reaches columns 0..7
      {{-150, -200, 100}, {-90, -150, 100}, 0, true},
      {{-150, -200, 40}, {-90, -150, 100}, 0, false},  // a corner nearer than 50
      {{-150, -200, 40}, {-90, -150, 100}, WORLD_HORIZON_NO_NEAR_PASS, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.hidden, WorldSceneHorizonCullBox(c.lo, c.hi, c.flags)) << c.lo.x;
}

TEST_F(WorldHorizon, WithTerrainCullingOffNothingIsDrawnOrHidden) {
  CWorldState::s_enables &= ~CWorldState::Enable_TerrainCull;
  RaiseMiddle();
  EXPECT_EQ(Raised(0, -1, 0), Columns());
  EXPECT_FALSE(WorldSceneHorizonCullBox(C3Vector(200, 0, 100), C3Vector(300, 50, 100), 0));
  EXPECT_FALSE(WorldSceneHorizonCullSphere(C3Vector(0, -150, 100), 1, 0));
}

TEST_F(WorldHorizon, ChunksDrawTheirTwoSidesAwayFromTheCamera) {
  // Vertex i at x = i lands on column round(i × 64 / 72 − 0.5); only the vertices the
  // edges should use lie in front of the eye (w 100), the others at w 0 break every
  // segment they are part of.
  const C44Matrix byIndex(100.0f / 72.0f, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, -100, 0, 0, 0);
  struct {
    bool cameraBeyondX, cameraBeyondY;
    int32_t first, last;
  } const cases[] = {
      {false, false, 0, 120},  // row 0 (columns 0..7) and column 0 (0..120)
      {true, true, 7, 127},    // row 136 (120..127) and column 8 (7..127)
      {true, false, 0, 127},   // row 136 and column 0
      {false, true, 0, 127},   // row 0 and column 8
  };
  CMapChunk chunk;
  for (int32_t lod = 0; lod < 4; ++lod) {
    for (const auto& c : cases) {
      uint32_t step = 8u >> lod;
      uint32_t rowBase = c.cameraBeyondX ? 136 : 0, columnBase = c.cameraBeyondY ? 8 : 0;
      for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) chunk.m_vertices[i] = C3Vector(float(i), 0, 0);
      for (uint32_t k = 0; k * step <= 8; ++k) {
        chunk.m_vertices[rowBase + k * step].y = 100;
        chunk.m_vertices[columnBase + 17 * k * step].y = 100;
      }
      chunk.m_lod = lod;
      C3Vector target(c.cameraBeyondX ? -1.0f : 1.0f, c.cameraBeyondY ? -1.0f : 1.0f, 0);
      WorldSceneHorizonSetView(byIndex, kRadius, C3Vector(), target);
      WorldSceneHorizonReset();
      WorldSceneHorizonAddChunkEdges(&chunk);
      EXPECT_EQ(Raised(c.first, c.last, 0.0f), Columns()) << "lod " << lod << " case " << c.first << "-" << c.last;
    }
  }
}
