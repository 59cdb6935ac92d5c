// Doodad and map-object placements: keys, file-space conversion, model flags, the
// completion of a building's placement with its groups, doodads and lights, the device
// lights of a group placement and of a doodad, colours and snapping, and the pools left
// empty after the map unloads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Base/Handle.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapLight.h"
#include "MapObj.h"
#include "MapObjFixture.h"
#include "MapPlace.h"
#include "MapTestSupport.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "World.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

const char kHall[] = "World\\wmo\\Test\\Hall.wmo";
const char kHallFile[] = "Data/World/wmo/Test/Hall.wmo";

class MapPlaceTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    CMap::s_bSyncLoad = 1;
    m_enables = CWorld::s_enables;
  }
  void TearDown() override {
    DestroyAllPlacements();
    CMapObj::PurgeUnused();
    // The doodads' models (fallback cubes here) go with the test's device.
    ModelCacheFlush();
    AsyncFileReadWaitAll();
    CMap::s_bSyncLoad = 0;
    CWorld::s_enables = m_enables;
    MapTest::TearDown();
    AsyncFileReadStop();
  }
  // The fixture's hall and pool, and a third group without extent; doodads in sets 0,
  // 1 and 2 and one in no set, all listed by the hall; a point light, a second light
  // of another type, both listed by the hall.
  void WriteHall() {
    WmoRootRec root = MapObjFixtureRoot();
    root.groups.push_back({0, {{1, 1, 1}, {1, 1, 1}}, "Nothing"});
    root.doodadSets = {{"Set_$DefaultGlobal", 0, 1}, {"One", 1, 1}, {"Two", 2, 1}};
    root.doodads.resize(4);
    for (size_t i = 0; i < 4; ++i) root.doodads[i].model = "World\\Hall\\Lamp" + std::to_string(i) + ".mdx";
    root.lights.resize(2);
    root.lights[0].attenStart = 2;
    root.lights[0].attenEnd = 6;
    root.lights[1].type = 1;
    m_install.Write(kHallFile, MapWriteWmoRoot(root));
    for (int g = 0; g < 3; ++g) {
      WmoGroupRec group = MapObjFixtureGroup(root, g < 2 ? g : 0);
      group.flags = root.groups[size_t(g)].flags;
      group.box = root.groups[size_t(g)].box;
      if (g == 0) {
        group.doodadRefs = {0, 1, 2, 3};
        group.lightRefs = {0, 1};
      }
      m_install.Write(MapWmoGroupFileName(kHallFile, g), MapWriteWmoGroup(group));
    }
  }
  static SMMapObjDef HallRecord(uint32_t uniqueId, uint16_t doodadSet) {
    SMMapObjDef record = {};
    record.uniqueId = uniqueId;
    record.pos = C3Vector(100, 10, 200);
    record.extMin = C3Vector(90, 0, 190);
    record.extMax = C3Vector(110, 8, 210);
    record.doodadSet = doodadSet;
    return record;
  }
  // Loads the building's files and completes the placement with every group's parts.
  static void Complete(CMapObjDef* def) {
    FinishMapObjDef(def, def->m_mapObj);
    for (CMapObjDefGroup* g = def->m_groupLinkList.Head(); g; g = def->m_groupLinkList.Next(g)) {
      if (!def->m_mapObj->GetGroup(uint32_t(g->m_groupIndex)))
        def->m_mapObj->LoadGroup(uint32_t(g->m_groupIndex), true);
      CMapObjGroup* group = def->m_mapObj->GetGroup(uint32_t(g->m_groupIndex));
      ASSERT_NE(group, nullptr);
      AddMapObjGroupLights(def->m_mapObj, group, def, g);
      AddMapObjGroupDoodads(def->m_mapObj, group, def, g);
    }
  }
  static std::string DoodadModels(const CMapObjDefGroup* group) {
    std::string names;
    for (CMapBaseObjLink* link = group->m_doodadDefLinkList.Head(); link; link = group->m_doodadDefLinkList.Next(link))
      names += std::to_string(static_cast<CMapDoodadDef*>(link->m_owner)->m_uniqueId);
    return names;
  }

  uint32_t m_enables = 0;
};

}  // namespace

// Tile records convert from file space once; the same record from another tile is
// the same placement. Placements by name take decreasing local ids.
TEST_F(MapPlaceTest, DoodadRecordsArePlacedOnceInWorldSpace) {
  struct Case {
    uint32_t uniqueId;
    uint16_t scale;
    float expectedScale;
  } cases[] = {{7, 1024, 1.0f}, {8, 512, 0.5f}};
  for (const Case& c : cases) {
    SMDoodadDef record = {};
    record.uniqueId = c.uniqueId;
    record.pos = C3Vector(100, 5, 200);
    record.scale = c.scale;
    CMapDoodadDef* def = CreateDoodadDefFromFile("World\\Missing.mdx", record, nullptr);
    EXPECT_FLOAT_EQ(def->m_scale, c.expectedScale);
    EXPECT_FLOAT_EQ(def->m_position.x, 17066.666f - 200);
    EXPECT_FLOAT_EQ(def->m_position.y, 17066.666f - 100);
    EXPECT_FLOAT_EQ(def->m_position.z, 5);
    EXPECT_EQ(def->m_bounds.min.x, def->m_bounds.max.x);
    EXPECT_EQ(CreateDoodadDefFromFile("World\\Missing.mdx", record, nullptr), def);
    EXPECT_EQ(FindDoodadDef(c.uniqueId, 0), def);
  }
  const int32_t first = CMap::s_nextLocalUniqueId;
  const C3Vector at(1, 2, 3);
  CMapDoodadDef* a = CreateDoodadDefFromName("World\\Missing.mdx", &at, 0.5f);
  CMapDoodadDef* b = CreateDoodadDefFromName("World\\Missing.mdx", &at, 0.5f);
  EXPECT_EQ(int32_t(a->m_uniqueId), first);
  EXPECT_EQ(int32_t(b->m_uniqueId), first - 1);
  EXPECT_FLOAT_EQ(a->m_scale, 1.0f);
  EXPECT_EQ(a->m_position.z, 3.0f);
}

TEST_F(MapPlaceTest, DoodadModelFlagsFollowTheSwitches) {
  struct Case {
    uint32_t enables;
    int32_t anisotropy;
    int32_t syncLoad;
    uint32_t expected;
  } cases[] = {
      {0, 1, 0, 0x2802},
      {CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear, 8, 0, 0x2802 | 0x10000 | (3u << 17)},
      {CWorld::Enable_Trilinear | CWorld::Enable_DoodadFullAlphaOff, 1, 1, 0x2802 | 0x1000 | 0x80 | 0x8000},
      {CWorld::Enable_DoodadAnimOff, 1, 0, 0x2802 | 0x100},
  };
  for (const Case& c : cases) {
    CWorld::s_enables = c.enables;
    CWorld::SetAnisotropy(c.anisotropy);
    CMap::s_bSyncLoad = c.syncLoad;
    EXPECT_EQ(DoodadModelFlags(0), c.expected) << std::hex << c.enables;
  }
  CMap::s_bSyncLoad = 0;
  EXPECT_EQ(DoodadModelFlags(1) & 0x8000u, 0x8000u);
}

// A building on four tiles is one placement with bounds from the record's extents;
// completed, it has one group placement per group with extent, and the doodads of set
// 0 and of its own set only, shared however many groups list them.
TEST_F(MapPlaceTest, ABuildingIsPlacedOnceAndCompletedWithItsSetsDoodads) {
  WriteHall();
  CMapObjDef* def = nullptr;
  for (int tile = 0; tile < 4; ++tile) {
    CMapObjDef* made = CreateMapObjDefFromFile(kHall, HallRecord(40, 2), nullptr);
    if (def) {
      EXPECT_EQ(made, def);
    }
    def = made;
  }
  EXPECT_FLOAT_EQ(def->m_bounds.min.x, 17066.666f - 210);
  EXPECT_FLOAT_EQ(def->m_bounds.max.y, 17066.666f - 90);
  EXPECT_FLOAT_EQ(def->m_bounds.max.z, 8);
  ASSERT_TRUE(def->m_mapObj && def->m_mapObj->m_loaded);
  Complete(def);
  EXPECT_NE(def->m_flags & MAPOBJ_FLAG_COMPLETE, 0);
  ASSERT_EQ(def->m_lights.Count(), 2u);
  uint32_t groups = 0;
  for (CMapObjDefGroup* g = def->m_groupLinkList.Head(); g; g = def->m_groupLinkList.Next(g)) ++groups;
  EXPECT_EQ(groups, 2u) << "the group without extent is left out";
  CMapObjDefGroup* hall = def->m_groupLinkList.Head();
  CMapObjDefGroup* pool = def->m_groupLinkList.Next(hall);
  EXPECT_EQ(hall->m_groupIndex, 0);
  EXPECT_EQ(hall->m_flags & 0x78u,
            MAPOBJDEFGROUP_FLAG_INTERIOR | MAPOBJDEFGROUP_FLAG_DOODADS | MAPOBJDEFGROUP_FLAG_LIGHTS);
  EXPECT_EQ(pool->m_flags & 0x18u, MAPOBJDEFGROUP_FLAG_EXTERIOR);
  EXPECT_EQ(DoodadModels(hall), "02") << "sets 0 and 2, not 1 nor the doodad in no set";
  CMapDoodadDef* doodad = FindDoodadDef(0, 41);
  ASSERT_NE(doodad, nullptr);
  EXPECT_NE(doodad->m_flags & MAPOBJ_FLAG_GROUP_LIT, 0);
  // Only the type-0 light is made; it reaches as far as its record says.
  EXPECT_NE(def->m_lights[0], nullptr);
  EXPECT_EQ(def->m_lights[1], nullptr);
  EXPECT_FLOAT_EQ(def->m_lights[0]->m_falloffScale, 0.25f);
  EXPECT_EQ(hall->m_lightLinkList.Head()->m_owner, def->m_lights[0]);

  // Another placement of set 1 shares the map object, not the doodads.
  CMapObjDef* other = CreateMapObjDefFromFile(kHall, HallRecord(41, 1), nullptr);
  EXPECT_EQ(other->m_mapObj, def->m_mapObj);
  Complete(other);
  EXPECT_EQ(DoodadModels(other->m_groupLinkList.Head()), "01");
  EXPECT_NE(FindDoodadDef(0, 42), doodad);
}

// Light 0 is the map's light; then the first three usable linked lights. A building's
// light without a third intensity takes no device light.
TEST_F(MapPlaceTest, AGroupPlacementChoosesUpToThreeLights) {
  CMapObjDefGroup group;
  CMapLight* lights[5];
  CMapBaseObjLink links[5];
  for (int i = 0; i < 5; ++i) {
    lights[i] = MapLightCreate(0, i == 0 ? 1 : 0);
    lights[i]->m_flags |= 0x80;
    lights[i]->m_light.m_isEnabled = 1;
    lights[i]->m_light.m_constantAttenuation = float(i + 1);
    links[i].m_owner = lights[i];
    group.m_lightLinkList.LinkNode(&links[i], BTPL_LINK_BEFORE);
  }
  lights[0]->m_light.m_specIntensity = 0.0f;  // a building's light without a third colour
  group.SetupLights(0);
  for (int slot = 1; slot < 4; ++slot) {
    EXPECT_EQ(m_device->m_lights[slot].m_enable, 1u) << slot;
    EXPECT_EQ(m_device->m_lights[slot].m_attenuation[0], float(slot + 1)) << slot;
  }
  for (CMapBaseObjLink& link : links) link.m_refLink.Unlink();
  group.SetupLights(0);
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(m_device->m_lights[slot].m_enable, 0u) << slot;
  for (CMapLight* light : lights) MapLightDestroy(light);
}

TEST_F(MapPlaceTest, LightsReachingAnObjectAreCachedAsDirectionalLights) {
  CMapDoodadDef doodad;
  doodad.m_position = C3Vector(0, 0, 0);
  struct Case {
    float falloff;
    float distance;  // from the object's lit point
    bool cached;
    float weight;
  } cases[] = {
      {0.0f, 100.0f, true, 1.0f}, {0.25f, 6.0f, false, 0.0f}, {0.25f, 1.0f, true, 1.0f}, {0.25f, 4.0f, true, 0.5f}};
  for (const Case& c : cases) {
    CMapLight* light = MapLightCreate(0, 0);
    light->m_falloffScale = c.falloff;
    light->m_innerRadius = 2.0f;
    light->m_outerRadius = 6.0f;
    light->m_light.m_dirIntensity = 1.0f;
    light->m_position = C3Vector(c.distance, 0, 1.1666666f);
    doodad.CacheLight(light);
    CMapLightCacheEntry* entry = doodad.m_lightCacheList.Head();
    EXPECT_EQ(entry != nullptr, c.cached) << c.distance;
    if (entry && c.falloff != 0.0f) {
      EXPECT_NEAR(entry->m_light.m_dirIntensity, c.weight, 1e-5f) << c.distance;
      EXPECT_EQ(entry->m_light.m_isPoint, 0);
      EXPECT_NEAR(entry->m_light.m_position.x, -1.0f, 1e-5f);
    }
    doodad.FreeLightCache();
    MapLightDestroy(light);
  }
}

TEST_F(MapPlaceTest, EntityColoursKeepTheHueWithinTheirLimits) {
  CImVector direct;
  CImVector ambient;
  ComputeEntityColors(CImVector(10, 10, 200, 7), &direct, 168, &ambient, 96);
  EXPECT_EQ(direct.r, 200);
  EXPECT_EQ(direct.g, 10);
  EXPECT_EQ(ambient.r, 96);
  EXPECT_EQ(ambient.g, 5);
  EXPECT_EQ(ambient.b, 5);
  EXPECT_EQ(ambient.a, 7);
  ComputeEntityColors(CImVector(10, 20, 40, 0), &direct, 168, &ambient, 96);
  EXPECT_NEAR(direct.r, 168, 1);
  EXPECT_NEAR(direct.g, 84, 1);
  EXPECT_NEAR(direct.b, 42, 1);
  EXPECT_EQ(direct.a, 255);
  EXPECT_EQ(ambient.r, 40);
  EXPECT_EQ(ambient.b, 10);
}

TEST_F(MapPlaceTest, SnappingPutsTheBoxCornerOnTheCellGrid) {
  WriteHall();
  CMapObjDef* def = CreateMapObjDefFromFile(kHall, HallRecord(40, 0), nullptr);
  // The hall's box is 20 wide: its centred corner lies 10 from the middle.
  C3Vector position(0, 0, 7);
  SnapPlacementToCellGrid(def, &position, 0.0f);
  EXPECT_NEAR(position.x, 2.5f, 1e-5f);
  EXPECT_NEAR(position.y, 2.5f, 1e-5f);
  EXPECT_EQ(position.z, 7.0f);
}

// A tile's doodad and building records are linked to the chunks that list them, and
// everything is gone once the map unloads.
TEST_F(MapPlaceTest, EveryPlacementIsGoneAfterTheMapUnloads) {
  WriteHall();
  MapTileRec tile;
  tile.doodadNames = {"World\\Missing.mdx"};
  tile.mapObjNames = {kHall};
  MapDoodadPlacementRec doodad;
  doodad.uniqueId = 9;
  tile.doodads = {doodad};
  MapObjPlacementRec building;
  building.uniqueId = 40;
  tile.mapObjs = {building};
  tile.chunks.resize(256);
  tile.chunks[0].doodadRefs = {0};
  tile.chunks[0].mapObjRefs = {0};
  tile.chunks[1].mapObjRefs = {0};
  WriteMapFile(".wdt", MapWriteWdt(MapTestWdt(32, 32)));
  WriteMapFile("_32_32.adt", MapWriteAdt(tile));
  const C3Vector inside(17066.666f - 32 * 533.3333f - 10, 17066.666f - 32 * 533.3333f - 10, 0);
  ASSERT_TRUE(CWorld::LoadMap(MAP_TEST_NAME, &inside, 1));
  CMapObjDef* def = FindMapObjDef(40);
  ASSERT_NE(def, nullptr);
  // Chunks away from the camera come within a time budget: count those made.
  CMapArea* area = CMap::s_areaTable[32 * 64 + 32];
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->m_chunkTable[0], nullptr);
  EXPECT_EQ(def->m_refCount, area->m_chunkTable[1] ? 2u : 1u) << "each chunk that lists it links it";
  ASSERT_NE(FindDoodadDef(9, 0), nullptr);
  EXPECT_EQ(FindDoodadDef(9, 0)->m_refCount, 1u);
  CWorld::UnloadMap();
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_mapObjDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_mapObjDefGroupList.Head(), nullptr);
  EXPECT_EQ(g_doodadDefUpdateList.Head(), nullptr);
  EXPECT_EQ(FindMapObjDef(40), nullptr);
  CMapObj::PurgeUnused();
  EXPECT_EQ(CMapObj::Count(), 0u);
}

// A doodad whose bounds are known raises the chunks that list it and leaves the update
// list complete; placed off the map it links to nothing.
TEST_F(MapPlaceTest, DoodadsRaiseTheirChunksAndOffTheMapLinkNowhere) {
  SMDoodadDef record = {};
  record.uniqueId = 3;
  record.pos = C3Vector(100, 12, 200);
  record.scale = 1024;
  CMapDoodadDef* def = CreateDoodadDefFromFile("World\\Missing.mdx", record, nullptr);
  if (def->m_model) {
    HandleRelease(def->m_model);
    def->m_model = nullptr;
  }
  CMapChunk chunk;
  chunk.m_bounds = CAaBox(C3Vector(0, 0, -20), C3Vector(10, 10, -5));
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(def);
  link->m_ref = &chunk;
  chunk.m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  UpdateDoodadDefs();
  EXPECT_FLOAT_EQ(chunk.m_bounds.max.z, 12.0f);
  EXPECT_EQ(def->m_flags & (MAPOBJ_FLAG_COMPLETE | MAPOBJ_FLAG_RELIGHT), MAPOBJ_FLAG_COMPLETE | MAPOBJ_FLAG_RELIGHT);
  EXPECT_EQ(g_doodadDefUpdateList.Head(), nullptr);
  CMap::FreeBaseObjLink(link);

  for (const C3Vector& far : {C3Vector(1e6f, 1e6f, 0), C3Vector(-1e6f, 5, 0), C3Vector(NAN, NAN, 0)}) {
    PlaceDoodadDef(def, far, 0.0f);
    EXPECT_EQ(def->m_parentLinkList.Head(), nullptr);
    EXPECT_NE(def->m_flags & MAPOBJ_FLAG_OUTDOOR_LIT, 0);
    EXPECT_FLOAT_EQ(def->m_lightFactor, 1.0f);
  }
}

// Only placements near the camera are completed; a group near it whose file is not
// read yet is waited for in the same frame, and then gets its doodads.
TEST_F(MapPlaceTest, OnlyBuildingsNearTheCameraAreCompleted) {
  WriteHall();
  CMap::s_bSyncLoad = 0;
  CMapObjDef* near = CreateMapObjDefFromFile(kHall, HallRecord(40, 0), nullptr);
  SMMapObjDef farRecord = HallRecord(41, 0);
  farRecord.pos = C3Vector(5000, 10, 5000);
  farRecord.extMin = C3Vector(4990, 0, 4990);
  farRecord.extMax = C3Vector(5010, 8, 5010);
  CMapObjDef* far = CreateMapObjDefFromFile(kHall, farRecord, nullptr);
  const C3Vector camera = near->m_sphereCenter;
  CWorld::s_mapObjQueryBox = CWorld::s_doodadQueryBox =
      CAaBox(camera - C3Vector(150, 150, 150), camera + C3Vector(150, 150, 150));
  UpdateMapObjDefs(0);
  EXPECT_NE(near->m_flags & MAPOBJ_FLAG_COMPLETE, 0);
  EXPECT_EQ(far->m_flags & MAPOBJ_FLAG_COMPLETE, 0);
  CMapObjDefGroup* hall = near->m_groupLinkList.Head();
  ASSERT_NE(hall, nullptr);
  EXPECT_NE(hall->m_flags & MAPOBJDEFGROUP_FLAG_DOODADS, 0) << "its group file was waited for";
  EXPECT_NE(near->m_mapObj->GetGroup(0), nullptr);
  EXPECT_FLOAT_EQ(near->m_mapObj->GetGroup(0, true)->m_unloadTimer, 30.0f);
  EXPECT_EQ(DoodadModels(hall), "0");
}

// A building placed for a game object moves with its groups, lights and doodads.
TEST_F(MapPlaceTest, ABuildingPlacedByNameMovesWithItsParts) {
  WriteHall();
  const C3Vector start(100, 100, 0);
  CMapObjDef* def = CreateMapObjDefFromName(kHall, &start, 0.0f, 1);
  ASSERT_TRUE(def->m_mapObj->m_loaded);
  EXPECT_NE(def->m_type & MAPOBJ_TYPE_GAMEOBJECT, 0u);
  EXPECT_FLOAT_EQ(def->m_bounds.min.x, 90.0f);
  Complete(def);
  CMapObjDefGroup* hall = def->m_groupLinkList.Head();
  auto* doodad = static_cast<CMapDoodadDef*>(hall->m_doodadDefLinkList.Head()->m_owner);
  const C3Vector doodadBefore = doodad->m_position;
  const C3Vector lightBefore = def->m_lights[0]->m_position;
  const C3Vector groupBefore = hall->m_bounds.min;
  PlaceMapObjDef(def, C3Vector(130, 80, 5), 0.0f);
  const C3Vector moved(30, -20, 5);
  EXPECT_FLOAT_EQ(def->m_bounds.min.x, 120.0f);
  EXPECT_FLOAT_EQ(hall->m_bounds.min.y, groupBefore.y + moved.y);
  EXPECT_FLOAT_EQ(def->m_lights[0]->m_position.x, lightBefore.x + moved.x);
  if (doodad->m_model) {
    EXPECT_FLOAT_EQ(doodad->m_position.z, doodadBefore.z + moved.z);
  }
  EXPECT_NE(hall->m_flags & MAPOBJ_FLAG_RELIGHT, 0);
}
