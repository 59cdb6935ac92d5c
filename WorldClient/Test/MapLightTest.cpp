/*
 * Checks how map lights are linked to chunks and how lights are chosen for drawing. The first
 * fixture builds a few bare chunks, and its tests move, update and destroy point lights, then
 * compare the linked chunks and relight flags. The second adds the engine's light interface, whose
 * handles are map lights, and reads the outcome from the test device's first four lights. Links
 * and marks come from MapLightUpdate and MapLightDestroy, so setting a light's fields has no
 * effect on chunks until an update. Much of the state is static on CMap, so tests put back what
 * they change.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Gx/GxuLight.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGrid.h"
#include "MapLight.h"
#include "MapTestSupport.h"
#include "World.h"
#include "WorldSceneCalls.h"

namespace {

using ChunkKey = std::pair<int32_t, int32_t>;  // (gx, gy)

// Chunks without terrain at the map's centre (gx, gy 512 and 513) and at its largest
// corner (0, 0): enough for the light's chunk rectangle.
class MapLightTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    CMap::s_bActive = 1;
    for (ChunkKey key :
         {ChunkKey{512, 512}, ChunkKey{513, 512}, ChunkKey{512, 513}, ChunkKey{513, 513}, ChunkKey{0, 0}})
      AddChunk(key.first, key.second);
  }
  // Lights are destroyed while the chunks still exist, because a light unlinks itself from its
  // chunks and marks them as it goes. Areas come last, as several chunks can share one.
  void TearDown() override {
    while (CMapBaseObj* light = CMap::s_lightList.Head()) MapLightDestroy(static_cast<CMapLight*>(light));
    for (CMapChunk* chunk : m_chunks) {
      CMapArea* area = CMap::s_areaTable[(chunk->m_gy / 16) * 64 + chunk->m_gx / 16];
      area->m_chunkTable[(chunk->m_gy % 16) * 16 + chunk->m_gx % 16] = nullptr;
      CMap::FreeChunk(chunk);
    }
    // Iterating by reference lets the loop clear the table slots themselves. The whole table is
    // swept, so an area is freed once even though the four central chunks share it.
    for (CMapArea*& area : CMap::s_areaTable) {
      if (!area) continue;
      area->m_texIdCount = 0;
      CMap::FreeArea(area);
      area = nullptr;
    }
    m_chunks.clear();
    CMap::s_bActive = 0;
    MapTest::TearDown();
  }
  void AddChunk(int32_t gx, int32_t gy) {
    CMapArea*& area = CMap::s_areaTable[(gy / 16) * 64 + gx / 16];
    // An existing area is reused: chunks 512 and 513 both divide by 16 to 32, so the four central
    // chunks land in area slot 32 * 64 + 32 = 2080, while (0, 0) gets slot 0.
    if (!area) area = CMap::AllocArea();
    CMapChunk* chunk = CMap::AllocChunk();
    chunk->m_gx = gx;
    chunk->m_gy = gy;
    area->m_chunkTable[(gy % 16) * 16 + gx % 16] = chunk;
    m_chunks.push_back(chunk);
  }
  CMapChunk* Chunk(int32_t gx, int32_t gy) const {
    for (CMapChunk* chunk : m_chunks)
      if (chunk->m_gx == gx && chunk->m_gy == gy) return chunk;
    return nullptr;
  }
  // Being a set, the result hides a chunk linked twice; the reference count check in the reach
  // test covers that.
  std::set<ChunkKey> LinkedChunks(const CMapLight* light) const {
    std::set<ChunkKey> keys;
    for (CMapChunk* chunk : m_chunks)
      for (CMapBaseObjLink* link = chunk->m_lightLinkList.Head(); link; link = chunk->m_lightLinkList.Next(link))
        if (link->m_owner == light) keys.insert({chunk->m_gx, chunk->m_gy});
    return keys;
  }
  // Clears the whole flag word, so a relight flag seen later was set by what the test did after
  // this call.
  void ClearRelight() {
    for (CMapChunk* chunk : m_chunks) chunk->m_flags = 0;
  }
  // Only fills in the light; the caller runs MapLightUpdate when it wants links. Radii 10 and 30
  // give a falloff scale of 1 / 20 = 0.05, and equal radii give 0, avoiding a division by zero.
  static CMapLight* PointLight(const NQuorrel::C3Vector& at, float inner, float outer) {
    CMapLight* light = MapLightCreate(1, 0);
    light->m_light.m_isPoint = 1;
    light->m_light.m_position = at;
    light->m_innerRadius = inner;
    light->m_outerRadius = outer;
    light->m_falloffScale = outer > inner ? 1.0f / (outer - inner) : 0.0f;
    return light;
  }

  std::vector<CMapChunk*> m_chunks;
};

// A chunk's middle: chunk (512, 512) spans X and Y from -33.3 to 0.
const float kMid = -MAP_CHUNK_EDGE / 2;

// at is a world position, whose y selects gx and x selects gy, so the chunk keys read in the
// opposite order to the coordinates.
struct Reach {
  const char* what;
  NQuorrel::C3Vector at;
  float inner, outer;
  float reach;  // the outer radius afterwards
  std::set<ChunkKey> chunks;
};

TEST_F(MapLightTest, PointLightsReachTheChunksTheirBoxCovers) {
  // In the border case y is -31.3, so a reach of 5 covers -36.3..-26.3 and crosses the edge at
  // -33.3 into gx 513. The wide light covers -63.3..-3.3 on both axes, within the two chunks'
  // -66.7..0. In the partly outside case x runs from 4 units inside the map's edge to 6 beyond it,
  // so the box has to be cut to the valid chunks.
  const Reach cases[] = {
      {"no falloff: 5 units", {kMid, kMid, 0}, 0, 0, 5.0f, {{512, 512}}},
      {"no falloff beyond a chunk border", {kMid, -MAP_CHUNK_EDGE + 2, 0}, 0, 0, 5.0f, {{512, 512}, {513, 512}}},
      {"a wide light over four chunks",
       {-MAP_CHUNK_EDGE, -MAP_CHUNK_EDGE, 0},
       10,
       30,
       30.0f,
       {{512, 512}, {513, 512}, {512, 513}, {513, 513}}},
      {"partly off the map: the chunks inside", {MAP_HALF_SIZE + 1, MAP_HALF_SIZE - 16, 0}, 0, 0, 5.0f, {{0, 0}}},
      {"wholly off the map: none", {MAP_HALF_SIZE + 100, 0, 0}, 0, 0, 5.0f, {}},
      {"far below the map: none", {-MAP_HALF_SIZE - 100, -MAP_HALF_SIZE - 100, 0}, 0, 0, 5.0f, {}},
  };
  for (const Reach& c : cases) {
    ClearRelight();
    CMapLight* light = PointLight(c.at, c.inner, c.outer);
    MapLightUpdate(light);
    EXPECT_EQ(LinkedChunks(light), c.chunks) << c.what;
    EXPECT_FLOAT_EQ(light->m_outerRadius, c.reach) << c.what;
    EXPECT_FLOAT_EQ(light->m_bounds.max.x - light->m_bounds.min.x, 2 * c.reach) << c.what;
    EXPECT_FLOAT_EQ(light->m_sphereRadius, c.reach) << c.what;
    for (ChunkKey key : c.chunks) EXPECT_TRUE(Chunk(key.first, key.second)->m_flags & MAPOBJ_FLAG_RELIGHT) << c.what;
    // One reference per linked chunk: a higher count would mean a duplicate link, which the set
    // comparison cannot show.
    EXPECT_EQ(light->m_refCount, c.chunks.size()) << c.what;
    MapLightDestroy(light);
  }
}

TEST_F(MapLightTest, AMovedLightLeavesItsChunksWhichKeepTheirChoice) {
  CMapLight* light = PointLight({kMid, kMid, 0}, 0, 0);
  MapLightUpdate(light);
  ClearRelight();
  // One chunk edge lower in y gives -50, and a reach of 5 covers -55..-45, wholly inside gx 513.
  // The old chunk drops out without being marked, unlike when a light is destroyed.
  light->m_light.m_position = {kMid, kMid - MAP_CHUNK_EDGE, 0};
  MapLightUpdate(light);
  EXPECT_EQ(LinkedChunks(light), (std::set<ChunkKey>{{513, 512}}));
  EXPECT_FALSE(Chunk(512, 512)->m_flags & MAPOBJ_FLAG_RELIGHT) << "only the containers joined are marked";
  EXPECT_TRUE(Chunk(513, 512)->m_flags & MAPOBJ_FLAG_RELIGHT);
}

TEST_F(MapLightTest, WithoutAMapAPointLightIsNotLinked) {
  CMap::s_bActive = 0;
  CMapLight* light = PointLight({kMid, kMid, 0}, 0, 0);
  MapLightUpdate(light);
  EXPECT_TRUE(LinkedChunks(light).empty());
  EXPECT_EQ(light->m_refCount, 0u);
}

TEST_F(MapLightTest, DestroyingALightMarksItsChunksAndReturnsItToThePool) {
  CMapLight* light = PointLight({kMid, -MAP_CHUNK_EDGE + 2, 0}, 0, 0);
  MapLightUpdate(light);
  // Removes the marks left by joining, so those checked below come from the destruction.
  ClearRelight();
  MapLightDestroy(light);
  EXPECT_TRUE(Chunk(512, 512)->m_flags & MAPOBJ_FLAG_RELIGHT);
  EXPECT_TRUE(Chunk(513, 512)->m_flags & MAPOBJ_FLAG_RELIGHT);
  EXPECT_EQ(Chunk(512, 512)->m_lightLinkList.Head(), nullptr);
  EXPECT_EQ(CMap::s_lightList.Head(), nullptr);
}

// The engine's lights are map lights; models drawn outside the map's objects take the
// global light with a map, the enabled directional lights (in order) without one.
class MapLightInterfaceTest : public MapLightTest {
protected:
  // For a directional light m_position holds the direction. Unlocking runs the light's update, so
  // the fields and the enabled state are set before it.
  HGXULIGHT Directional(const NQuorrel::C3Vector& direction, bool on) {
    HGXULIGHT light = GxuLightCreate();
    GxuLightLock(light)->m_position = direction;
    GxuLightSetEnabled(light, on ? 1 : 0);
    GxuLightUnlock(light);
    return light;
  }
  std::vector<uint32_t> Enables() const {
    std::vector<uint32_t> on;
    for (uint32_t i = 0; i < 4; ++i) on.push_back(m_device->m_lights[i].m_enable);
    return on;
  }
  // Switches on every light that Enables reads, so a 0 found after a selection was written by that
  // selection and is not left over.
  void AllOn() {
    for (uint32_t i = 0; i < 4; ++i) GxLightEnable(i, 1);
  }
};

TEST_F(MapLightInterfaceTest, TheInterfacesLightsAreMapLights) {
  HGXULIGHT handle = GxuLightCreate();
  ASSERT_NE(handle, nullptr);
  // The opaque handle is the CMapLight pointer itself, which lets the test look at the object
  // behind the interface.
  CMapLight* light = reinterpret_cast<CMapLight*>(handle);
  EXPECT_TRUE(light->m_type & MAPOBJ_TYPE_LIGHT);
  EXPECT_EQ(light->m_a, 1);
  EXPECT_EQ(light->m_b, 0);
  EXPECT_EQ(CMap::s_lightList.Head(), light);
  EXPECT_EQ(GxuLightLock(handle), &light->m_light);
  // A new light starts disabled. The switch is held in two places, the map light's flags and the
  // inner light's m_isEnabled, and both have to follow GxuLightSetEnabled.
  EXPECT_EQ(GxuLightGetEnabled(handle), 0u);
  GxuLightSetEnabled(handle, 1);
  EXPECT_EQ(GxuLightGetEnabled(handle), 1u);
  EXPECT_TRUE(light->m_light.m_isEnabled);
  GxuLightSetEnabled(handle, 0);
  EXPECT_FALSE(light->m_flags & MAPLIGHT_FLAG_ENABLED);
  EXPECT_FALSE(light->m_light.m_isEnabled);
  EXPECT_FLOAT_EQ(GxuLightGetBucketSize(), 33.33f);
  GxuLightSetBucketSize(4.0f);
  EXPECT_FLOAT_EQ(GxuLightGetBucketSize(), 33.33f) << "the map's buckets are fixed";
  GxuLightDestroy(handle);
  EXPECT_EQ(CMap::s_lightList.Head(), nullptr);
  EXPECT_DEATH(GxuLightLock(nullptr), "light");
  EXPECT_DEATH(GxuLightSetEnabled(nullptr, 1), "light");
}

TEST_F(MapLightInterfaceTest, WithoutAMapModelsTakeTheEnabledDirectionalLightsInOrder) {
  CMap::s_bActive = 0;
  HGXULIGHT lights[3] = {Directional({1, 0, 0}, true), Directional({0, 1, 0}, false), Directional({0, 0, 1}, true)};
  GxuLightUnlock(lights[0]);  // a second update does not list it twice
  const NQuorrel::C3Vector at(1, 2, 3);
  AllOn();
  GxuLightSelect(at, at, 4);
  // Lights 0 and 2 fill device slots 0 and 1 without a gap, and the slots left over from the four
  // asked for are switched off.
  EXPECT_EQ(Enables(), (std::vector<uint32_t>{1, 1, 0, 0}));
  EXPECT_FLOAT_EQ(m_device->m_lights[0].m_position.x, 1.0f);
  EXPECT_FLOAT_EQ(m_device->m_lights[1].m_position.z, 1.0f) << "the disabled one is passed over";
  AllOn();
  GxuLightSelect(at, at, 1);
  EXPECT_EQ(Enables(), (std::vector<uint32_t>{1, 0, 0, 0})) << "at most the count asked for";
  for (HGXULIGHT light : lights) GxuLightDestroy(light);
}

TEST_F(MapLightInterfaceTest, WithAMapModelsTakeTheGlobalLightAlone) {
  CMap::s_globalLight = MapLightCreate(1, 0);
  CMap::s_globalLight->m_light.m_isEnabled = 1;
  CMap::s_globalLight->m_light.m_position = {0, 1, 0};
  HGXULIGHT other = Directional({1, 0, 0}, true);
  // Any non-null object will do here: the selection is expected to reset the target, which a null
  // start could not show.
  CMap::s_lightTarget = Chunk(0, 0);
  AllOn();
  const NQuorrel::C3Vector at(1, 2, 3);
  GxuLightSelect(at, at, 4);
  EXPECT_EQ(Enables(), (std::vector<uint32_t>{1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(m_device->m_lights[0].m_position.y, 1.0f);
  EXPECT_EQ(CMap::s_lightTarget, nullptr);
  GxuLightDestroy(other);
  MapLightDestroy(CMap::s_globalLight);
  // Reset by hand so that the static pointer does not outlive the light it named.
  CMap::s_globalLight = nullptr;
}

// A drawn object that records the light choice it was asked for.
class LitObject : public CMapBaseObj {
public:
  void SetupLights(int32_t farAway) override { m_choices.push_back(farAway); }
  std::vector<int32_t> m_choices;
};

struct LightChoice {
  const char* what;
  float distance;
  int32_t farAway;
  bool target;
};

// The comparison is strict: with the fog ending at 100, a distance of 99.9 chooses near (0) and
// becomes the target, while exactly 100 chooses far (1) and leaves the target null. Direct
// rendering and the model callback must agree.
TEST_F(MapLightInterfaceTest, ObjectsNearerThanTheFogEndBecomeTheLightTargetAndChooseNear) {
  CWorld::s_fogEnd = 100.0f;
  const LightChoice cases[] = {
      {"near", 20.0f, 0, true},
      {"just inside", 99.9f, 0, true},
      {"at the fog end", 100.0f, 1, false},
      {"beyond", 500.0f, 1, false},
  };
  const NQuorrel::C3Vector at(1, 2, 3);
  for (const LightChoice& c : cases) {
    for (int viaModel = 0; viaModel < 2; ++viaModel) {
      LitObject object;
      object.m_distance = c.distance;
      // Cleared on each pass because the next LitObject may occupy the same stack address, and a
      // stale target would then look like a fresh one.
      CMap::s_lightTarget = nullptr;
      if (viaModel)
        WorldModelLightCallback(&object, at, at, 4);
      else
        MapBaseObjRender(&object);
      EXPECT_EQ(object.m_choices, std::vector<int32_t>{c.farAway}) << c.what << (viaModel ? ", model" : "");
      EXPECT_EQ(CMap::s_lightTarget, c.target ? &object : nullptr) << c.what << (viaModel ? ", model" : "");
    }
  }
  CMap::s_lightTarget = nullptr;
  CWorld::s_fogEnd = 0.0f;
  EXPECT_DEATH(MapBaseObjRender(nullptr), "baseObj");
}

TEST_F(MapLightInterfaceTest, AModelWithoutAnObjectClearsTheTargetAndTakesTheDefaultLights) {
  CMap::s_globalLight = MapLightCreate(1, 0);
  CMap::s_globalLight->m_light.m_isEnabled = 1;
  LitObject object;
  // Starts with a target set, so the null checked below proves that the callback cleared it.
  CMap::s_lightTarget = &object;
  AllOn();
  const NQuorrel::C3Vector at(1, 2, 3);
  WorldModelLightCallback(nullptr, at, at, 4);
  EXPECT_EQ(CMap::s_lightTarget, nullptr);
  EXPECT_EQ(Enables(), (std::vector<uint32_t>{1, 0, 0, 0})) << "the global light alone, with a map";
  MapLightDestroy(CMap::s_globalLight);
  CMap::s_globalLight = nullptr;
}

TEST_F(MapLightInterfaceTest, TheMapsEndRestoresTheDefaultLightManagement) {
  EXPECT_NE(GxuLightHooks.create, g_gxuLightDefaultProcs.create);
  // Ends the map in the middle of the test to look at the hooks afterwards. SetUp then runs again
  // because the framework calls TearDown once more after the body and needs a map to take down.
  TearDown();
  EXPECT_EQ(GxuLightHooks.create, g_gxuLightDefaultProcs.create);
  EXPECT_EQ(GxuLightHooks.select, g_gxuLightDefaultProcs.select);
  SetUp();
}

}  // namespace
