#include <gtest/gtest.h>

#include <cstring>

#include "Gx/GxApi/GxApi.h"
#include "MapAreaLow.h"
#include "MapChunkBuf.h"
#include "MapLiquidBuf.h"
#include "MapTestSupport.h"
#include "World.h"
#include "WorldLog.h"

namespace {

std::vector<float> s_progress;
void RecordProgress(float progress, void*) { s_progress.push_back(progress); }

}  // namespace

class MapLoadTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    // Around area (0, 0), where the fixtures have no tiles.
    CWorld::s_chunkRect = CiRect{0, 0, 2, 2};
    CWorld::s_prepareRect = CiRect{0, 0, 8, 8};
    CWorld::s_prepareRectJumped = 0;
  }
};

TEST_F(MapLoadTest, LoadsTablesAndReportsProgress) {
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  MapWdlRec wdl;
  MapWdlArea area;
  area.ax = 32;
  area.ay = 32;
  wdl.areas = {area};
  WriteMapFile(".wdl", MapWriteWdl(wdl));
  s_progress.clear();
  CMap::s_loadProgressCallback = RecordProgress;
  uint32_t lines = WorldLogLineCount();
  ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 7));
  EXPECT_EQ(WorldLogLineCount(), lines);
  EXPECT_EQ(s_progress, (std::vector<float>{0.1f, 0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(CMap::s_loadProgressCallback, nullptr);
  EXPECT_EQ(CMap::s_bActive, 1);
  EXPECT_EQ(CMap::s_bSyncLoad, 0);
  EXPECT_EQ(CMap::s_mapId, 7);
  EXPECT_STREQ(CMap::s_mapDirectory, "World\\Maps\\" MAP_TEST_NAME);
  EXPECT_STREQ(CMap::s_wdtFileName, "World\\Maps\\" MAP_TEST_NAME "\\" MAP_TEST_NAME ".wdt");
  EXPECT_EQ(CMap::s_areaInfo[32 * 64 + 32].flags, SMAreaInfo::FLAG_EXISTS);
  EXPECT_EQ(CMap::s_areaInfo[30 * 64 + 32].flags, 0u);
  EXPECT_NE(CMap::s_wdlAreas[32 * 64 + 32], nullptr);
  CMap::UnloadMap();
  EXPECT_EQ(CMap::s_bActive, 0);
  EXPECT_EQ(CMap::s_wdlAreas[32 * 64 + 32], nullptr);
}

// A missing world table refuses the map; a low-detail file of another version
// only takes the far terrain away. Each leaves one line in World.log.
TEST_F(MapLoadTest, ArchiveDataNeverEndsTheProgram) {
  uint32_t lines = WorldLogLineCount();
  EXPECT_FALSE(CMap::LoadMap(MAP_TEST_NAME, 1));
  EXPECT_EQ(WorldLogLineCount(), lines + 1);
  EXPECT_EQ(CMap::s_bActive, 0);
  EXPECT_EQ(CMap::s_mapId, -1);
  EXPECT_EQ(CMap::s_bSyncLoad, 0);

  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  MapWdlRec wdl;
  wdl.version = 0x11;
  wdl.areas.resize(1);
  WriteMapFile(".wdl", MapWriteWdl(wdl));
  EXPECT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 1));
  EXPECT_EQ(WorldLogLineCount(), lines + 2);
  for (CMapAreaLow* area : CMap::s_wdlAreas) EXPECT_EQ(area, nullptr);
  CMap::UnloadMap();

  std::vector<uint8_t> damaged = MapWriteWdt(MapTestWdt(31, 33));
  damaged.resize(1000);
  WriteMapFile(".wdt", damaged);
  EXPECT_FALSE(CMap::LoadMap(MAP_TEST_NAME, 1));
  EXPECT_EQ(WorldLogLineCount(), lines + 4);  // the far terrain's line and the refusal
}

// Placements without a file id take −2, −3, … from initialisation on; unloading
// does not reset the count. A name too long for its buffer leaves the object out.
TEST_F(MapLoadTest, GlobalMapObjectTakesLocalIds) {
  MapWdtRec wdt;
  wdt.headerFlags = MapFormat::kWdtGlobalMapObj;
  wdt.globalMapObj = "World\\wmo\\Fixture.wmo";
  wdt.globalPlacement.uniqueId = 500;
  WriteMapFile(".wdt", MapWriteWdt(wdt));
  for (int32_t expected : {-2, -3}) {
    ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 2));
    EXPECT_EQ(CMap::s_bGlobalMapObj, 1);
    EXPECT_STREQ(CMap::s_globalMapObjName, "World\\wmo\\Fixture.wmo");
    EXPECT_EQ(static_cast<int32_t>(CMap::s_globalMapObjDef.uniqueId), expected);
    CMap::UnloadMap();
    EXPECT_EQ(CMap::s_bGlobalMapObj, 0);
  }
  wdt.globalMapObj = std::string(300, 'x');
  WriteMapFile(".wdt", MapWriteWdt(wdt));
  uint32_t lines = WorldLogLineCount();
  ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 2));
  EXPECT_EQ(CMap::s_bGlobalMapObj, 0);
  EXPECT_EQ(WorldLogLineCount(), lines + 1);
  EXPECT_EQ(CMap::s_nextLocalUniqueId, -4);
}

TEST_F(MapLoadTest, TerrainFlagsFollowTheSwitchesAndTheShaders) {
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  CWorld::s_enables = WORLD_ENABLE_PIXEL_SHADERS | WORLD_ENABLE_SPECULAR | WORLD_ENABLE_TRIANGLE_STRIPS;
  ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 0));
  EXPECT_EQ(CMap::s_bPixelShaders, 1);
  EXPECT_EQ(CMap::s_bSpecularShaders, 1);
  EXPECT_EQ(CMap::s_bTriangleStrips, 1);
  // The fixture installation has no shader files: the shader paths stay off.
  EXPECT_FALSE(CMap::EnableSpecularTerrain());
  EXPECT_FALSE(CMap::EnableTerrainShader());
  CMap::UnloadMap();
  CWorld::s_enables = 0;
}

TEST_F(MapLoadTest, DestroyUnloadsAMapStillLoaded) {
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  ASSERT_TRUE(CMap::LoadMap(MAP_TEST_NAME, 0));
  CMap::Destroy();
  EXPECT_EQ(CMap::s_bActive, 0);
  CMap::Initialize();
}

// The far clip sizes the terrain and liquid buffer pools; unloading keeps them, and
// after the map's teardown destroyed them the next load makes them again.
TEST_F(MapLoadTest, EveryLoadHasTheBufferPoolsTheFarClipAskedFor) {
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(31, 33)));
  WriteMapFile(".wdl", MapWriteWdl(MapWdlRec()));
  CWorld::s_farClip = 0.0f;
  CWorld::s_chunkVertexCapacity = CWorld::s_chunkIndexCapacity = 0;
  CWorld::SetFarClip(350.0f);  // radius 11: 242 chunks
  EXPECT_EQ(ChunkVertexPool(), nullptr) << "made by the load, once the map module is up";
  const NQuorrel::C3Vector corner(17066.0f, 17066.0f, 0.0f);  // far from the fixture's tiles
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &corner, 1)) << pass;
    EXPECT_EQ(ChunkBufferFreeCount(), 242u) << pass;
    EXPECT_EQ(LiquidBufferCount(), 484u) << pass;
    CGxBuf* vertexBuffer = nullptr;
    CGxBuf* indexBuffer = nullptr;
    AcquireChunkBuffers(&vertexBuffer, &indexBuffer);
    EXPECT_EQ(GxBufPool(vertexBuffer), ChunkVertexPool()) << pass;
    ReleaseChunkBuffers(&vertexBuffer, &indexBuffer);
    CWorld::UnloadMap();
    if (pass == 1) {
      CMap::Destroy();
      EXPECT_EQ(ChunkVertexPool(), nullptr);
      EXPECT_EQ(LiquidVertexPool(), nullptr);
      CMap::Initialize();
    }
  }
}
