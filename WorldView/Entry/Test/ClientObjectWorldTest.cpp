// The object mirror in a loaded world: units of an update become map entities
// through the shell's object hooks, placed and linked on the sample map's ground,
// whatever scale the server sends; they leave the world with the mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Handle.h"
#include "CGObject_C.h"
#include "ClientDBRead.h"
#include "ClientObjectHooks.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "DetailModelWriter.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapObjGroupQuery.h"
#include "MapPlace.h"
#include "MapStream.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "ObjectTestUtil.h"
#include "SampleHut.h"
#include "SampleMap.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "TestClientDB.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "UnitTestTables.h"
#include "World.h"
#include "WorldQuery.h"

using namespace testupdate;

namespace {

// Units' models: plain handle objects with a box, enough for the world's references.
MODELDOUBLE Models() {
  MODELDOUBLE h = {};
  h.objectCreateModel = [](const char*, uint32_t, uint32_t) { return HandleFromObject<HMODEL>(new CHandleObject); };
  h.modelRelease = [](HMODEL model) { HandleRelease(model); };
  h.modelGetBoundingBox = [](HMODEL, NQuorrel::CAaBox* box) {
    *box = NQuorrel::CAaBox(NQuorrel::C3Vector(-0.5f, -0.5f, 0), NQuorrel::C3Vector(0.5f, 0.5f, 2));
    return true;
  };
  return h;
}

// A client table the test wrote.
template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// The sample's grass ground effect on terrain type 5, and its zone (flagged for
// breath) with the subzone around the hut.
const int32_t kGrassTerrainType = 5;
const int32_t kAreaFlagBreath = 0x1;
void LoadGroundAndAreas() {
  if (!g_groundEffectTextureDB.IsLoaded()) {
    dbtest::KdbcWriter ground(GroundEffectTextureRec::kColumnKinds);
    ground.Row().I32(int32_t(kMapSampleGroundEffect)).I32(0).I32(0).I32(0).Str("").I32(-1).I32(-1).I32(-1).I32(-1);
    ground.I32(0).I32(kGrassTerrainType);
    Load(&g_groundEffectTextureDB, ground);
  }
  if (!g_areaTableDB.IsLoaded()) {
    const char* kinds = AreaTableRec::kColumnKinds;
    dbtest::KdbcWriter areas(kinds);
    const int32_t vale = int32_t(kMapSampleValeAreaId), hollow = int32_t(kMapSampleHutAreaId);
    for (const int32_t id : {vale, hollow}) {
      areas.Row();
      for (int c = 0; kinds[c]; ++c) {
        if (kinds[c] == 's')
          areas.Str("");
        else
          areas.I32(c == 0 ? id : c == 2 && id == hollow ? vale : c == 4 && id == vale ? kAreaFlagBreath : 0);
      }
    }
    Load(&g_areaTableDB, areas);
  }
}

class ClientObjectWorldTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    ASSERT_TRUE(MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &m_spawn));
    for (MapFile& file : MapSampleFiles(m_spawn)) {
      std::replace(file.name.begin(), file.name.end(), '\\', '/');
      m_install.Write("Data/" + file.name, file.bytes);
    }
    // The hut the tile near the spawn places.
    for (MapFile& file : MapSampleHutFiles()) {
      std::replace(file.name.begin(), file.name.end(), '\\', '/');
      m_install.Write("Data/" + file.name, file.bytes);
    }
    // The loader thread: the hut's group files near the spawn are read through it.
    AsyncFileReadStart();
    CMap::Initialize();
    // A clock that never moves: the streaming budget never runs out, so every chunk
    // around the spawn, the hut's too, is made while the map loads, however slow the
    // build (the sanitized one made only the nearest within its 4 ms).
    MapStreamSetClock([]() { return 0u; });
    const NQuorrel::C3Vector at(m_spawn.x, m_spawn.y, m_spawn.z);
    ASSERT_TRUE(CWorld::LoadMap("Sample", &at, static_cast<int32_t>(m_spawn.map)));
    UnitTestLoadTables();
    static const MODELDOUBLE models = Models();
    ModelDoubleInstall(&models);
    ClientObjectWorldHooksInstall();
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override {
    objtest::LeaveWorld();
    ModelDoubleInstall(nullptr);
    CWorld::UnloadMap();
    MapStreamSetClock(nullptr);
    CMap::Destroy();
    // The loaded map registered the sky's console commands and variable.
    CVar_Destroy();
    ConsoleCommandDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  Move Near(float dx, float dy) const {
    Move m;
    m.x = m_spawn.x + dx;
    m.y = m_spawn.y + dy;
    m.z = m_spawn.z + 0.5f;
    return m;
  }
  static CMapEntity* EntityOf(uint64_t guid) {
    CGObject_C* object = ClntObjMgrFindObject(guid);
    return object ? static_cast<CMapEntity*>(object->m_worldEntity) : nullptr;
  }

  TestInstall m_install;
  MapSampleSpawn m_spawn;
  NetClient m_client;
};

TEST_F(ClientObjectWorldTest, UnitsBecomeEntitiesOnTheGroundAtAnyScale) {
  const uint64_t first = 0xF130000000000100ull;
  const struct {
    float scale;
    float expected;
  } cases[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1e-9f, 1.0f}, {std::nanf(""), 1.0f}};
  std::vector<testupdate::Bytes> blocks;
  uint64_t guid = first;
  for (const auto& c : cases) {
    float bits = c.scale;
    uint32_t word;
    __builtin_memcpy(&word, &bits, sizeof(word));
    blocks.push_back(
        Create(guid, 3, Near(static_cast<float>(guid - first) * 3.0f, 2.0f),
               {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {OBJECT_FIELD_SCALE_X, word}}));
    ++guid;
  }
  objtest::DispatchUpdate(&m_client, blocks);

  guid = first;
  for (const auto& c : cases) {
    CMapEntity* e = EntityOf(guid++);
    ASSERT_NE(e, nullptr) << c.scale;
    EXPECT_FLOAT_EQ(e->m_scale, c.expected) << c.scale;
    EXPECT_LT(std::fabs(e->m_position.x - m_spawn.x), 20.0f) << c.scale;
    // Linked to the terrain chunk under it, which lists it.
    const CMapBaseObjLink* link = e->m_parentLinkList.Head();
    ASSERT_NE(link, nullptr) << c.scale;
    const CMapBaseObj* container = static_cast<const CMapBaseObj*>(link->m_ref);
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->m_type & MAPOBJ_TYPE_CHUNK, 0u) << c.scale;
    EXPECT_EQ(CWorld::IsEntityInMapObject(e), 0);
    EXPECT_EQ(CWorld::IsEntityOutsideFlaggedGroup(e), 1);
  }
  EXPECT_NE(CMap::s_entityList.Head(), nullptr);

  // Leaving the world removes every entity.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {first, first + 1, first + 2, first + 3})});
  EXPECT_EQ(CMap::s_entityList.Head(), nullptr);
}

// A unit standing in the hut's room belongs to the room's group placement, not to the
// terrain chunk under the hut.
TEST_F(ClientObjectWorldTest, AUnitInTheHutsRoomIsLinkedToTheRoom) {
  const MapSampleBox hut = MapSampleHutBox(m_spawn);
  const float x = (hut.min[0] + hut.max[0]) / 2 - 2.0f, y = (hut.min[1] + hut.max[1]) / 2 - 2.0f;
  const uint64_t guid = 0xF130000000000200ull;
  Move m = Near(x - m_spawn.x, y - m_spawn.y);
  objtest::DispatchUpdate(&m_client,
                          {Create(guid, 3, m, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}})});

  CMapEntity* e = EntityOf(guid);
  ASSERT_NE(e, nullptr);
  CMapBaseObjLink* link = e->m_parentLinkList.Head();
  ASSERT_NE(link, nullptr);
  const CMapBaseObj* container = static_cast<const CMapBaseObj*>(link->m_ref);
  ASSERT_NE(container, nullptr);
  ASSERT_NE(container->m_type & MAPOBJ_TYPE_MAPOBJDEFGROUP, 0u);
  const CMapObjDefGroup* room = static_cast<const CMapObjDefGroup*>(container);
  EXPECT_EQ(room->m_groupIndex, 1);
  ASSERT_NE(room->m_parent, nullptr);
  EXPECT_EQ(room->m_parent->m_uniqueId, 1u);  // the tile's hut
  EXPECT_EQ(room->m_entityLinkList.Head(), link);
  EXPECT_NE(CWorld::IsEntityInMapObject(e), 0);
  EXPECT_EQ(e->m_parentLinkList.Next(link), nullptr);
}

// The hut's room is a building's group without flag 0x8000: a player standing in it
// may not mount, one outside may; a creature is never refused.
TEST_F(ClientObjectWorldTest, APlayerInTheHutsRoomIsRefusedMounts) {
  const MapSampleBox hut = MapSampleHutBox(m_spawn);
  const float roomX = (hut.min[0] + hut.max[0]) / 2 - 2.0f, roomY = (hut.min[1] + hut.max[1]) / 2 - 2.0f;
  const uint64_t outside = 0x51, inside = 0x52, creature = 0xF130000000000400ull;
  const Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}};
  objtest::DispatchUpdate(&m_client, {Create(outside, 4, Near(0.0f, 2.0f), fields),
                                      Create(inside, 4, Near(roomX - m_spawn.x, roomY - m_spawn.y), fields),
                                      Create(creature, 3, Near(roomX - m_spawn.x, roomY - m_spawn.y), fields)});
  ASSERT_NE(EntityOf(outside), nullptr);
  ASSERT_NE(EntityOf(inside), nullptr);
  ASSERT_NE(CWorld::IsEntityInMapObject(EntityOf(inside)), 0);
  EXPECT_TRUE(static_cast<CGUnit_C*>(ClntObjMgrFindObject(outside))->MountsAllowedHere());
  EXPECT_FALSE(static_cast<CGUnit_C*>(ClntObjMgrFindObject(inside))->MountsAllowedHere());
  EXPECT_TRUE(static_cast<CGUnit_C*>(ClntObjMgrFindObject(creature))->MountsAllowedHere());
}

// Units sent along paths over the hills and into the hut stop on the ground under the
// path's end: the terrain's height, or the room's floor.
TEST_F(ClientObjectWorldTest, SplinesEndOnTheGround) {
  const MapSampleBox hut = MapSampleHutBox(m_spawn);
  const float roomX = (hut.min[0] + hut.max[0]) / 2 - 2.0f, roomY = (hut.min[1] + hut.max[1]) / 2 - 2.0f;
  const float roomFloor = m_spawn.z + 0.02f;
  struct Case {
    float x, y;  // the path's end, from the spawn
    bool inRoom;
  };
  const Case cases[] = {{-70.0f, 40.0f, false}, {30.0f, 75.0f, false}, {roomX - m_spawn.x, roomY - m_spawn.y, true}};
  uint64_t guid = 0xF130000000000300ull;
  std::vector<testupdate::Bytes> blocks;
  auto ground = [&](float x, float y, bool inRoom) { return inRoom ? roomFloor : MapSampleHeight(m_spawn, x, y); };
  for (const Case& c : cases) {
    Move m = Near(2.0f, 2.0f);
    m.z = MapSampleHeight(m_spawn, m.x, m.y);
    m.flags = MOVEFLAG_SPLINE;
    m.splineTime = 2000;
    // Points on the ground from the start to the end, with a steering point beyond each.
    for (int i = -1; i <= 3; ++i) {
      const float f = float(i) / 2.0f;
      const float px = m.x + (m_spawn.x + c.x - m.x) * f, py = m.y + (m_spawn.y + c.y - m.y) * f;
      const bool last = i == 2;
      m.splinePoints.insert(m.splinePoints.end(), {px, py, ground(px, py, last && c.inRoom)});
    }
    blocks.push_back(Create(guid++, 3, m, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}}));
  }
  objtest::DispatchUpdate(&m_client, blocks);
  for (int i = 0; i < 12; ++i) {
    objtest::g_now += 250;
    MovementIdle();
  }
  // The frame's pass hands the units' places to their entities.
  ObjectsUpdateWorldTransforms();
  guid = 0xF130000000000300ull;
  for (const Case& c : cases) {
    CGObject_C* unit = ClntObjMgrFindObject(guid);
    CMapEntity* e = EntityOf(guid++);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(e, nullptr);
    const NQuorrel::C3Vector at = unit->GetPosition();
    EXPECT_NEAR(at.x, m_spawn.x + c.x, 0.01f) << c.x;
    EXPECT_NEAR(at.y, m_spawn.y + c.y, 0.01f) << c.x;
    EXPECT_NEAR(at.z, ground(at.x, at.y, c.inRoom), 1e-3f) << c.x;
    EXPECT_NEAR(e->m_position.z, at.z, 0.01f) << c.x;
  }
}

// The units' world questions the shell answers: the ground type under a unit (the
// grass layer's ground effect) and the breath areas (the flagged zone outside; inside
// the hut its own map-object areas decide, and the sample names none).
TEST_F(ClientObjectWorldTest, AUnitLearnsItsGroundTypeAndBreathAreaFromTheWorld) {
  LoadGroundAndAreas();
  const MapSampleBox hut = MapSampleHutBox(m_spawn);
  const float roomX = (hut.min[0] + hut.max[0]) / 2 - 2.0f, roomY = (hut.min[1] + hut.max[1]) / 2 - 2.0f;
  const uint64_t outside = 0xF130000000000300ull, inside = outside + 1;
  objtest::DispatchUpdate(
      &m_client, {Create(outside, 3, Near(0.0f, 2.0f), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}}),
                  Create(inside, 3, Near(roomX - m_spawn.x, roomY - m_spawn.y),
                         {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}})});
  CGUnit_C* out = static_cast<CGUnit_C*>(ClntObjMgrFindObject(outside));
  CGUnit_C* in = static_cast<CGUnit_C*>(ClntObjMgrFindObject(inside));
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(EntityOf(outside), nullptr);
  ASSERT_NE(CWorld::IsEntityInMapObject(EntityOf(inside)), 0);

  // The spawn's cell is grass: the unit stands on the grass layer's terrain type.
  uint32_t groundType = 0;
  ASSERT_TRUE(CMap::GetGroundTypeAt(EntityOf(outside)->m_position, &groundType)) << "the spawn lies on rock";
  out->UpdateGroundInfo();
  EXPECT_EQ(out->m_groundTerrainType, kGrassTerrainType);

  EXPECT_EQ(out->GetBreathEffectKind(), 3);
  EXPECT_EQ(in->GetBreathEffectKind(), -1);
}

}  // namespace
