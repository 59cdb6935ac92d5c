#include <string>

#include "CSimpleModel.h"
#include "CSimpleMovieFrame.h"
#include "WidgetTestSupport.h"

namespace {

// A fake model layer: "box.mdx" is a model with two cameras and a 4 x 2 x 1 box,
// loaded once `s_loaded` is set; any other file gives no model.
struct FakeModel {
  int refs = 0;
  int animations = 0;
  uint8_t alpha = 255;
  ModelSequenceDone done = nullptr;
  void* user = nullptr;
};
FakeModel s_model;
bool s_loaded = false;
int s_cameraRefs = 0;
char s_cameras[2];

HMODEL Create(const char* file, CStatus*) {
  if (std::string(file) != "box.mdx") return nullptr;
  ++s_model.refs;
  return reinterpret_cast<HMODEL>(&s_model);
}
void AddRef(HMODEL) { ++s_model.refs; }
void Release(HMODEL) { --s_model.refs; }
bool IsLoaded(HMODEL, int32_t) { return s_loaded; }
HCAMERA Camera(HMODEL, int32_t index) {
  if (index < 0 || index > 1) return nullptr;
  ++s_cameraRefs;
  return reinterpret_cast<HCAMERA>(&s_cameras[index]);
}
void ReleaseCamera(HCAMERA) { --s_cameraRefs; }
bool Bounds(HMODEL, NQuorrel::CAaBox* box) {
  *box = NQuorrel::CAaBox(NQuorrel::C3Vector(-2, -1, 0), NQuorrel::C3Vector(2, 1, 1));
  return true;
}
void SetAlpha(HMODEL, uint8_t alpha) { s_model.alpha = alpha; }
void SetDone(HMODEL, ModelSequenceDone done, void* user) { s_model.done = done, s_model.user = user; }
void SetAnimation(HMODEL, uint32_t, uint32_t) {}
void SetTime(HMODEL, int32_t, int32_t) {}
int Animate(HMODEL) { return ++s_model.animations; }
void Replace(HMODEL, const char*) {}

MODELHOOKS Fake() {
  MODELHOOKS h = {};
  h.modelCreate = Create;
  h.modelAddRef = AddRef;
  h.modelRelease = Release;
  h.modelIsLoaded = IsLoaded;
  h.modelGetCamera = Camera;
  h.cameraRelease = ReleaseCamera;
  h.modelGetBoundingBox = Bounds;
  h.modelSetAlpha = SetAlpha;
  h.modelSetSequenceDoneCallback = SetDone;
  h.modelSetAnimation = SetAnimation;
  h.modelSetSequenceTime = SetTime;
  h.modelAnimate = Animate;
  h.modelReplaceIconTexture = Replace;
  return h;
}
const MODELHOOKS kFake = Fake();

class ModelFrame : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    s_model = FakeModel();
    s_loaded = false;
    s_cameraRefs = 0;
    ModelSetHooks(&kFake);
  }
  void TearDown() override {
    WidgetTest::TearDown();
    ModelSetHooks(nullptr);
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
  ASSERT_TRUE(m);
  EXPECT_EQ(s_model.refs, 1);
  EXPECT_FLOAT_EQ(m->m_scale, 2.0f);
  EXPECT_NE(Messages().find("Bad model file: none.mdx"), std::string::npos) << Messages();
  EXPECT_NE(Messages().find("Invalid model scale: -1"), std::string::npos) << Messages();
  // A camera asked for before the model loads waits for it.
  Run("M:SetCamera(1)");
  EXPECT_TRUE(m->m_modelFlags & CSimpleModel::MODEL_CAMERA_PENDING);
  EXPECT_EQ(m->m_camera, nullptr);
  s_loaded = true;
  EXPECT_FLOAT_EQ(m->GetWidth(), 4.0f);  // the size comes from the model's box
  EXPECT_FLOAT_EQ(m->GetHeight(), 2.0f);
  EXPECT_EQ(m->m_camera, reinterpret_cast<HCAMERA>(&s_cameras[1]));
  // Beyond the model's cameras: no camera.
  Run("M:SetCamera(7)");
  EXPECT_EQ(m->m_camera, nullptr);
  EXPECT_EQ(s_cameraRefs, 0);
  s_model.done(nullptr, s_model.user);
  EXPECT_EQ(Global("done"), "1");
  Run("M:SetAlpha(1)");
  EXPECT_EQ(s_model.alpha, 1);
  EXPECT_EQ(m->m_alpha, 1);
  Run("M:ClearModel()");
  EXPECT_EQ(s_model.refs, 0);
  EXPECT_FLOAT_EQ(m->GetWidth(), 4.0f);  // the old bounds stay
  EXPECT_NE(Error("M:SetModel('none.mdx')").find("Invalid model file: none.mdx"), std::string::npos);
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
