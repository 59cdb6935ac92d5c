#include <gtest/gtest.h>

#include "Gx/Gxu.h"
#include "MapAreaLow.h"
#include "WorldHorizon.h"
#include "WorldSceneInternal.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// Two areas of the map's table one behind the other along -x: row 32 from x 0 to
// -533, row 33 beyond it. The camera stands 400 yards before the first, 10 up, and
// looks along -x over the middle of both.
constexpr int32_t kNearRow = 32, kFarRow = 33, kCol = 32;
const C3Vector kEye(400.0f, -266.0f, 10.0f);
const C3Vector kTarget(0.0f, -266.0f, 10.0f);

class WorldSceneFarCells : public ::testing::Test {
protected:
  void SetUp() override {
    m_enables = CWorldState::s_enables;
    m_farClip = CWorldState::s_farClip;
    CWorldState::s_enables |= CWorldState::Enable_TerrainCull;
    Reset();
  }
  void TearDown() override {
    CWorldState::s_enables = m_enables;
    CWorldState::s_farClip = m_farClip;
  }

  // Flat ground at height 0, nothing drawn yet, the horizon at the bottom.
  void Reset() {
    CWorldState::s_farClip = 350.0f;
    C44Matrix view, projection;
    GxuXformCreateLookAt(kEye, kTarget, C3Vector(0, 0, 1), &view);
    GxuXformCreateProjection(1.5707964f, 1.0f, 0.5f, 2000.0f, &projection);
    WorldSceneHorizonSetView(view * projection, projection, kEye, kTarget);
    WorldSceneHorizonReset();
    g_worldScene.camera.position = kEye;
    m_areas[0].m_origin = C3Vector(0.0f, 0.0f, 0.0f);
    m_areas[1].m_origin = C3Vector(-MAP_AREA_EDGE, 0.0f, 0.0f);
    for (CMapAreaLow& area : m_areas) {
      for (float& h : area.m_heights) h = 0.0f;
      for (uint16_t& row : area.m_hiddenCells) row = 0xFFFF;
    }
  }

  // Outer rows 0 and 1 of the near area at height h: its first row of cells a wall.
  void Wall(float h) {
    for (uint32_t c = 0; c < 34; ++c) m_areas[0].m_heights[c] = h;
  }
  void Cull(bool farFirst = false) {
    const WSFarArea nearArea{&m_areas[0], kNearRow, kCol}, farArea{&m_areas[1], kFarRow, kCol};
    const WSFarArea areas[2] = {farFirst ? farArea : nearArea, farFirst ? nearArea : farArea};
    WorldSceneCullFarCells(areas, 2);
  }
  static bool Drawn(const CMapAreaLow& area, uint32_t i, uint32_t j) { return !(area.m_hiddenCells[i] >> j & 1); }

  CMapAreaLow m_areas[2];
  uint32_t m_enables = 0;
  float m_farClip = 0.0f;
};

}  // namespace

TEST_F(WorldSceneFarCells, AWallHidesTheFlatGroundBehindItButNotAPeak) {
  // The cells are visited near to far whatever the order the areas come in.
  for (bool farFirst : {false, true}) {
    Reset();
    Wall(60.0f);
    m_areas[1].m_heights[289 + 4 * 16 + 8] = 900.0f;  // the far area's cell (4, 8) a spike
    Cull(farFirst);
    EXPECT_TRUE(Drawn(m_areas[0], 0, 8)) << "the wall " << farFirst;
    EXPECT_FALSE(Drawn(m_areas[0], 5, 8)) << "behind the wall " << farFirst;
    EXPECT_FALSE(Drawn(m_areas[1], 2, 8)) << "behind the wall, in the far area " << farFirst;
    EXPECT_TRUE(Drawn(m_areas[1], 4, 8)) << "the spike rises over it " << farFirst;
  }
}

TEST_F(WorldSceneFarCells, FlatGroundRisingAwayFromTheEyeIsAllDrawn) {
  Cull();
  for (uint32_t i = 0; i < 16; ++i) EXPECT_TRUE(Drawn(m_areas[0], i, 8)) << i;
}

TEST_F(WorldSceneFarCells, CellsNearerThanTheFarTerrainDrawNothingAndHideNothing) {
  // The far terrain starts 33 yards inside a far clip of 500: the wall is nearer.
  CWorldState::s_farClip = 500.0f;
  Wall(60.0f);
  Cull();
  EXPECT_FALSE(Drawn(m_areas[0], 0, 8));
  EXPECT_TRUE(Drawn(m_areas[0], 5, 8));
}

TEST_F(WorldSceneFarCells, ATerrainHorizonAlreadyAboveHidesEveryCell) {
  // Nearer terrain up to the top of the screen over every column.
  WorldSceneHorizonAddSegment(NQuorrel::C4Vector(-1000.0f, 1000.0f, 0.0f, 10.0f),
                              NQuorrel::C4Vector(1000.0f, 1000.0f, 0.0f, 10.0f));
  Wall(60.0f);
  Cull();
  for (const CMapAreaLow& area : m_areas)
    for (uint16_t row : area.m_hiddenCells) EXPECT_EQ(0xFFFF, row);
}
