#include <gtest/gtest.h>

// Before the map headers: their macros share names with the tile format's enumerators.
#include "ConsoleVar.h"
#include "MapChunkFormat.h"

#include <memory>
#include <string>
#include <vector>

#include "ChunkLiquid.h"
#include "DayNight.h"
#include "Gx/CGxDevice/CGxBuffer.h"
#include "Gx/Gxu.h"
#include "Map.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapChunkRenderCombined.h"
#include "MapLiquid.h"
#include "MapLiquidBuf.h"
#include "MapLiquidTex.h"
#include "MapLod.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapQueries.h"
#include "MapSceneObjs.h"
#include "MapStream.h"
#include "MapWater.h"
#include "Quorrel/C4Vector.h"
#include "Ripple.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "WaterParticulates.h"
#include "World.h"
#include "WorldFrustum.h"
#include "WorldHorizon.h"
#include "WorldScene.h"
#include "WorldSceneCalls.h"
#include "WorldSceneDouble.h"
#include "WorldSceneInternal.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

// A flat chunk at height base whose corner is position (the vertices run toward smaller
// x and y, as in the tile's chunks), its box filled in.
void MakeChunk(CMapChunk* chunk, const C3Vector& position, float base) {
  chunk->m_chunkPosition = position;
  for (uint32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    uint32_t r = i / 17, c = i % 17;
    float x = c < 9 ? float(r) : float(r) + 0.5f;
    float y = c < 9 ? float(c) : float(c - 9) + 0.5f;
    chunk->m_vertices[i] = C3Vector(-x * MAP_CELL_EDGE, -y * MAP_CELL_EDGE, base);
    chunk->m_normals[i] = C3Vector(0.0f, 0.0f, 1.0f);
  }
  chunk->m_lod = 3;
  chunk->m_bounds =
      CAaBox(position + C3Vector(-MAP_CHUNK_EDGE, -MAP_CHUNK_EDGE, base), position + C3Vector(0.0f, 0.0f, base + 1.0f));
}

void PlaceSphere(CMapBaseObj* obj, const C3Vector& centre, float radius) {
  obj->m_sphereCenter = centre;
  obj->m_sphereRadius = radius;
  obj->m_bounds = CAaBox(centre - C3Vector(radius, radius, radius), centre + C3Vector(radius, radius, radius));
  obj->m_position = centre;
}

// What the fake building, sky and world report, in order, with the device event count.
struct Call {
  std::string what;
  size_t event;
};
std::vector<Call> s_calls;
CGxDeviceRecording* s_device = nullptr;
// The fake building's walks: the groups each reaches (one callback per portal path) and
// the outdoor rectangles the inside walk leaves.
std::vector<uint32_t> s_walkGroups;
std::vector<NQuorrel::CRect> s_walkRects;
MAPOBJSEGMENTHIT s_probeHit;
float s_probeMapObj = 1.0f;
float s_probeTerrain = 1.0f;
uint32_t s_terrainLiquid = WORLD_SCENE_NO_LIQUID;

void Log(const std::string& what) { s_calls.push_back({what, s_device->m_events.size()}); }

// Each portal narrows the top frustum to the left half of the screen.
void Walk() {
  for (uint32_t group : s_walkGroups) {
    ASSERT_NE(nullptr, WorldScenePushFrustum());
    NQuorrel::CRect portal;
    portal.maxx = 0.5f;
    portal.maxy = 1.0f;
    WorldSceneSetFrustumRect(portal);
    g_mapObjScene.groupCallback(group, g_mapObjScene.callbackDef, 40 + group);
    WorldScenePopFrustum();
  }
}

const WORLDSCENEDOUBLE kDouble = {
    [](CMapObj*, const uint32_t*, uint32_t, const NQuorrel::C44Matrix&) {
      Log("inside");
      Walk();
      for (const NQuorrel::CRect& r : s_walkRects) MapObjAddOutdoorRect(r);
      if (!s_walkRects.empty()) g_mapObjScene.outdoorsVisible = true;
    },
    [](CMapObj*, const NQuorrel::C44Matrix&, const NQuorrel::CRect&) {
      Log("outside");
      Walk();
    },
    [](CMapObj*, uint32_t group, uint32_t value, const NQuorrel::C44Matrix&, const CWFrustumList& frustums) {
      uint32_t n = 0;
      for (CWFrustum* f = frustums.Head(); f; f = frustums.Next(f)) ++n;
      Log("group " + std::to_string(group) + " value " + std::to_string(value) + " frustums " + std::to_string(n));
    },
    [](const C3Vector&, const C3Vector&, float* fraction, uint32_t, CMapChunk**) {
      *fraction = s_probeTerrain;
      return s_probeTerrain < 1.0f;
    },
    [](const C3Vector&, const C3Vector&, float* fraction, MAPOBJSEGMENTHIT* hit) {
      *fraction = s_probeMapObj;
      *hit = s_probeHit;
      return s_probeHit.def != nullptr;
    },
    [](const C3Vector&) { return s_terrainLiquid; },
    nullptr,
    nullptr,
    [] { Log("sky"); },
    [](CMapAreaLow*) { Log("low"); },
};

const WORLDMAPOBJHOOKS kHooks = {
    [](uint32_t state, const uint32_t owner[3]) {
      Log("entity " + std::to_string(owner[0]) + " " + std::to_string(state));
    },
};

void DoodadDraw(void* user, const NQuorrel::C44Matrix&) { Log("doodad " + std::to_string(uintptr_t(user))); }

class WorldSceneTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    s_device = m_device;
    s_calls.clear();
    s_walkGroups.clear();
    s_walkRects.clear();
    s_probeHit = MAPOBJSEGMENTHIT();
    s_probeMapObj = s_probeTerrain = 1.0f;
    s_terrainLiquid = WORLD_SCENE_NO_LIQUID;
    m_enables = CWorld::s_enables;
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_farClip = 350.0f;
    CWorld::s_unitDrawDist = 300.0f;
    CWorld::s_chunkRect = CiRect{512, 512, 520, 520};
    BuildChunkLodTables();
    ResizeChunkBufferPools(4 * CHUNK_VERTEX_BUF_BYTES, 4 * CHUNK_INDEX_BUF_BYTES);
    GrowLiquidBufferPool(1);
    WorldSceneDoubleSet(&kDouble);
    WorldMapObjSetHooks(&kHooks);
    MapObjRenderBeginFrame();
    WorldSceneInitialize();
  }
  void TearDown() override {
    WorldSceneShutdown();
    WorldMapObjSetHooks(nullptr);
    WorldSceneDoubleSet(nullptr);
    CMap::s_wdlAreas[kAreaIndex] = nullptr;
    for (CMapChunk& chunk : m_chunks) ReleaseChunkBuffers(&chunk.m_vtxBuf, &chunk.m_idxBuf);
    ChunkLiquidReleaseBuffers(&m_liquid);
    MapChunkShadowColorTextureDestroy();
    DestroyChunkBufferPools();
    DestroyLiquidBufferPool();
    CWorld::s_enables = m_enables;
    GxDeviceFixture::TearDown();
  }

  // The camera at 10 yards above the origin looking along +x, through a device view
  // holding the rotation only and a 90-degree projection out to the far clip.
  void Look(const C3Vector& camera = C3Vector(0.0f, 0.0f, 10.0f), const C3Vector& along = C3Vector(1.0f, 0.0f, 0.0f)) {
    NQuorrel::C44Matrix view, projection;
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), along, C3Vector(0.0f, 0.0f, 1.0f), &view);
    GxuXformCreateProjection(1.5707964f, 1.0f, 0.5f, CWorld::s_farClip, &projection);
    GxXformSetView(view);
    GxXformSetProjection(projection);
    const C3Vector target = camera + along;
    WorldSceneUpdateCamera(&camera, &target);
  }

  // Liquid textures and the texture manager over an empty install: every liquid waits
  // for its frames, so nothing liquid is drawn.
  void StartTextures() {
    m_install = std::make_unique<TestInstall>();
    TextureInitialize();
    WaterInitialize();
    WaterRipplesInitialize();
  }
  void StopTextures() {
    AsyncFileReadStart();
    WaterReleaseTextures();
    WaterRipplesReleaseTextures();
    WaterReleaseShader();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
  }

  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }

  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const Call& c : s_calls) out.push_back(c.what);
    return out;
  }

  // A map object of one group (index 3) placed with the identity matrix around box.
  void MakeMapObj(const CAaBox& box) {
    m_mapObj.m_groupPtrList[0] = MapObjGroupAlloc();
    m_mapObj.m_groupPtrList[0]->m_loaded = true;
    m_mapObj.m_groupCount = 1;
    m_mapObj.m_loaded = true;
    m_mapObjDef.m_mapObj = &m_mapObj;
    m_mapObjDef.m_bounds = box;
    m_mapObjDef.m_sphereCenter = (box.min + box.max) * 0.5f;
    m_mapObjDef.m_sphereRadius = 1.0f;
    m_group.m_groupIndex = 3;
    m_group.m_parent = &m_mapObjDef;
    m_mapObjDef.m_groupLinkList.LinkNode(&m_group, BTPL_LINK_BEFORE);
  }

  // The group's references without the map's pools: the fixture's links, gone before the group.
  void LinkToGroup(CMapBaseObjLink* link, CMapBaseObj* owner, CMapBaseObjChildList* list) {
    link->m_owner = owner;
    link->m_ref = &m_group;
    list->LinkNode(link, BTPL_LINK_BEFORE);
  }

  static constexpr uint32_t kAreaIndex = 32 * 64 + 32;
  std::unique_ptr<TestInstall> m_install;
  uint32_t m_enables = 0;
  CMapChunk m_chunks[4];
  CChunkLiquid m_liquid;
  CMapDoodadDef m_doodads[2];
  CMapEntity m_entities[2];
  CMapObj m_mapObj;
  CMapObjDef m_mapObjDef;
  CMapObjDefGroup m_group;
  CMapBaseObjLink m_groupLinks[4];
  CMapAreaLow m_area;
};

}  // namespace

TEST(WorldSceneBucketTest, ThirtyThreeYardsABucketRoundedAndNothingPastTheLast) {
  struct {
    float distance;
    uint32_t bucket;
  } const cases[] = {
      {-50.0f, 0},
      {0.0f, 0},
      {33.0f, 0},
      {34.0f, 1},
      {50.0f, 1},
      {883.0f, 26},
      {900.0f, 26},
      {901.0f, WORLD_SCENE_BUCKETS},
      {1e9f, WORLD_SCENE_BUCKETS},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bucket, WorldSceneBucket(c.distance)) << c.distance;
}

TEST_F(WorldSceneTest, CameraStateAndFiledDistances) {
  const C3Vector camera(100.0f, 200.0f, 50.0f);
  const C3Vector target(100.0f - 3.0f, 200.0f + 4.0f, 50.0f);
  Look(camera, target - camera);
  const WORLDSCENECAMERA& cam = WorldSceneGetCamera();
  EXPECT_FLOAT_EQ(-0.6f, cam.plane.normal.x);
  EXPECT_FLOAT_EQ(0.8f, cam.plane.normal.y);
  EXPECT_FLOAT_EQ(0.0f, NQuorrel::Dot(camera, cam.plane.normal) + cam.plane.distance);
  EXPECT_EQ(1u, cam.quadrantA) << "target y greater";
  EXPECT_EQ(2u, cam.quadrantB) << "target x smaller";
  EXPECT_EQ(WORLD_SCENE_NO_LIQUID, cam.liquidType);
  // The map's streaming view follows the camera.
  EXPECT_FLOAT_EQ(-250.0f, g_worldSceneView.viewBox.min.x);
  EXPECT_EQ(1u, g_worldSceneView.nearCorner);
  // The near corners sit half a yard from the camera along the view.
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_NEAR(0.5f, NQuorrel::Dot(cam.corners[i] - camera, C3Vector(-0.6f, 0.8f, 0.0f)), 1e-3f);

  // A sphere's distance is from the camera plane less its radius.
  PlaceSphere(&m_doodads[0], camera + C3Vector(-0.6f, 0.8f, 0.0f) * 60.0f, 10.0f);
  m_doodads[0].m_renderCB = DoodadDraw;
  WorldSceneAddDoodadDef(&m_doodads[0]);
  EXPECT_FLOAT_EQ(50.0f, m_doodads[0].m_distance);
  EXPECT_TRUE(g_worldScene.sortTable[1].doodadDefList.Head() == &m_doodads[0]);
  // Entities go in at the head, the rest at the tail.
  PlaceSphere(&m_entities[0], camera, 1.0f);
  PlaceSphere(&m_entities[1], camera, 1.0f);
  WorldSceneAddEntity(&m_entities[0]);
  WorldSceneAddEntity(&m_entities[1]);
  EXPECT_TRUE(g_worldScene.sortTable[0].entityList.Head() == &m_entities[1]);
  WorldSceneClearSortEntries();
  EXPECT_TRUE(g_worldScene.nonVisEntityList.Head() == &m_entities[1]);
  RenderWorld();
  EXPECT_TRUE(WorldSceneListsEmpty());
}

// The far terrain's projection puts a point where the camera's puts it, so the far
// ground meets the near at the horizon, and spans from 33 yards inside the far clip
// out to the horizon's far clip.
TEST_F(WorldSceneTest, FarTerrainProjectsOntoTheCamerasScreen) {
  CWorld::SetHorizonFarClip(2112.0f);
  NQuorrel::C44Matrix view, camera;
  GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), C3Vector(1.0f, 0.0f, 0.0f), C3Vector(0.0f, 0.0f, 1.0f), &view);
  GxuXformCreateProjection(1.5707964f, 4.0f / 3.0f, 0.1f, CWorld::s_farClip, &camera);
  GxXformSetView(view);
  GxXformSetProjection(camera);
  const C3Vector eye(0.0f, 0.0f, 10.0f), target(1.0f, 0.0f, 10.0f);
  WorldSceneUpdateCamera(&eye, &target);
  NQuorrel::C44Matrix far;
  ASSERT_TRUE(WorldSceneFarProjection(&far));
  const float nearZ = CWorld::s_farClip - 33.0f, farZ = CWorld::HorizonFarClip();
  // View-space points (x right, y up, z ahead): one on a far hill, one at each end.
  const NQuorrel::C4Vector hill(-300.0f, -40.0f, 900.0f, 1.0f), inner(0.0f, 0.0f, nearZ, 1.0f),
      outer(0.0f, 0.0f, farZ, 1.0f);
  NQuorrel::C4Vector a = hill * camera, b = hill * far;
  EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-5f);
  EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-5f);
  NQuorrel::C4Vector i = inner * far, o = outer * far;
  EXPECT_NEAR(-1.0f, i.z / i.w, 1e-4f);
  EXPECT_NEAR(1.0f, o.z / o.w, 1e-4f);
}

// One outdoor frame: every stage in order, each list emptied, every stack level back.
TEST_F(WorldSceneTest, OneRenderWorldDrawsInOrderAndEmptiesItsLists) {
  StartTextures();
  Look();
  MakeChunk(&m_chunks[0], C3Vector(40.0f, 16.0f, 0.0f), 0.0f);   // in front, near
  MakeChunk(&m_chunks[1], C3Vector(-40.0f, 16.0f, 0.0f), 0.0f);  // behind the camera
  MakeChunk(&m_chunks[2], C3Vector(180.0f, 16.0f, 0.0f), 0.0f);  // in front, beyond detail range
  WorldSceneAddChunk(&m_chunks[0], 10.0f);
  WorldSceneAddChunk(&m_chunks[1], 40.0f);
  WorldSceneAddChunk(&m_chunks[2], 150.0f);
  m_area.m_bounds = CAaBox(C3Vector(500.0f, -100.0f, 0.0f), C3Vector(600.0f, 100.0f, 30.0f));
  CMap::s_wdlAreas[kAreaIndex] = &m_area;
  MakeMapObj(CAaBox(C3Vector(60.0f, -10.0f, 0.0f), C3Vector(80.0f, 10.0f, 20.0f)));
  s_walkGroups = {3};
  WorldSceneAddMapObjDef(&m_mapObjDef);
  std::vector<uint8_t> verts(81 * 8, 0), tiles(64, 6);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_verts = verts.data();
  m_liquid.m_tiles = tiles.data();
  m_liquid.m_minHeight = m_liquid.m_maxHeight = 1.0f;
  ChunkLiquidBuildPositions(&m_liquid, m_chunks[0].m_gx, m_chunks[0].m_gy, m_chunks[0].m_chunkPosition.z);
  WorldSceneAddLiquid(&m_liquid, LQ_MAGMA);
  PlaceSphere(&m_doodads[0], C3Vector(30.0f, 0.0f, 5.0f), 2.0f);
  m_doodads[0].m_renderCB = DoodadDraw;
  m_doodads[0].m_renderUser = reinterpret_cast<void*>(uintptr_t(1));
  WorldSceneAddDoodadDef(&m_doodads[0]);
  PlaceSphere(&m_entities[0], C3Vector(25.0f, 3.0f, 5.0f), 1.0f);
  PlaceSphere(&m_entities[1], C3Vector(320.0f, 0.0f, 5.0f), 1.0f);  // past the unit draw distance
  m_entities[0].m_ownerValues[0] = 10;
  m_entities[1].m_ownerValues[0] = 11;
  WorldSceneAddEntity(&m_entities[0]);
  WorldSceneAddEntity(&m_entities[1]);

  NQuorrel::C44Matrix worldBefore;
  GxXformGet(GxXform_World, &worldBefore);
  uint32_t rsDepth = GxRsStackOffset();
  m_device->ClearEvents();
  RenderWorld();

  EXPECT_EQ(rsDepth, GxRsStackOffset());
  EXPECT_EQ(0u, WorldSceneFrustumDepth());
  NQuorrel::C44Matrix worldAfter;
  GxXformGet(GxXform_World, &worldAfter);
  EXPECT_EQ(worldBefore, worldAfter);
  const std::vector<std::string> expected = {"outside",  "sky",         "low",        "group 3 value 43 frustums 1",
                                             "doodad 1", "entity 10 1", "entity 11 2"};
  EXPECT_EQ(expected, Calls());
  // The clear comes first; the two chunks in sight are drawn between the far terrain and
  // the groups, the magma after the groups.
  std::vector<size_t> clears, draws;
  for (size_t i = 0; i < m_device->m_events.size(); ++i) {
    const auto& e = m_device->m_events[i];
    if (e.kind == CGxDeviceRecording::Rec_Clear) clears.push_back(i);
    if (e.kind == CGxDeviceRecording::Rec_Draw) draws.push_back(i);
  }
  ASSERT_EQ(1u, clears.size());
  ASSERT_EQ(3u, draws.size());
  ASSERT_EQ(7u, s_calls.size());
  EXPECT_LT(clears[0], s_calls[1].event) << "cleared before the sky";
  EXPECT_LE(s_calls[2].event, draws[0]);
  EXPECT_LT(draws[1], s_calls[3].event);
  EXPECT_GT(draws[2], s_calls[3].event);
  const WORLDSCENESTATS& stats = WorldSceneGetStats();
  EXPECT_EQ(2u, stats.chunks);
  EXPECT_EQ(1u, stats.doodads);
  EXPECT_EQ(2u, stats.entities);
  EXPECT_FALSE(m_liquid.m_renderLink.IsLinked()) << "magma leaves with the first phase";
  EXPECT_EQ(1u, WorldSceneFrustumPoolFreeCount()) << "the group's portal frustum went back to the pool";
  // Only the near chunk waits for its ground cover; the second phase empties the rest.
  EXPECT_TRUE(g_worldScene.visChunkList.Head() == &m_chunks[0]);
  EXPECT_TRUE(g_worldScene.visChunkList.Next(&m_chunks[0]) == nullptr);
  WorldSceneRenderDetailDoodads();
  WorldSceneRenderWater();
  EXPECT_TRUE(WorldSceneListsEmpty());
  EXPECT_EQ(0, m_entities[1].m_entityFlags & ENTITY_FLAG_VISIBLE);
  EXPECT_NE(0, m_entities[0].m_entityFlags & ENTITY_FLAG_VISIBLE);
  StopTextures();
}

TEST_F(WorldSceneTest, HolesAndTerrainCulling) {
  struct {
    uint32_t enables;
    uint16_t holes;
    bool visible;
    bool raisesHorizon;
  } const cases[] = {
      {CWorld::Enable_Initial, 0, true, true},
      {CWorld::Enable_Initial, 1, true, false},
      {CWorld::Enable_Initial, 0xFFFF, false, false},
      {CWorld::Enable_Initial & ~uint32_t(CWorld::Enable_TerrainCull), 0, true, false},
  };
  for (const auto& c : cases) {
    CWorld::s_enables = c.enables;
    Look();
    SMChunk header = {};
    header.holes = c.holes;
    MakeChunk(&m_chunks[0], C3Vector(60.0f, 16.0f, 0.0f), 5.0f);
    m_chunks[0].m_header = &header;
    WorldSceneAddChunk(&m_chunks[0], 30.0f);
    WorldSceneHorizonReset();
    NQuorrel::CRect screen;
    screen.maxx = screen.maxy = 1.0f;
    WorldSceneCullRect(&screen);
    bool raised = false;
    for (uint32_t i = 0; i < WORLD_HORIZON_COLUMNS; ++i) raised |= WorldSceneHorizonColumns()[i] > -1.0f;
    EXPECT_EQ(c.visible, m_chunks[0].m_sceneLink.IsLinked() && g_worldScene.visChunkList.Head() == &m_chunks[0])
        << c.holes;
    EXPECT_EQ(c.raisesHorizon, raised) << c.holes;
    WorldSceneClearSortEntries();
    g_worldScene.visChunkList.UnlinkAll();
    m_chunks[0].m_header = nullptr;
  }
}

// The far terrain's area 400 yards ahead with a wall along its nearest row: the flat
// cells behind the wall are left out only while terrain culling is on.
TEST_F(WorldSceneTest, FarCellsBehindNearerGroundAreLeftOutWhileTerrainCullingIsOn) {
  m_area.m_bounds = CAaBox(C3Vector(-MAP_AREA_EDGE, -MAP_AREA_EDGE, 0.0f), C3Vector(0.0f, 0.0f, 60.0f));
  for (uint32_t c = 0; c < 34; ++c) m_area.m_heights[c] = 60.0f;
  CMap::s_wdlAreas[kAreaIndex] = &m_area;
  for (bool culling : {true, false}) {
    CWorld::s_enables =
        culling ? CWorld::Enable_Initial : CWorld::Enable_Initial & ~uint32_t(CWorld::Enable_TerrainCull);
    s_calls.clear();
    Look(C3Vector(400.0f, -266.0f, 10.0f), C3Vector(-1.0f, 0.0f, 0.0f));
    RenderWorld();
    EXPECT_EQ(std::vector<std::string>({"sky", "low"}), Calls()) << culling;
    EXPECT_FALSE(m_area.m_hiddenCells[0] >> 8 & 1) << "the wall " << culling;
    EXPECT_EQ(culling, bool(m_area.m_hiddenCells[5] >> 8 & 1)) << "behind the wall " << culling;
  }
}

// Two rectangles that both see a doodad draw it once; a rectangle thinner than 0.01 is
// no pass at all; a full frustum stack skips the rectangle rather than write past it.
TEST_F(WorldSceneTest, RectanglesSeeEachObjectOnce) {
  Look();
  PlaceSphere(&m_doodads[0], C3Vector(30.0f, 0.0f, 5.0f), 2.0f);
  m_doodads[0].m_renderCB = DoodadDraw;
  PlaceSphere(&m_doodads[1], C3Vector(30.0f, 0.0f, 5.0f), 2.0f);
  m_doodads[1].m_renderCB = DoodadDraw;
  m_doodads[1].m_renderUser = reinterpret_cast<void*>(uintptr_t(1));
  WorldSceneAddDoodadDef(&m_doodads[0]);
  NQuorrel::CRect whole;
  whole.maxx = whole.maxy = 1.0f;
  NQuorrel::CRect thin = whole;
  thin.maxx = 0.005f;
  const uint32_t seen = g_worldScene.stats.doodads;
  WorldSceneCullRect(&thin);
  EXPECT_FALSE(g_worldScene.visDoodadList.Head());
  WorldSceneCullRect(&whole);
  WorldSceneCullRect(&whole);
  EXPECT_EQ(seen + 1, g_worldScene.stats.doodads);
  for (uint32_t i = 1; i < WORLD_FRUSTUM_STACK_SIZE; ++i) ASSERT_NE(nullptr, WorldScenePushFrustum());
  WorldSceneAddDoodadDef(&m_doodads[1]);
  WorldSceneCullRect(&whole);
  EXPECT_EQ(WORLD_FRUSTUM_STACK_SIZE - 1, WorldSceneFrustumDepth());
  EXPECT_TRUE(m_doodads[1].m_sceneLink.IsLinked() && !g_worldScene.visDoodadList.Next(&m_doodads[0]));
  for (uint32_t i = 1; i < WORLD_FRUSTUM_STACK_SIZE; ++i) WorldScenePopFrustum();
  WorldSceneClearSortEntries();
  RenderWorld();
  EXPECT_EQ(std::vector<std::string>({"sky", "doodad 0"}), Calls());
}

TEST_F(WorldSceneTest, InsideABuildingOnlyItsPortalsShowTheOutdoors) {
  Look();
  MakeMapObj(CAaBox(C3Vector(-10.0f, -10.0f, 0.0f), C3Vector(10.0f, 10.0f, 20.0f)));
  s_probeHit.def = &m_mapObjDef;
  s_probeHit.groups[0] = 0;
  s_probeMapObj = 0.001f;
  MakeChunk(&m_chunks[0], C3Vector(60.0f, 16.0f, 0.0f), 0.0f);
  m_area.m_bounds = CAaBox(C3Vector(500.0f, -100.0f, 0.0f), C3Vector(600.0f, 100.0f, 30.0f));
  CMap::s_wdlAreas[kAreaIndex] = &m_area;
  auto frame = [&] {
    s_calls.clear();
    MapObjRenderBeginFrame();
    Look();
    WorldSceneAddMapObjDef(&m_mapObjDef);
    WorldSceneAddChunk(&m_chunks[0], 30.0f);
    m_device->ClearEvents();
    RenderWorld();
    WorldSceneRenderDetailDoodads();
    EXPECT_TRUE(WorldSceneListsEmpty());
  };
  // No exterior portal in view: the walk alone, one group reached through two portals.
  s_walkGroups = {3, 3};
  frame();
  EXPECT_EQ(std::vector<std::string>({"inside", "group 3 value 43 frustums 2"}), Calls());
  EXPECT_EQ(0u, Draws()) << "no outdoor pass";
  EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_Clear));
  EXPECT_EQ(2u, WorldSceneFrustumPoolFreeCount());
  // Seventeen exterior rectangles: sixteen passes, the terrain drawn once.
  s_walkGroups = {};
  NQuorrel::CRect r;
  r.maxx = r.maxy = 1.0f;
  s_walkRects.assign(17, r);
  frame();
  EXPECT_EQ(std::vector<std::string>({"inside", "sky", "low"}), Calls());
  EXPECT_EQ(WORLD_SCENE_MAX_RECTS, g_mapObjScene.outdoorRectCount);
  EXPECT_EQ(1u, Draws());
  // Terrain above the building: the camera is outdoors and the building is seen from outside.
  s_walkRects.clear();
  s_probeTerrain = 0.0005f;
  frame();
  EXPECT_EQ(std::vector<std::string>({"outside", "sky", "low"}), Calls());
  // The building's def not filed in the nearest bucket this frame: outdoors too.
  s_probeTerrain = 1.0f;
  m_mapObjDef.m_sphereCenter = C3Vector(100.0f, 0.0f, 10.0f);
  frame();
  EXPECT_EQ(std::vector<std::string>({"outside", "sky", "low"}), Calls());
  EXPECT_EQ(nullptr, WorldSceneCameraMapObjDef());
}

// A group reached by a walk brings its own doodads and entities, tested against the
// portal's frustum: the doodad on the left half is seen, the one on the right is not.
TEST_F(WorldSceneTest, GroupsBringTheirDoodadsAndEntities) {
  Look();
  MakeMapObj(CAaBox(C3Vector(20.0f, -20.0f, 0.0f), C3Vector(60.0f, 20.0f, 20.0f)));
  s_walkGroups = {3};
  const float left = 15.0f;  // world +y is the screen's left looking along +x
  PlaceSphere(&m_doodads[0], C3Vector(40.0f, left, 5.0f), 1.0f);
  PlaceSphere(&m_doodads[1], C3Vector(40.0f, -left, 5.0f), 1.0f);
  PlaceSphere(&m_entities[0], C3Vector(40.0f, left, 5.0f), 1.0f);
  PlaceSphere(&m_entities[1], C3Vector(400.0f, 200.0f, 5.0f), 1.0f);  // past the unit draw distance
  for (uint32_t i = 0; i < 2; ++i) {
    m_doodads[i].m_renderCB = DoodadDraw;
    m_doodads[i].m_renderUser = reinterpret_cast<void*>(uintptr_t(i));
    LinkToGroup(&m_groupLinks[i], &m_doodads[i], &m_group.m_doodadDefLinkList);
    m_entities[i].m_ownerValues[0] = 20 + i;
    LinkToGroup(&m_groupLinks[2 + i], &m_entities[i], &m_group.m_entityLinkList);
  }
  WorldSceneAddMapObjDef(&m_mapObjDef);
  RenderWorld();
  WorldSceneRenderDetailDoodads();
  EXPECT_EQ(std::vector<std::string>({"outside", "sky", "group 3 value 43 frustums 1", "doodad 0", "entity 20 1"}),
            Calls());
  EXPECT_FLOAT_EQ(39.0f, m_doodads[0].m_distance);
  EXPECT_FALSE(m_entities[1].m_sceneLink.IsLinked());
  EXPECT_TRUE(WorldSceneListsEmpty());
}

// The scene installs a building's sky only over none, and removes only its own.
TEST_F(WorldSceneTest, OverrideSkyIsTheScenesOwnToRemove) {
  static void* s_current;
  static int s_installs;
  s_current = nullptr;
  s_installs = 0;
  WORLDSCENEDOUBLE calls = kDouble;
  calls.overrideSky = [] { return s_current; };
  calls.setOverrideSky = [](const char* name) {
    ++s_installs;
    s_current = const_cast<char*>(name);
    return s_current;
  };
  WorldSceneDoubleSet(&calls);
  char ours[] = "ours", foreign[] = "foreign";
  struct {
    void* current;  // showing before the frame
    char* skyName;  // the walk's
    void* after;
    int installs;
  } const cases[] = {
      {nullptr, ours, ours, 1},        // installed over none
      {ours, nullptr, nullptr, 1},     // its own removed
      {foreign, ours, foreign, 0},     // another's left alone
      {foreign, nullptr, foreign, 0},  // and not removed
  };
  for (const auto& c : cases) {
    s_current = c.current;
    s_installs = 0;
    Look();
    g_mapObjScene.skyName = c.skyName;
    RenderWorld();
    EXPECT_EQ(c.after, s_current) << c.skyName;
    EXPECT_EQ(c.installs, s_installs) << c.skyName;
  }
}

TEST_F(WorldSceneTest, DisabledKindsAreStillEmptied) {
  CWorld::s_enables &= ~uint32_t(CWorld::Enable_Water | CWorld::Enable_Terrain | CWorld::Enable_DetailDoodads);
  Look();
  MakeChunk(&m_chunks[0], C3Vector(40.0f, 16.0f, 0.0f), 0.0f);
  WorldSceneAddChunk(&m_chunks[0], 10.0f);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_minHeight = m_liquid.m_maxHeight = 1.0f;
  WorldSceneAddLiquid(&m_liquid, LQ_WATER);
  RenderWorld();
  EXPECT_TRUE(m_liquid.m_renderLink.IsLinked());
  EXPECT_FALSE(m_chunks[0].m_sceneLink.IsLinked()) << "no detail doodads: the chunk leaves in the first phase";
  WorldSceneRenderWater();
  EXPECT_TRUE(WorldSceneListsEmpty());
  EXPECT_EQ(0u, Draws());
  EXPECT_EQ(nullptr, m_liquid.m_vertexBuf);
}

// The specks take the liquid around the camera: fine in water and ocean, coarse in
// magma (sizes, not densities), off in slime.
TEST_F(WorldSceneTest, CameraLiquidSwitchesTheSpecks) {
  TestInstall install;
  AsyncFileReadStart();
  TextureInitialize();
  NQuorrel::CRandom random;
  CWaterParticulates specks;
  specks.Initialize(1.0f, 10.0f, "Textures\\WaterPoop02.qep", &random);
  CWorld::s_waterParticulates = &specks;
  struct {
    uint32_t type;
    bool enabled;
    float size;
  } const cases[] = {{4, true, 1.0f / 36.0f},
                     {6, true, 1.0f / 9.0f},
                     {3, false, 1.0f / 9.0f},
                     {WORLD_SCENE_NO_LIQUID, false, 1.0f / 9.0f},
                     {1, true, 1.0f / 36.0f}};
  for (const auto& c : cases) {
    s_terrainLiquid = c.type;
    Look();
    EXPECT_EQ(c.type, WorldSceneGetCamera().liquidType);
    EXPECT_EQ(c.enabled, specks.m_enabled) << c.type;
    EXPECT_FLOAT_EQ(c.size, specks.m_size) << c.type;
  }
  CWorld::s_waterParticulates = nullptr;
  specks.Destroy();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
}

TEST_F(WorldSceneTest, LiquidsWaitForTheirTexturesButTakeBuffers) {
  // Water frames whose reads wait for the reader thread, not yet started.
  TestInstall install;
  for (int i = 1; i <= 30; ++i)
    install.Write("Data/XTextures/river/lake_a." + std::to_string(i) + ".qep", {1, 2, 3, 4});
  TextureInitialize();
  WaterInitialize();
  WaterRipplesInitialize();
  Look();
  MakeChunk(&m_chunks[0], C3Vector(40.0f, 16.0f, 0.0f), 0.0f);
  m_chunks[0].m_distance = 10.0f;
  std::vector<uint8_t> verts(81 * 8, 0), tiles(64, 4);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_verts = verts.data();
  m_liquid.m_tiles = tiles.data();
  ChunkLiquidBuildPositions(&m_liquid, m_chunks[0].m_gx, m_chunks[0].m_gy, m_chunks[0].m_chunkPosition.z);
  WorldSceneAddLiquid(&m_liquid, LQ_WATER);
  RenderWorld();
  m_device->ClearEvents();
  WorldSceneRenderWater();
  EXPECT_EQ(0u, Draws());
  ASSERT_NE(nullptr, m_liquid.m_vertexBuf);
  EXPECT_EQ(LiquidVertexPool(), GxBufPool(m_liquid.m_vertexBuf));
  EXPECT_FALSE(m_liquid.m_renderLink.IsLinked());
  AsyncFileReadStart();
  WaterReleaseTextures();
  WaterRipplesReleaseTextures();
  WaterReleaseShader();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
}

// Water is drawn in the third phase from both faces, its surface texture following the
// camera-relative position; every state goes back afterwards.
TEST_F(WorldSceneTest, WaterIsDrawnWithoutFaceCullingThroughAPositionMatrix) {
  TestInstall install;
  TgaSpec spec;
  spec.width = spec.height = 8;
  spec.data = TgaPattern(8, 8, 3);
  for (int i = 1; i <= 30; ++i)
    install.Write("Data/XTextures/river/lake_a." + std::to_string(i) + ".tga", TgaBytes(spec));
  AsyncFileReadStart();
  TextureInitialize();
  WaterInitialize();
  WaterRipplesInitialize();
  AsyncFileReadWaitAll();
  Look();
  MakeChunk(&m_chunks[0], C3Vector(40.0f, 16.0f, 0.0f), 0.0f);
  m_chunks[0].m_distance = 10.0f;
  std::vector<uint8_t> verts(81 * 8, 0), tiles(64, 4);
  m_liquid.m_owner = &m_chunks[0];
  m_liquid.m_verts = verts.data();
  m_liquid.m_tiles = tiles.data();
  ChunkLiquidBuildPositions(&m_liquid, m_chunks[0].m_gx, m_chunks[0].m_gy, m_chunks[0].m_chunkPosition.z);
  WorldSceneAddLiquid(&m_liquid, LQ_WATER);
  RenderWorld();
  WorldSceneRenderDetailDoodads();
  uint32_t depth = GxRsStackOffset();
  m_device->ClearEvents();
  WorldSceneRenderWater();
  ASSERT_EQ(1u, Draws());
  EXPECT_EQ(depth, GxRsStackOffset());
  std::vector<std::pair<uint32_t, int32_t>> sent;
  for (const auto& e : m_device->m_events) {
    if (e.kind == CGxDeviceRecording::Rec_Draw) break;
    if (e.kind == CGxDeviceRecording::Rec_RsSync) sent.emplace_back(e.id, e.value.Int());
  }
  auto last = [&](uint32_t id) {
    int32_t v = -1;
    for (const auto& s : sent)
      if (s.first == id) v = s.second;
    return v;
  };
  EXPECT_EQ(0, last(GxRs_Culling));
  EXPECT_EQ(int32_t(GxTexGen_EyeLinearView), last(GxRs_TexGen0 + 1));
  EXPECT_EQ(int32_t(GxTS_Transform), last(GxRs_TexTransform0 + 1));
  int32_t culling = 0;
  GxRsGet(GxRs_Culling, &culling);
  EXPECT_EQ(1, culling);
  NQuorrel::C44Matrix tex;
  GxXformGet(EGxXform(GxXform_Tex0 + 1), &tex);
  EXPECT_EQ(NQuorrel::C44Matrix(), tex);
  EXPECT_TRUE(WorldSceneListsEmpty());
  WaterReleaseTextures();
  WaterRipplesReleaseTextures();
  WaterReleaseShader();
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
}

// A map without lights clears to its fog colour, and the terrain keeps the fog on.
TEST_F(WorldSceneTest, TerrainIsDrawnInTheDayNightFog) {
  DayNightInitialize("World\\Maps\\Fixture\\lights.lit", false);
  CWorld::UpdateDayNight(0, nullptr);
  GxRsPush();
  CWorld::ApplyFog();
  Look();
  MakeChunk(&m_chunks[0], C3Vector(40.0f, 16.0f, 0.0f), 0.0f);
  WorldSceneAddChunk(&m_chunks[0], 10.0f);
  const NQuorrel::CImVector before = {1, 2, 3, 4};
  GxSceneSetClearColor(before);
  m_device->ClearEvents();
  RenderWorld();
  WorldSceneRenderDetailDoodads();
  ASSERT_EQ(1u, Draws());
  for (const auto& e : m_device->m_events)
    EXPECT_FALSE(e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(GxRs_Fog) && !e.value.Int())
        << "the terrain pass keeps the fog on";
  EXPECT_EQ(before.r, GxSceneGetClearColor().r) << "the clear colour is restored";
  GxRsPop();
  DayNightShutdown();
  CVar_Destroy();  // the sky's variable
}

using WorldSceneDeathTest = WorldSceneTest;

TEST_F(WorldSceneDeathTest, ProgrammingErrorsAreFatal) {
  EXPECT_DEATH(WorldSceneAddChunk(nullptr, 0.0f), "chunk");
  EXPECT_DEATH(WorldSceneAddLiquid(nullptr, 0), "liquid");
  EXPECT_DEATH(WorldSceneAddLiquid(&m_liquid, LQ_LAST), "type < LQ_LAST");
  EXPECT_DEATH(WorldSceneAddDoodadDef(nullptr), "doodadDef");
  EXPECT_DEATH(WorldSceneAddMapObjDef(nullptr), "mapObjDef");
  EXPECT_DEATH(WorldSceneAddEntity(nullptr), "entity");
  MakeMapObj(CAaBox());
  // A group without a placement (its file box a point) is not fatal: nothing is seen.
  WorldSceneAddVisibleGroup(4, &m_mapObjDef, 0);
  EXPECT_TRUE(g_worldScene.visMapObjDefGroupList.IsEmpty());
  EXPECT_DEATH(
      {
        g_worldScene.visChunkList.LinkNode(&m_chunks[0], BTPL_LINK_BEFORE);
        Look();
      },
      "visChunkList");
}
