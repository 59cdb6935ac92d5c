/*
 * Checks which building groups and terrain chunks a map light gets linked to. The base fixture
 * writes a two-group building into the test install, loads it synchronously and places it. Tests
 * then either make a free point light with LightAt or have the building create its own through
 * AddMapObjGroupLights. Results are read from the light link lists of groups and chunks and from
 * their relight flags. A derived fixture puts the building's light outdoors, a choice that has to
 * be made before SetUp writes the files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGrid.h"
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
  // Both group files and the root must be written before CreateMapObjDefFromFile, because
  // synchronous loading reads the building during that call and the first ASSERT expects it to be
  // loaded on return.
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    CMap::s_bSyncLoad = 1;
    CMap::s_bActive = 1;
    WmoRootRec root = MapObjFixtureRoot();
    if (m_poolLit) {
      root.lights[0].position = {5, 0, 4};
      root.lights[0].attenStart = 1;
      root.lights[0].attenEnd = 3;
    }
    m_install.Write(kHallFile, MapWriteWmoRoot(root));
    for (int g = 0; g < 2; ++g) {
      WmoGroupRec group = MapObjFixtureGroup(root, g);
      // The reference is an index into the root's light list, so {0} names the light repositioned
      // above.
      if (m_poolLit) group.lightRefs = {0};
      m_install.Write(MapWmoGroupFileName(kHallFile, g), MapWriteWmoGroup(group));
    }
    SMMapObjDef record = {};
    record.uniqueId = 40;
    record.pos = NQuorrel::C3Vector(100, 10, 200);
    record.extMin = NQuorrel::C3Vector(90, 0, 190);
    record.extMax = NQuorrel::C3Vector(110, 8, 210);
    m_def = CreateMapObjDefFromFile(kHall, record, nullptr);
    ASSERT_TRUE(m_def && m_def->m_mapObj && m_def->m_mapObj->m_loaded);
    FinishMapObjDef(m_def, m_def->m_mapObj);
    // Groups are told apart by m_groupIndex, 0 for the hall and the other for the pool, so the
    // order of the link list does not matter.
    for (CMapObjDefGroup* g = m_def->m_groupLinkList.Head(); g; g = m_def->m_groupLinkList.Next(g)) {
      m_def->m_mapObj->LoadGroup(uint32_t(g->m_groupIndex), true);
      (g->m_groupIndex == 0 ? m_hall : m_pool) = g;
    }
    ASSERT_TRUE(m_hall && m_pool);
  }
  // Lights go before chunks, since destroying a light unlinks and marks the containers it reached,
  // which must still exist then. The light loop reads Head afresh on each pass because
  // MapLightDestroy takes the light off that list.
  void TearDown() override {
    DestroyAllPlacements();  // with the lights it made
    while (CMapBaseObj* light = CMap::s_lightList.Head()) MapLightDestroy(static_cast<CMapLight*>(light));
    for (CMapChunk* chunk : m_chunks) {
      // A reference to the table slot, not a copy of the pointer: setting it to null at the end of
      // the pass empties the slot for the next test.
      CMapArea*& area = CMap::s_areaTable[(chunk->m_gy / 16) * 64 + chunk->m_gx / 16];
      area->m_chunkTable[(chunk->m_gy % 16) * 16 + chunk->m_gx % 16] = nullptr;
      CMap::FreeChunk(chunk);
      if (area) {
        area->m_texIdCount = 0;
        CMap::FreeArea(area);
        area = nullptr;
      }
    }
    m_chunks.clear();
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
    CMapLight* light = MapLightCreate(1, 0);
    light->m_light.m_isPoint = 1;
    light->m_light.m_position = local * m_def->m_mat;
    light->m_outerRadius = 2.0f;
    // Equals 1 / (outer - inner) for an outer radius of 2 and an inner one of 0. A light updated
    // with zero radii and zero scale would end up reaching 5 units instead.
    light->m_falloffScale = 0.5f;
    MapLightUpdate(light);
    return light;
  }
  // Reports presence only. A light linked twice also gives true, so a test that cares about
  // duplicates has to count the links itself.
  static bool Linked(const CMapObjDefGroup* group, const CMapLight* light) {
    for (CMapBaseObjLink* link = group->m_lightLinkList.Head(); link; link = group->m_lightLinkList.Next(link))
      if (link->m_owner == light) return true;
    return false;
  }

  // A chunk without terrain under a world point (its area made for it alone).
  CMapChunk* AddChunkAt(const NQuorrel::C3Vector& p) {
    // The axes cross over: gx comes from world y and gy from world x. A point at x -16, y -50
    // gives gx 513 and gy 512, hence area slot 32 * 64 + 32 = 2080 and chunk slot 0 * 16 + 1 = 1.
    const int32_t gx = MapChunkIndexFromWorld(p.y), gy = MapChunkIndexFromWorld(p.x);
    CMapArea*& area = CMap::s_areaTable[(gy / 16) * 64 + gx / 16];
    EXPECT_EQ(area, nullptr) << "one chunk per area";
    area = CMap::AllocArea();
    CMapChunk* chunk = CMap::AllocChunk();
    chunk->m_gx = gx;
    chunk->m_gy = gy;
    area->m_chunkTable[(gy % 16) * 16 + gx % 16] = chunk;
    m_chunks.push_back(chunk);
    return chunk;
  }
  static bool Linked(const CMapChunk* chunk, const CMapLight* light) {
    for (CMapBaseObjLink* link = chunk->m_lightLinkList.Head(); link; link = chunk->m_lightLinkList.Next(link))
      if (link->m_owner == light) return true;
    return false;
  }

  bool m_poolLit = false;  // the building's light stands in the exterior pool, listed by it
  std::vector<CMapChunk*> m_chunks;
  CMapObjDef* m_def = nullptr;
  CMapObjDefGroup* m_hall = nullptr;
  CMapObjDefGroup* m_pool = nullptr;
};

// pool is the expected answer both for the link to the pool and for its relight flag; the hall
// must stay unlinked in every row.
struct Place {
  const char* what;
  NQuorrel::C3Vector local;
  bool pool;
};

// With a reach of 2, the light at x 5 covers 3..7, inside the pool's 0..10. The one at -5 covers
// -7..-3 and stops short of the pool, and the one at 40 is 28 units clear of it.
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
    // Cleared a second time so that the flag seen after MapLightDestroy can only come from the
    // light leaving, not from its joining.
    m_pool->m_flags &= uint16_t(~MAPOBJ_FLAG_RELIGHT);
    MapLightDestroy(light);
    EXPECT_EQ((m_pool->m_flags & MAPOBJ_FLAG_RELIGHT) != 0, c.pool) << c.what << ": leaving marks it again";
    EXPECT_FALSE(Linked(m_pool, light)) << c.what;
  }
}

// The same building with its one light in the exterior pool, listed by the pool.
class MapLightExteriorTest : public MapLightGroupTest {
protected:
  // Set in the constructor because SetUp reads the flag while writing the files, and SetUp runs
  // before the test body.
  MapLightExteriorTest() { m_poolLit = true; }
};

TEST_F(MapLightExteriorTest, AnExteriorGroupsLightReachesTheChunksAroundItAndFollowsThePlacement) {
  const NQuorrel::C3Vector local(5, 0, 4);
  CMapChunk* here = AddChunkAt(local * m_def->m_mat);
  // Two areas over: the placement moves there below.
  const NQuorrel::C3Vector moved = m_def->m_position - NQuorrel::C3Vector(0, 2 * MAP_AREA_EDGE, 0);
  CMapChunk* there = AddChunkAt(local + moved);
  CMapObjGroup* pool = m_def->m_mapObj->GetGroup(1);
  ASSERT_TRUE(pool);
  AddMapObjGroupLights(m_def->m_mapObj, pool, m_def, m_pool);
  CMapLight* light = m_def->m_lights[0];
  ASSERT_TRUE(light);
  EXPECT_TRUE(light->m_flags & MAPLIGHT_FLAG_ENABLED);
  EXPECT_TRUE(Linked(m_pool, light));
  EXPECT_TRUE(Linked(here, light));
  EXPECT_TRUE(here->m_flags & MAPOBJ_FLAG_RELIGHT);
  // The pool could be joined twice, once as the group that lists the light and once as an exterior
  // group within its reach. The light's own parent list shows that there is a single link.
  uint32_t poolLinks = 0;
  for (CMapBaseObjLink* link = light->m_parentLinkList.Head(); link; link = light->m_parentLinkList.Next(link))
    poolLinks += link->m_ref == m_pool ? 1u : 0u;
  EXPECT_EQ(poolLinks, 1u) << "the pool lists the light once";

  PlaceMapObjDef(m_def, moved, 0.0f);
  EXPECT_FALSE(Linked(here, light));
  EXPECT_TRUE(Linked(there, light));
  EXPECT_TRUE(Linked(m_pool, light)) << "the group listing the light keeps it";
}

TEST_F(MapLightGroupTest, AnInteriorGroupsLightStaysInTheGroup) {
  CMapChunk* chunk = AddChunkAt(NQuorrel::C3Vector(-5, 0, 6) * m_def->m_mat);
  CMapObjGroup* hall = m_def->m_mapObj->GetGroup(0);
  ASSERT_TRUE(hall);
  AddMapObjGroupLights(m_def->m_mapObj, hall, m_def, m_hall);
  CMapLight* light = m_def->m_lights[0];
  ASSERT_TRUE(light);
  EXPECT_TRUE(Linked(m_hall, light));
  EXPECT_FALSE(Linked(chunk, light));
  // Placing the building again, even where it already stands, updates its lights; an interior
  // light must not gain chunk links by that route.
  PlaceMapObjDef(m_def, m_def->m_position, 0.0f);
  EXPECT_FALSE(Linked(chunk, light));
  EXPECT_TRUE(Linked(m_hall, light));
}

}  // namespace
