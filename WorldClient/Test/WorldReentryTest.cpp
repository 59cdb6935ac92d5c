// Entering the world again after leaving it, as every logout and login does: nothing
// the world keeps of the first map (the camera's map object, the scene) is read once
// the map is unloaded. Run under AddressSanitizer, a freed map object read is a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Gx/Gxu.h"
#include "Map.h"
#include "MapObj.h"
#include "MapObjGroupQuery.h"
#include "MapPlace.h"
#include "MapTestSupport.h"
#include "Model/Render/ModelRender.h"
#include "SampleHut.h"
#include "SampleMap.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "World.h"
#include "WorldQuery.h"
#include "WorldScene.h"
#include "WorldSceneInternal.h"

using NQuorrel::C3Vector;

namespace {

class WorldReentryTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    m_enables = CWorld::s_enables;
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_chunkRadius[0] = CWorld::s_chunkRadius[1] = 11;
    ASSERT_TRUE(MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &m_spawn));
    std::vector<MapFile> files = MapSampleFiles(m_spawn);
    for (MapFile& file : MapSampleHutFiles()) files.push_back(file);
    for (const MapFile& file : files) {
      std::string name = "Data\\" + file.name;
      std::replace(name.begin(), name.end(), '\\', '/');
      m_install.Write(name, file.bytes);
    }
    // The groups are read at once, so the first frame finds the room.
    CMap::s_bSyncLoad = 1;
  }
  void TearDown() override {
    CWorld::UnloadMap();
    CMapObj::PurgeUnused();
    ModelCacheFlush();
    AsyncFileReadWaitAll();
    CMap::s_bSyncLoad = 0;
    CWorld::s_enables = m_enables;
    MapTest::TearDown();
    AsyncFileReadStop();
  }
  // One frame's world update, looking along +x from the camera, with the probe for
  // the camera's map object that the render makes.
  void Frame(const C3Vector& camera) {
    NQuorrel::C44Matrix view, projection;
    const C3Vector along(1.0f, 0.0f, 0.0f);
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), along, C3Vector(0.0f, 0.0f, 1.0f), &view);
    GxuXformCreateProjection(1.5707964f, 1.0f, 0.5f, 350.0f, &projection);
    GxXformSetView(view);
    GxXformSetProjection(projection);
    const C3Vector target = camera + along;
    CWorld::SetFrameTime(0.033f, m_now += 33);
    CWorld::Update(&camera, &target, &camera);
    AsyncFileReadPoll();
    WorldSceneFindCameraMapObj();
  }

  MapSampleSpawn m_spawn;
  uint32_t m_enables = 0;
  uint32_t m_now = 0;
};

TEST_F(WorldReentryTest, LeavingForgetsTheCamerasMapObjectAndEnteringAgainReadsNone) {
  const MapSampleBox hut = MapSampleHutBox(m_spawn);
  // In the hut's room, a man's height above its floor.
  const C3Vector inside((hut.min[0] + hut.max[0]) / 2, (hut.min[1] + hut.max[1]) / 2, m_spawn.z + 1.7f);
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(CWorld::LoadMap("Sample", &inside, 0));
    Frame(inside);
    ASSERT_NE(g_worldScene.camMapObj, nullptr) << "the camera stands in the hut";
    EXPECT_STREQ(g_worldScene.camMapObjName, kMapSampleHut);
    Frame(inside);
    CWorld::UnloadMap();
    // The hut's files are freed with the map: nothing of them is kept.
    CMapObj::PurgeUnused();
    EXPECT_EQ(CMapObj::Count(), 0u);
    EXPECT_EQ(g_worldScene.camMapObjDef, nullptr);
    EXPECT_EQ(g_worldScene.camMapObj, nullptr);
    EXPECT_EQ(g_worldScene.camMapObjGroup, nullptr);
    EXPECT_EQ(WorldSceneCameraMapObjDef(), nullptr);
    EXPECT_TRUE(WorldSceneListsEmpty());
  }
}

}  // namespace
