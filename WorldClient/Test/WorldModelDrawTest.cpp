// The world's draws of real models on a recording device: the night sky's stars and a
// model's blob shadow on the ground; and the world's queries against a doodad's real
// collision mesh. The models come from the renderer tests' writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>

#include "DayNight.h"
#include "DayNightSky.h"
#include "DayNightSkyInternal.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "MapDoodadDef.h"
#include "Model/Render/ModelRender.h"
#include "ModelRenderFixture.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "TestEffectsImage.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "World.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

class WorldModelDrawTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    m_install = new TestInstall();
    AsyncFileReadInitialize();
    TextureInitialize();
    ModelInitialize();
    // The models' matrix pool follows the device's frame number.
    m_device->m_perfCountersLast[GxPerfCounter_FrameNumber] = 1;
    *DayNightGetState() = DNState();
    DNState& s = *DayNightGetState();
    s.cameraPos = C3Vector(100.0f, 200.0f, 30.0f);
    s.cameraDir = C3Vector(1.0f, 0.0f, 0.0f);
    s.skyShown = 1;
  }
  void TearDown() override {
    ModelShutdown();
    TextureDestroy();
    AsyncFileReadDestroy();
    delete m_install;
    GxDeviceFixture::TearDown();
  }
  // One opaque textured quad of half-width h at the path, and a second one height
  // above it.
  void WriteQuadModel(const std::string& path, float h, float height = 0.0f) {
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.data = TgaPattern(8, 8, 3);
    m_install->Write("Data/Test/Quad.tga", TgaBytes(spec));
    TESTMODEL m;
    m.textures = {"Test\\Quad.tga"};
    m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x1, 0, 1.0f, {}}}}};
    m.geosets = {TestQuad(0, -h, -h, h, h)};
    if (height > 0.0f) m.geosets.push_back(TestQuad(0, -h, -h, h, h, height));
    m.bones = {TESTBONE{}};
    m_install->Write(path, RenderTestModelImage(m));
  }
  static bool WaitLoaded(HMODEL model) {
    for (int i = 0; model && i < 2000 && !ModelIsLoaded(model, 0); ++i) {
      AsyncFileReadPoll();
      usleep(1000);
    }
    return model && ModelIsLoaded(model, 0);
  }
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }
  // The blending mode last sent before the first draw (0 when none was sent).
  int32_t BlendAtDraw() const {
    CGxStateValue value;
    for (const auto& e : m_device->m_events) {
      if (e.kind == CGxDeviceRecording::Rec_Draw) break;
      if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == uint32_t(GxRs_BlendingMode)) value = e.value;
    }
    return value.Int();
  }
  TestInstall* m_install = nullptr;
};

// The sky's stars model is drawn, blended at its visibility, from a visibility of 2 on.
TEST_F(WorldModelDrawTest, StarsDrawFromAVisibilityOfTwo) {
  WriteQuadModel("Data/Environments/Stars/stars.mdx", 50.0f);
  DayNightSkyInitialize();
  DNStars& stars = DayNightSky().stars;
  ASSERT_TRUE(WaitLoaded(stars.model));
  struct {
    uint8_t visibility;
    uint32_t draws;
  } const cases[] = {{0, 0}, {1, 0}, {2, 1}, {200, 1}, {255, 1}};
  for (const auto& c : cases) {
    stars.color.a = c.visibility;
    m_device->ClearEvents();
    DrawStars(stars);
    EXPECT_EQ(c.draws, Draws()) << int(c.visibility);
    // The device records changes only: the first draw shows the blend the alpha asked for.
    if (c.visibility == 2) {
      EXPECT_EQ(int32_t(GxBlend_Alpha), BlendAtDraw());
    }
  }
  DayNightSkyShutdown();
}

// A loaded model standing on the ground casts its blob there; one in the air above
// its reach, one still loading (no bounds) and any with the shadows off cast none.
TEST_F(WorldModelDrawTest, ModelCastsItsBlobOnTheGroundUnderIt) {
  WorldQueryTerrain terrain;
  const int32_t gx = 512, gy = 512;
  terrain.AddChunk(gx, gy, 2.0f, WorldQueryTerrain::Flat);
  float cx, cy;
  MapChunkCorner(gx, gy, &cx, &cy);
  const C3Vector ground(cx - 5.5f * MAP_CELL_EDGE, cy - 5.5f * MAP_CELL_EDGE, 2.0f);
  WriteQuadModel("Data/Test/Post.mdx", 0.25f, 2.0f);
  CStatus status;
  HMODEL model = ModelCreate("Test\\Post.mdx", nullptr, &status);
  ASSERT_NE(nullptr, model);
  const C3Vector camera = WorldSceneCameraPosition();
  auto at = [&](float z) {
    C44Matrix m;
    m.d0 = ground.x - camera.x, m.d1 = ground.y - camera.y, m.d2 = z - camera.z;
    return m;
  };
  m_device->ClearEvents();
  ShadowRenderModel(model, at(2.0f));
  EXPECT_EQ(0u, Draws()) << "still loading";
  ASSERT_TRUE(WaitLoaded(model));
  struct {
    const char* name;
    float z;
    const char* lod;
    uint32_t draws;
  } const cases[] = {
      {"on the ground", 2.0f, "1", 1},
      {"far above", 40.0f, "1", 0},
      {"shadows off", 2.0f, "0", 0},
  };
  for (const auto& c : cases) {
    ShadowLODCommand("shadowLOD", c.lod);
    m_device->ClearEvents();
    m_device->m_drawPositions.clear();
    ShadowRenderModel(model, at(c.z));
    EXPECT_EQ(c.draws, Draws()) << c.name;
    // The ground's own heights, drawn again under the model.
    if (c.draws && !m_device->m_drawPositions.empty()) {
      EXPECT_FALSE(m_device->m_drawPositions[0].empty()) << c.name;
    }
  }
  ShadowLODCommand("shadowLOD", "1");
  ShadowReleaseFadeTexture();
  HandleRelease(model);
}

// Segments and facet boxes meet a doodad's collision wall through the model library
// itself (no stand-in installed): the wall stands x = 4 from the doodad's origin.
TEST_F(WorldModelDrawTest, QueriesMeetADoodadsCollisionMesh) {
  WorldQueryTerrain terrain;
  const int32_t gx = 512, gy = 512;
  CMapChunk* chunk = terrain.AddChunk(gx, gy, 2.0f, WorldQueryTerrain::Flat);
  float cx, cy;
  MapChunkCorner(gx, gy, &cx, &cy);
  // Origin in the chunk's middle, wall 4 along +x, both on the chunk.
  const C3Vector origin(cx - 20.0f, cy - 16.0f, 3.0f);
  m_install->Write("Data/Test/Wall.mdx", WallImage());
  CStatus status;
  HMODEL wall = ModelCreate("Test\\Wall.mdx", nullptr, &status);
  ASSERT_TRUE(WaitLoaded(wall));
  CMapDoodadDef def;
  def.m_flags = MAPOBJ_FLAG_COMPLETE;
  def.m_model = wall;
  def.m_scale = 1.0f;
  def.m_mat.d0 = origin.x, def.m_mat.d1 = origin.y, def.m_mat.d2 = origin.z;
  def.m_bounds = NQuorrel::CAaBox(origin + C3Vector(3, -2, -2), origin + C3Vector(5, 2, 2));
  CMapBaseObjLink link;
  link.m_owner = &def;
  link.m_ref = chunk;
  chunk->m_doodadDefLinkList.LinkNode(&link, BTPL_LINK_BEFORE);

  // Through the wall 4 of 10 along; past its end and beside it nothing (the ground lies below).
  struct {
    const char* what;
    C3Vector end;
    bool hit;
    float t;
  } const cases[] = {
      {"through", C3Vector(10, 0, 0), true, 0.4f},
      {"short of it", C3Vector(3, 0, 0), false, 1.0f},
      {"beside it", C3Vector(10, 5, 0), false, 1.0f},
  };
  const uint32_t flags = CWorld::WQF_doodadCollision | CWorld::WQF_terrain;
  for (const auto& c : cases) {
    C3Vector p0 = origin, p1 = origin + c.end, hit;
    float t = 1.0f;
    EXPECT_EQ(c.hit, CWorld::IntersectSegment(&p0, &p1, &hit, &t, flags)) << c.what;
    EXPECT_NEAR(c.t, t, 1e-4f) << c.what;
  }

  // A box around the wall, clear of the ground: the wall's two triangles, owned by no object.
  CWorldFacetResult result;
  int32_t queryStatus = 0;
  const NQuorrel::CAaBox box(origin + C3Vector(3.5f, -0.5f, -0.5f), origin + C3Vector(4.5f, 0.5f, 0.5f));
  EXPECT_TRUE(CWorld::QueryFacets(&box, &result, flags, &queryStatus));
  ASSERT_EQ(2u, result.facets.Count());
  ASSERT_EQ(2u, result.owners.Count());
  EXPECT_EQ(0u, result.owners[0]);
  EXPECT_NEAR(std::fabs(result.facets[0].plane.normal.x), 1.0f, 1e-4f);

  link.m_refLink.Unlink();
  HandleRelease(wall);
}

}  // namespace
