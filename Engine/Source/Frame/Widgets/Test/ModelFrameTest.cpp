#include <algorithm>
#include <cstring>
#include <string>

#include "CSimpleModel.h"
#include "CSimpleMovieFrame.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "MdlxTestWriter.h"
#include "Model/Render/ModelRender.h"
#include "ModelRenderFixture.h"
#include "WidgetTestSupport.h"

namespace {

// A rigid quad over x in [-2, 2], y in [-1, 1] (the writer's model box is 2 x 2 x 2)
// with one white unshaded layer, and a looping "Stand".
std::string BoxImage() {
  TESTMODEL m;
  m.textures = {"white.tga"};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x31, 0, 1.0f, {}}}}};
  m.geosets = {TestQuad(0, -2, -1, 2, 1)};
  m.bones = {TESTBONE{}};
  std::vector<uint8_t> bytes = RenderTestModelImage(m);
  return std::string(bytes.begin(), bytes.end());
}

// The box with a positional light shown by its track (object 1) and a camera 10 units
// south of the origin looking at it.
std::string LitBoxImage() {
  std::string box = BoxImage();
  std::vector<uint8_t> bytes(box.begin(), box.end());
  const char modl[4] = {'M', 'O', 'D', 'L'};
  size_t count = size_t(std::search(bytes.begin(), bytes.end(), modl, modl + 4) - bytes.begin()) + 8 + 369;
  bytes[count] = uint8_t(bytes[count] + 1);
  MdlxTestWriter w;
  w.BeginSection("LITE");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Lamp", 1, -1, 0x100);
  w.U32(0);
  w.F32(1);
  w.F32(10);
  w.Vec(1, 1, 1);
  w.F32(1);
  w.Vec(1, 1, 1);
  w.F32(0.5f);
  w.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
  w.EndRecord();
  w.EndSection();
  w.BeginSection("CAMS");
  w.U32(1);
  w.BeginRecord();
  w.Name("Portrait", 80);
  w.Vec(0, -10, 0);
  w.F32(0.8f);
  w.F32(100);
  w.F32(1);
  w.Vec(0, 0, 0);
  w.EndRecord();
  w.EndSection();
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  return std::string(bytes.begin(), bytes.end());
}

class ModelFrame : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ModelInitialize();
    Write("box.mdx", BoxImage());
    WriteTga("white.tga", 8, 8, 0xFFFFFFFFu);
  }
  void TearDown() override {
    ModelShutdown();
    WidgetTest::TearDown();
    // The models' lights leave their links pooled until the light system stops.
    GxuLightShutdown();
  }
  std::string Error(const char* code) {
    Run("errors = {}");
    EXPECT_FALSE(Run(code)) << code;
    Run("e = errors[1] or ''");
    return Global("e");
  }
};

TEST_F(ModelFrame, ModelCameraAndSize) {
  Load(
      "<Model name='M' file='box.mdx' scale='2'><Anchors><Anchor point='CENTER'/></Anchors>"
      "<Scripts><OnAnimFinished>done = 1</OnAnimFinished></Scripts></Model>"
      "<Model name='Bad' file='none.mdx' scale='-1'/>");
  auto* m = static_cast<CSimpleModel*>(Find("M"));
  ASSERT_TRUE(m && m->m_model);
  EXPECT_FLOAT_EQ(m->m_scale, 2.0f);
  EXPECT_NE(Messages().find("Bad model file: none.mdx"), std::string::npos) << Messages();
  EXPECT_NE(Messages().find("Invalid model scale: -1"), std::string::npos) << Messages();
  // A camera asked for before the model loads waits for it; the models have none yet.
  ASSERT_FALSE(ModelIsLoaded(m->m_model, 0));
  Run("M:SetCamera(1)");
  EXPECT_TRUE(m->m_modelFlags & CSimpleModel::MODEL_CAMERA_PENDING);
  ASSERT_TRUE(ModelWaitForLoad(m->m_model, 0));
  EXPECT_FLOAT_EQ(m->GetWidth(), 2.0f);  // the size comes from the model's box
  EXPECT_FLOAT_EQ(m->GetHeight(), 2.0f);
  EXPECT_FALSE(m->m_modelFlags & CSimpleModel::MODEL_CAMERA_PENDING);
  EXPECT_EQ(m->m_camera, nullptr);
  CSimpleModel::OnAnimFinished(0, m);
  EXPECT_EQ(Global("done"), "1");
  Run("M:SetAlpha(1)");
  EXPECT_EQ(m->m_alpha, 1);
  HMODEL model = HandleAddRef(m->m_model);
  Run("M:ClearModel()");
  EXPECT_EQ(m->m_model, nullptr);
  EXPECT_FLOAT_EQ(m->GetWidth(), 2.0f);  // the old bounds stay
  HandleRelease(model);
  EXPECT_NE(Error("M:SetModel('none.mdx')").find("Invalid model file: none.mdx"), std::string::npos);
}

// The frame's ARTWORK batch draws the loaded model in a pass of its own: a depth
// clear and the quad, after which the device's transforms are put back.
TEST_F(ModelFrame, DrawsItsModelInItsRectangle) {
  Load(
      "<Model name='M' scale='0.01'><Size><AbsDimension x='100' y='100'/></Size>"
      "<Anchors><Anchor point='CENTER'/></Anchors></Model>");
  auto* m = static_cast<CSimpleModel*>(Find("M"));
  ASSERT_TRUE(m);
  Paint();
  EXPECT_TRUE(m_device->m_drawPositions.empty());
  // A model given to the shown frame joins its batch.
  Run("M:SetModel('box.mdx')");
  ASSERT_TRUE(m->m_model && ModelWaitForLoad(m->m_model, 0));
  Paint();
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Clear), 1u);
  ASSERT_EQ(m_device->m_drawPositions.size(), 1u);
  float minX = 1e9f, maxX = -1e9f;
  for (const NQuorrel::C3Vector& p : m_device->m_drawPositions[0])
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  EXPECT_NEAR(minX, -2.0f, 1e-4f);
  EXPECT_NEAR(maxX, 2.0f, 1e-4f);
  NQuorrel::C44Matrix shown, hidden;
  GxXformProjection(&shown);
  // Hidden, it is neither drawn nor animated, and the root's projection is the same.
  Run("M:Hide()");
  Paint();
  EXPECT_TRUE(m_device->m_drawPositions.empty());
  GxXformProjection(&hidden);
  EXPECT_EQ(memcmp(&shown, &hidden, sizeof(shown)), 0);
}

TEST_F(ModelFrame, DrawsThroughTheModelsCameraWithItsLightsUnlessItHasItsOwn) {
  Write("lit.mdx", LitBoxImage());
  Load(
      "<Model name='M' file='lit.mdx'><Size><AbsDimension x='100' y='100'/></Size>"
      "<Anchors><Anchor point='CENTER'/></Anchors></Model>");
  auto* m = static_cast<CSimpleModel*>(Find("M"));
  ASSERT_TRUE(m && m->m_model && ModelWaitForLoad(m->m_model, 0));
  Run("M:SetCamera(0)");
  Paint();
  ASSERT_TRUE(m->m_camera);
  Paint();  // the first frame's animation shows the light for the next
  EXPECT_EQ(m_device->m_lights[0].m_enable, 1u);
  EXPECT_EQ(m_device->m_lights[1].m_enable, 0u);
  EXPECT_EQ(m_device->m_lights[0].m_diffuse.x, 1.0f);
  // The frame's own light takes the place of the model's.
  Run("M:SetLight(1, 0, 0, 0, 2, 0, 0.5, 1, 0, 0)");
  Paint();
  EXPECT_EQ(m_device->m_lights[0].m_enable, 1u);
  EXPECT_EQ(m_device->m_lights[0].m_diffuse.y, 0.0f);
  // A number naming no camera draws without one.
  Run("M:SetCamera(9)");
  EXPECT_FALSE(m->m_camera);
}

TEST_F(ModelFrame, SetLightArguments) {
  Load("<Model name='M'/>");
  auto* m = static_cast<CSimpleModel*>(Find("M"));
  Run("M:SetLight(1, 0, 0, 0, 2, 0, 0.5, 1, 0, 0)");  // ambient 0: the colour is the direct intensity
  EXPECT_TRUE(m->m_light.m_isEnabled);
  EXPECT_FLOAT_EQ(m->m_light.m_position.z, 1.0f);
  EXPECT_FLOAT_EQ(m->m_light.m_ambIntensity, 0.0f);
  EXPECT_FLOAT_EQ(m->m_light.m_dirIntensity, 0.5f);
  EXPECT_EQ(m->m_light.m_dirColor.r, 255);
  EXPECT_EQ(m->m_light.m_dirColor.g, 0);
  Run("M:SetLight(1, 1, 3, 0, 4, 1, 1, -1, 0.5, 0.25)");
  EXPECT_FLOAT_EQ(m->m_light.m_position.x, 0.6f);
  EXPECT_EQ(m->m_light.m_ambColor.r, 255);
  EXPECT_EQ(m->m_light.m_ambColor.g, 0);  // below 0 gives 0
  EXPECT_EQ(m->m_light.m_ambColor.b, 128);
  EXPECT_FLOAT_EQ(m->m_light.m_dirIntensity, 0.25f);
  CGxLight before = m->m_light;
  const char* usage = "Usage: SetLight(enabled[, omni";
  for (const char* code : {"M:SetLight(1)", "M:SetLight(1, 0, 0, 0, 0, 1, 1)", "M:SetLight(1, 0, 0/0, 0, 1, 1, 1)",
                           "M:SetLight(1, 0, 0, 0, 1, 1)", "M:SetLight()"})
    EXPECT_NE(Error(code).find(usage), std::string::npos) << code;
  EXPECT_FLOAT_EQ(m->m_light.m_position.x, before.m_position.x);
  Run("M:SetLight(0)");
  EXPECT_FALSE(m->m_light.m_isEnabled);
  Run("M:SetFogColor(1, 0.5) M:SetFogNear(3) M:SetPosition(1, 2, 3) x, y2 = M:GetPosition()");
  EXPECT_EQ(m->m_fogColor, 0xFFFF8000u);
  EXPECT_TRUE(m->m_modelFlags & CSimpleModel::MODEL_FOG);
  EXPECT_EQ(Global("y2"), "2");
  EXPECT_NE(Error("M:SetFacing('x')").find("Usage: SetFacing(facing)"), std::string::npos);
}

TEST_F(ModelFrame, MovieFrameNeverPlays) {
  Run("seen = ''");
  Load(
      "<MovieFrame name='V'><Scripts><OnUpdate>seen = seen .. 'update;'</OnUpdate>"
      "<OnMovieFinished>seen = seen .. 'finished;'</OnMovieFinished></Scripts></MovieFrame>");
  auto* v = static_cast<CSimpleMovieFrame*>(Find("V"));
  ASSERT_TRUE(v);
  TSGrowableArray<MOVIECAPTION> captions;
  EXPECT_EQ(CSimpleMovieFrame::StartMovie(v, "intro", captions, 0), 0);
  Update(0.5f);
  EXPECT_TRUE(Run("V:StopMovie()"));
  EXPECT_EQ(Global("seen"), "");
}

}  // namespace
