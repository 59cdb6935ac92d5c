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
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

using NQuorrel::C3Vector;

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
  // One opaque textured quad of half-width h at the path.
  void WriteQuadModel(const std::string& path, float h) {
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.data = TgaPattern(8, 8, 3);
    m_install->Write("Data/Test/Quad.tga", TgaBytes(spec));
    TESTMODEL m;
    m.textures = {"Test\\Quad.tga"};
    m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x1, 0, 1.0f, {}}}}};
    m.geosets = {TestQuad(0, -h, -h, h, h)};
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

}  // namespace
