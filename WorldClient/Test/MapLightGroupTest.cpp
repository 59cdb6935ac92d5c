#include <gtest/gtest.h>

#include <string>

#include "Map.h"
#include "MapLight.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjFixture.h"
#include "MapPlace.h"
#include "MapTestSupport.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"

namespace {

const char kHall[] = "World\\wmo\\Test\\Hall.wmo";
const char kHallFile[] = "Data/World/wmo/Test/Hall.wmo";

// The fixture's building (an interior hall at local x -10..0, an exterior pool at
// 0..10) placed and completed with both groups.
class MapLightGroupTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    CMap::s_bSyncLoad = 1;
    CMap::s_bActive = 1;
    const WmoRootRec root = MapObjFixtureRoot();
    m_install.Write(kHallFile, MapWriteWmoRoot(root));
    for (int g = 0; g < 2; ++g)
      m_install.Write(MapWmoGroupFileName(kHallFile, g), MapWriteWmoGroup(MapObjFixtureGroup(root, g)));
    SMMapObjDef record = {};
    record.uniqueId = 40;
    record.pos = NQuorrel::C3Vector(100, 10, 200);
    record.extMin = NQuorrel::C3Vector(90, 0, 190);
    record.extMax = NQuorrel::C3Vector(110, 8, 210);
    m_def = CreateMapObjDefFromFile(kHall, record, nullptr);
    ASSERT_TRUE(m_def && m_def->m_mapObj && m_def->m_mapObj->m_loaded);
    FinishMapObjDef(m_def, m_def->m_mapObj);
    for (CMapObjDefGroup* g = m_def->m_groupLinkList.Head(); g; g = m_def->m_groupLinkList.Next(g)) {
      m_def->m_mapObj->LoadGroup(uint32_t(g->m_groupIndex), true);
      (g->m_groupIndex == 0 ? m_hall : m_pool) = g;
    }
    ASSERT_TRUE(m_hall && m_pool);
  }
  void TearDown() override {
    while (CMapBaseObj* light = CMap::s_lightList.Head()) CMapLight::Destroy(static_cast<CMapLight*>(light));
    DestroyAllPlacements();
    CMapObj::PurgeUnused();
    ModelCacheFlush();
    AsyncFileReadWaitAll();
    CMap::s_bSyncLoad = 0;
    CMap::s_bActive = 0;
    MapTest::TearDown();
    AsyncFileReadStop();
  }
  // A point light reaching 2 units around a point of the building's space.
  CMapLight* LightAt(const NQuorrel::C3Vector& local) {
    CMapLight* light = CMapLight::Create(1, 0);
    light->m_light.m_isPoint = 1;
    light->m_light.m_position = local * m_def->m_mat;
    light->m_outerRadius = 2.0f;
    light->m_falloffScale = 0.5f;
    light->Update();
    return light;
  }
  static bool Linked(const CMapObjDefGroup* group, const CMapLight* light) {
    for (CMapBaseObjLink* link = group->m_lightLinkList.Head(); link; link = group->m_lightLinkList.Next(link))
      if (link->m_owner == light) return true;
    return false;
  }

  CMapObjDef* m_def = nullptr;
  CMapObjDefGroup* m_hall = nullptr;
  CMapObjDefGroup* m_pool = nullptr;
};

struct Place {
  const char* what;
  NQuorrel::C3Vector local;
  bool pool;
};

TEST_F(MapLightGroupTest, PointLightsJoinTheExteriorGroupsTheyReach) {
  const Place cases[] = {
      {"over the pool", {5, 0, 4}, true},
      {"in the hall: an interior group takes no world light", {-5, 0, 4}, false},
      {"beyond the building", {40, 0, 4}, false},
  };
  for (const Place& c : cases) {
    m_pool->m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
    CMapLight* light = LightAt(c.local);
    EXPECT_EQ(Linked(m_pool, light), c.pool) << c.what;
    EXPECT_EQ((m_pool->m_flags & MAPOBJ_FLAG_RELIGHT) != 0, c.pool) << c.what;
    EXPECT_FALSE(Linked(m_hall, light)) << c.what;
    m_pool->m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
    CMapLight::Destroy(light);
    EXPECT_EQ((m_pool->m_flags & MAPOBJ_FLAG_RELIGHT) != 0, c.pool) << c.what << ": leaving marks it again";
    EXPECT_FALSE(Linked(m_pool, light)) << c.what;
  }
}

}  // namespace
