// The world's draws of real models on a recording device: the night sky's stars and a
// model's blob shadow on the ground. The models come from the renderer tests' writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "DayNight.h"
#include "DayNightSky.h"
#include "DayNightSkyInternal.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelRender.h"
#include "ModelRenderFixture.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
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

}  // namespace
