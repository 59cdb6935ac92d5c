// Game objects' placements through the world: buildings and models placed by name,
// scripted doodads placed by their transform, what the object code asks of them, their
// lights and sound, and their release with their sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AreaListHooks.h"
#include "Base/Handle.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapObj.h"
#include "MapObjFixture.h"
#include "MapPlace.h"
#include "MapTestSupport.h"
#include "Model/Render/ModelRender.h"
#include "Quorrel/C44Matrix.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "World.h"
#include "WorldSceneCalls.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

const char kHall[] = "World\\wmo\\Test\\Hall.wmo";
const char kHallFile[] = "Data/World/wmo/Test/Hall.wmo";
// No such files: the models are the renderer's fallback cube, (-0.5, -0.5, 0)..(0.5, 0.5, 1).
const char kLamp[] = "World\\Test\\Lamp.mdx";

std::vector<void*> g_removedEmitters;
std::vector<std::pair<void*, C3Vector>> g_movedEmitters;
const C44Matrix kIdentity;
const C3Vector kOrigin(0, 0, 0);

template <class List>
auto* Last(const List& list) {
  auto* node = list.Head();
  while (node && list.Next(node)) node = list.Next(node);
  return node;
}
void RemoveEmitter(void* handle) { g_removedEmitters.push_back(handle); }

class WorldObjectTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    AsyncFileReadStart();
    CMap::s_bSyncLoad = 1;
    g_removedEmitters.clear();
  }
  void TearDown() override {
    WorldSetSoundHooks(nullptr);
    DestroyAllPlacements();
    CMapObj::PurgeUnused();
    ModelCacheFlush();
    AsyncFileReadWaitAll();
    CMap::s_bSyncLoad = 0;
    MapTest::TearDown();
    AsyncFileReadStop();
  }
  // The fixture's hall and pool, with a convex volume bounding X to -10..10.
  void WriteHall() {
    WmoRootRec root = MapObjFixtureRoot();
    root.hasConvexVolume = true;
    root.convexVolume = {{{1, 0, 0}, -10}, {{-1, 0, 0}, -10}};
    m_install.Write(kHallFile, MapWriteWmoRoot(root));
    for (int g = 0; g < 2; ++g)
      m_install.Write(MapWmoGroupFileName(kHallFile, g), MapWriteWmoGroup(MapObjFixtureGroup(root, g)));
  }
  static C44Matrix Placed(const C3Vector& at, float scale) {
    C44Matrix m;
    m.Translate(at);
    m.Scale(scale);
    return m;
  }
};

// The name decides the kind by a plain, case-sensitive ".wmo" test; the caller holds one
// reference beyond the links, and releasing it destroys the placement.
TEST_F(WorldObjectTest, AddObjectMakesABuildingOnlyForALowerCaseWmoName) {
  WriteHall();
  struct Case {
    const char* name;
    uint32_t type;
  } cases[] = {{kHall, MAPOBJ_TYPE_MAPOBJDEF},
               {"World\\wmo\\Test\\Hall.WMO", MAPOBJ_TYPE_DOODADDEF},
               {kLamp, MAPOBJ_TYPE_DOODADDEF}};
  const C3Vector at(100, 100, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = CMap::s_nextLocalUniqueId;
    CMapBaseObj* obj = CWorld::AddObject(c.name, &at, 0.5f, 11, 12, 1, 0, 0x1234u, 0x5678u);
    ASSERT_NE(obj, nullptr);
    EXPECT_NE(obj->m_type & c.type, 0u);
    EXPECT_EQ(CMap::s_nextLocalUniqueId, id - 1);
    uint32_t links = 0;
    for (CMapBaseObjLink* l = obj->m_parentLinkList.Head(); l; l = obj->m_parentLinkList.Next(l)) ++links;
    EXPECT_EQ(obj->m_refCount, links + 1);
    if (c.type == MAPOBJ_TYPE_MAPOBJDEF) {
      auto* def = static_cast<CMapObjDef*>(obj);
      EXPECT_EQ(def->m_ownerValues[0], 0x1234u);
      EXPECT_EQ(def->m_ownerValues[1], 0x5678u);
      EXPECT_EQ(def->m_userA, 11u);
      EXPECT_EQ(def->m_userB, 12u);
      ASSERT_NE(Last(CMap::s_mapObjDefLinkList), nullptr);
      EXPECT_EQ(Last(CMap::s_mapObjDefLinkList)->m_owner, obj);
    } else {
      auto* def = static_cast<CMapDoodadDef*>(obj);
      EXPECT_EQ(def->m_ownerValues[0], 0x1234u);
      EXPECT_EQ(def->m_ownerValues[1], 0x5678u);
      EXPECT_EQ(def->m_bounds.min.x, def->m_bounds.max.x) << "not placed yet";
    }
    EXPECT_TRUE(CWorld::ReleaseObject(obj));
  }
  EXPECT_EQ(CMap::s_mapObjDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_mapObjDefLinkList.Head(), nullptr);
}

// A chunk's link keeps a released placement alive until the chunk lets it go; placed at
// once, a doodad takes its model's bounds.
TEST_F(WorldObjectTest, AReleasedPlacementLivesWhileLinked) {
  const C3Vector at(100, 100, 5);
  CMapBaseObj* obj = CWorld::AddObject(kLamp, &at, 0.0f, 0, 0, 0, 1, 0, 0);
  EXPECT_FLOAT_EQ(obj->m_bounds.max.z, 6.0f);
  EXPECT_NE(obj->m_flags & MAPOBJ_FLAG_COMPLETE, 0);
  ++obj->m_refCount;  // a second holder
  EXPECT_FALSE(CWorld::ReleaseObject(obj));
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), obj);
  EXPECT_TRUE(CWorld::ReleaseObject(obj));
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
}

// A building counts as loaded with all its groups; a doodad with its model (or none).
TEST_F(WorldObjectTest, LoadedMeansEveryGroupOrTheModel) {
  WriteHall();
  const C3Vector at(100, 100, 0);
  CMapBaseObj* hall = CWorld::AddObject(kHall, &at, 0.0f, 0, 0, 1, 0, 0, 0);
  CMapObj* mapObj = static_cast<CMapObjDef*>(hall)->m_mapObj;
  ASSERT_TRUE(mapObj->m_loaded);
  EXPECT_FALSE(CWorld::IsObjectLoaded(hall));
  mapObj->LoadGroup(0, true);
  mapObj->LoadGroup(1, true);
  EXPECT_TRUE(CWorld::IsObjectLoaded(hall));

  CMapBaseObj* lamp = CWorld::AddObject(kLamp, &at, 0.0f, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(CWorld::IsObjectLoaded(lamp));
  CMapDoodadDef* bare = CWorld::AddDoodad(0, nullptr, &kIdentity, 0);
  EXPECT_TRUE(CWorld::IsObjectLoaded(bare));
  CWorld::RemoveObject(bare);
  CWorld::ReleaseObject(lamp);
  CWorld::ReleaseObject(hall);
}

// Points are tested in the object's own space: a building's convex volume, a doodad
// model's collision box, faces included; the bounds are the object's own box.
TEST_F(WorldObjectTest, PointsAndBoundsInTheObjectsOwnSpace) {
  WriteHall();
  const C3Vector at(500, 500, 0);
  CMapBaseObj* hall = CWorld::AddObject(kHall, &at, 0.0f, 0, 0, 1, 0, 0, 0);
  CMapBaseObj* lamp = CWorld::AddObject(kLamp, &at, 0.0f, 0, 0, 0, 0, 0, 0);
  CMapDoodadDef* bare = CWorld::AddDoodad(0, nullptr, &kIdentity, 0);
  struct Case {
    CMapBaseObj* obj;
    C3Vector point;
    bool inside;
  } cases[] = {
      {hall, {10, 50, 0}, true},      {hall, {10.01f, 0, 0}, false}, {hall, {-10, 0, 0}, true},
      {lamp, {0.5f, -0.5f, 1}, true}, {lamp, {0, 0, 1.01f}, false},  {lamp, {0, 0, -0.01f}, false},
      {bare, {0, 0, 0}, false},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(CWorld::IsPointInObject(cases[i].obj, &cases[i].point), cases[i].inside) << "case " << i;

  CAaBox box;
  CWorld::GetObjectBounds(hall, &box);
  EXPECT_EQ(box.min.x, -10.0f);
  EXPECT_EQ(box.max.z, 8.0f);
  CWorld::GetObjectBounds(lamp, &box);
  EXPECT_EQ(box.min.y, -0.5f);
  EXPECT_EQ(box.max.z, 1.0f);
  CWorld::GetObjectBounds(bare, &box);
  EXPECT_EQ(box.max.x, 0.0f);
  EXPECT_EQ(box.min.x, 0.0f);
  CWorld::RemoveObject(bare);
  CWorld::ReleaseObject(lamp);
  CWorld::ReleaseObject(hall);
}

// Moving sets the place first when asked; otherwise the placement is only updated where
// it stands, keeping its facing.
TEST_F(WorldObjectTest, MovingPlacesAgainWithOrWithoutANewPlace) {
  WriteHall();
  const C3Vector at(100, 100, 0);
  for (const char* name : {kHall, kLamp}) {
    SCOPED_TRACE(name);
    CMapBaseObj* obj = CWorld::AddObject(name, &at, 0.7f, 0, 0, 1, 1, 0, 0);
    const C3Vector to(130, 80, 5);
    CWorld::MoveObject(obj, &to, 0.7f, 1);
    EXPECT_FLOAT_EQ(obj->m_position.x, 130.0f);
    EXPECT_FLOAT_EQ(obj->m_position.z, 5.0f);
    const C44Matrix& m = (obj->m_type & MAPOBJ_TYPE_MAPOBJDEF) ? static_cast<CMapObjDef*>(obj)->m_mat
                                                               : static_cast<CMapDoodadDef*>(obj)->m_mat;
    const C44Matrix before = m;
    const C3Vector ignored(0, 0, 0);
    CWorld::MoveObject(obj, &ignored, 2.0f, 0);
    EXPECT_FLOAT_EQ(obj->m_position.x, 130.0f);
    EXPECT_NEAR(m.a0, before.a0, 1e-6f);
    EXPECT_NEAR(m.a1, before.a1, 1e-6f);
    EXPECT_NEAR(m.b0, before.b0, 1e-6f);
    CWorld::ReleaseObject(obj);
  }
}

TEST_F(WorldObjectTest, QueryableClearsOrSetsTheHiddenFlag) {
  CMapDoodadDef* doodad = CWorld::AddDoodad(0, nullptr, &kIdentity, 0);
  CWorld::SetObjectQueryable(doodad, 0);
  EXPECT_EQ(doodad->m_flags & MAPOBJ_FLAG_QUERY_HIDDEN, MAPOBJ_FLAG_QUERY_HIDDEN);
  CWorld::SetObjectQueryable(doodad, 5);
  EXPECT_EQ(doodad->m_flags & MAPOBJ_FLAG_QUERY_HIDDEN, 0);
  CWorld::RemoveObject(doodad);
}

// A scripted doodad: the game-object type bit, its flags from the creation flags, its
// scale, place and bounds from the transform and model, on the update list.
TEST_F(WorldObjectTest, AScriptedDoodadIsSetFromItsTransformAndFlags) {
  CMapBaseObj* lamp = CWorld::AddObject(kLamp, &kOrigin, 0.0f, 0, 0, 0, 0, 0, 0);
  HMODEL model = static_cast<CMapDoodadDef*>(lamp)->m_model;
  ASSERT_NE(model, nullptr);
  struct Case {
    uint32_t flags;
    uint8_t location;
    uint8_t lightFlags;
  } cases[] = {
      {0, 0, DOODADDEF_LIGHT_MAP_LIGHTS},
      {1, DOODADDEF_LOC_QUERYABLE, DOODADDEF_LIGHT_MAP_LIGHTS},
      {2, 0, 0},
      {4, DOODADDEF_LOC_SCRIPTED, DOODADDEF_LIGHT_MAP_LIGHTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const C44Matrix m = Placed(C3Vector(10, 20, 30), 2.0f);
    CMapDoodadDef* doodad = CWorld::AddDoodad(99, model, &m, c.flags);
    EXPECT_EQ(doodad->m_type & (MAPOBJ_TYPE_GAMEOBJECT | MAPOBJ_TYPE_DOODADDEF),
              MAPOBJ_TYPE_GAMEOBJECT | MAPOBJ_TYPE_DOODADDEF);
    EXPECT_EQ(CWorld::GetDoodadModel(doodad), model);
    EXPECT_EQ(doodad->m_location, c.location);
    EXPECT_EQ(doodad->m_lightFlags, c.lightFlags);
    EXPECT_EQ(doodad->m_flags, MAPOBJ_FLAG_RELIGHT);
    EXPECT_FLOAT_EQ(doodad->m_scale, 2.0f);
    EXPECT_FLOAT_EQ(doodad->m_position.y, 20.0f);
    EXPECT_FLOAT_EQ(doodad->m_bounds.min.x, 9.0f);
    EXPECT_FLOAT_EQ(doodad->m_bounds.max.z, 32.0f);
    EXPECT_EQ(Last(g_doodadDefUpdateList), doodad);
    CWorld::RemoveObject(doodad);
  }
  EXPECT_EQ(g_doodadDefUpdateList.Head(), lamp);
  CWorld::ReleaseObject(lamp);
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
}

// A scripted doodad follows its transform, keeps the draw callback given, and its
// looping sound stops when it goes; no sound table is no sound.
TEST_F(WorldObjectTest, AScriptedDoodadMovesDrawsAndTakesItsSoundAlong) {
  CMapDoodadDef* doodad = CWorld::AddDoodad(0, nullptr, &kIdentity, 0);
  const C44Matrix m = Placed(C3Vector(40, 50, 60), 1.0f);
  CWorld::SetObjectTransform(doodad, &m, nullptr);
  EXPECT_FLOAT_EQ(doodad->m_position.x, 40.0f);
  EXPECT_FLOAT_EQ(doodad->m_mat.d2, 60.0f);
  EXPECT_EQ(doodad->m_sphereRadius, 0.0f);
  int drawn = 0;
  CWorld::SetDoodadCallback(
      doodad, [](void* user, const C44Matrix&) { ++*static_cast<int*>(user); }, &drawn);
  ASSERT_NE(doodad->m_renderCB, nullptr);
  doodad->m_renderCB(doodad->m_renderUser, doodad->m_mat);
  EXPECT_EQ(drawn, 1);

  WORLDSOUNDHOOKS hooks = {};
  hooks.SoundDoodadRemoveEmitter = RemoveEmitter;
  WorldSetSoundHooks(&hooks);
  int emitter = 0;
  doodad->m_soundEmitter = &emitter;
  CWorld::RemoveObject(doodad);
  ASSERT_EQ(g_removedEmitters.size(), 1u);
  EXPECT_EQ(g_removedEmitters[0], &emitter);

  WorldSetSoundHooks(nullptr);
  CMapDoodadDef* silent = CWorld::AddDoodad(0, nullptr, &kIdentity, 0);
  silent->m_soundEmitter = &emitter;
  CWorld::RemoveObject(silent);
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
}

// A doodad's model asks the doodad for the map's lights; a doodad moved with its
// building takes its looping sound along.
TEST_F(WorldObjectTest, ADoodadLightsItsModelAndMovesItsSound) {
  CMapBaseObj* lamp = CWorld::AddObject(kLamp, &kOrigin, 0.0f, 0, 0, 0, 0, 0, 0);
  CMapDoodadDef* doodad = static_cast<CMapDoodadDef*>(lamp);
  ASSERT_NE(doodad->m_model, nullptr);
  MODELENVCALLBACK callback = nullptr;
  void* user = nullptr;
  ASSERT_TRUE(ModelGetCallback(doodad->m_model, &callback, &user));
  EXPECT_EQ(callback, &WorldModelLightCallback);
  EXPECT_EQ(user, static_cast<CMapBaseObj*>(doodad));
  // The draw's call picks the lights, with or without an enabled global light.
  const float fogEnd = CWorld::s_fogEnd;
  CWorld::s_fogEnd = 100.0f;
  callback(user, doodad->m_position, kOrigin, 4);
  EXPECT_EQ(CMap::s_lightTarget, doodad);
  CMap::s_lightTarget = nullptr;
  CWorld::s_fogEnd = fogEnd;

  WORLDSOUNDHOOKS hooks = {};
  hooks.SoundDoodadMoveEmitter = [](void* handle, const C3Vector& position) {
    g_movedEmitters.push_back({handle, position});
  };
  WorldSetSoundHooks(&hooks);
  g_movedEmitters.clear();
  int emitter = 0;
  doodad->m_soundEmitter = &emitter;
  doodad->m_localMat = Placed(C3Vector(1, 2, 3), 1.0f);
  doodad->SetTransform(Placed(C3Vector(100, 0, 0), 1.0f));
  ASSERT_EQ(g_movedEmitters.size(), 1u);
  EXPECT_EQ(g_movedEmitters[0].first, &emitter);
  EXPECT_EQ(g_movedEmitters[0].second, C3Vector(101, 2, 3));
  // Without a sound nothing is moved.
  doodad->m_soundEmitter = nullptr;
  doodad->SetTransform(kIdentity);
  EXPECT_EQ(g_movedEmitters.size(), 1u);
  CWorld::ReleaseObject(lamp);
}

// A game object's reference still held when the map goes ends with the map.
TEST_F(WorldObjectTest, PlacementsStillHeldGoWithTheMap) {
  WriteHall();
  const C3Vector at(100, 100, 0);
  CWorld::AddObject(kHall, &at, 0.0f, 0, 0, 1, 0, 0, 0);
  CWorld::AddObject(kLamp, &at, 0.0f, 0, 0, 0, 1, 0, 0);
  DestroyAllPlacements();
  EXPECT_EQ(CMap::s_mapObjDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_doodadDefHash.Head(), nullptr);
  EXPECT_EQ(CMap::s_mapObjDefLinkList.Head(), nullptr);
}

// Server data: places off the map or not numbers link nowhere and never abort; a
// transform of scale 0 or not a number gives scale 1.
TEST_F(WorldObjectTest, OffTheMapAndDegenerateScalesNeverAbort) {
  WriteHall();
  const C3Vector places[] = {{1e6f, 1e6f, 0}, {-1e6f, 5, 0}, {NAN, NAN, 0}};
  for (const char* name : {kHall, kLamp}) {
    for (const C3Vector& at : places) {
      SCOPED_TRACE(name);
      CMapBaseObj* obj = CWorld::AddObject(name, &at, 0.0f, 0, 0, 1, 1, 0, 0);
      CWorld::MoveObject(obj, &places[(&at - places + 1) % 3], 1.0f, 1);
      CWorld::MoveObject(obj, &at, 0.0f, 0);
      uint32_t chunkLinks = 0;
      for (CMapBaseObjLink* l = obj->m_parentLinkList.Head(); l; l = obj->m_parentLinkList.Next(l))
        if (l->m_ref) ++chunkLinks;
      EXPECT_EQ(chunkLinks, 0u);
      EXPECT_TRUE(CWorld::ReleaseObject(obj));
    }
  }
  for (float s : {0.0f, 1e-8f, NAN}) {
    SCOPED_TRACE(s);
    C44Matrix m;
    m.a0 = m.b1 = m.c2 = s;
    CMapDoodadDef* doodad = CWorld::AddDoodad(0, nullptr, &m, 0);
    EXPECT_EQ(doodad->m_scale, 1.0f);
    doodad->m_scale = 5.0f;
    CWorld::SetObjectTransform(doodad, &m, nullptr);
    EXPECT_EQ(doodad->m_scale, 1.0f);
    EXPECT_EQ(doodad->m_record.w, 1.0f);
    CWorld::RemoveObject(doodad);
  }
}

// Without the file reader's thread, so that the fatal cases fork a single thread.
class WorldObjectFatalTest : public MapTest {};

TEST_F(WorldObjectFatalTest, NullObjectsAndWrongKindsAreFatal) {
  CMapEntity* entity = CWorld::AddEntity(1, 2, nullptr, nullptr, 0);
  const C3Vector p;
  CAaBox box;
  EXPECT_DEATH(CWorld::IsObjectLoaded(nullptr), "baseObj");
  EXPECT_DEATH(CWorld::MoveObject(nullptr, &p, 0.0f, 1), "baseObj");
  EXPECT_DEATH(CWorld::GetObjectBounds(nullptr, &box), "baseObj");
  EXPECT_DEATH(CWorld::ReleaseObject(nullptr), "baseObj");
  EXPECT_DEATH(CWorld::GetDoodadModel(nullptr), "entity");
  EXPECT_DEATH(CWorld::GetDoodadModel(reinterpret_cast<CMapDoodadDef*>(entity)), "Type_DoodadDef");
  EXPECT_DEATH(CWorld::SetDoodadCallback(reinterpret_cast<CMapDoodadDef*>(entity), nullptr, nullptr),
               "doodad->GetType");
  CWorld::RemoveObject(entity);
}

}  // namespace
