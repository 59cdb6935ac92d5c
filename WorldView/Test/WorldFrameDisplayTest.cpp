// On the OpenGL device under a private X server, 64 x 64: a white quad model of a
// unit that left the world, drawn by the world frame's fading models over a blue
// clear colour with a driven clock — whole at the start, half blended at 1,000 ms,
// gone once 2,000 ms have passed.
#include "CGObject_C.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelDisplayStack.h"
#include "ModelDouble.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "UnitTestTables.h"
#include "WorldFrame.h"

using namespace testupdate;
using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const Rgb kClear{0, 0, 255};

// The objects' model table over the renderer, as far as a fading model uses it
// (ObjectModel.cpp makes the same calls).
void InstallModelHooks() {
  MODELDOUBLE hooks = {};
  hooks.modelAddRef = [](HMODEL model) { HandleAddRef(model); };
  hooks.modelRelease = [](HMODEL model) { HandleRelease(model); };
  hooks.modelSetAlpha = [](HMODEL model, uint8_t alpha) { ModelSetAlpha(model, alpha, 2, 1); };
  hooks.modelBuildWorldMatrix = [](HMODEL, const C3Vector& position, const C3Vector&, float facing, float scale,
                                   C44Matrix* out) {
    C44Matrix m;
    m.Translate(position);
    m.Rotate(facing, C3Vector(0.0f, 0.0f, 1.0f), true);
    m.Scale(scale);
    *out = m;
  };
  hooks.modelSetWorldTransform = ModelSetWorldTransform;
  hooks.modelAddToScene = ModelAddToScene;
  ModelDoubleInstall(&hooks);
}

// An opaque white quad over the middle of the window (clip space, the identity
// view and projection), unlit, two-sided, without fog.
TESTMODEL WhiteQuad() {
  TESTMODEL m;
  m.textures = {"white.tga"};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x31, 0, 1.0f, {}}}}};
  m.geosets = {TestQuad(0, -0.5f, -0.5f, 0.5f, 0.5f)};
  m.bones = {TESTBONE{}};
  return m;
}

class WorldFrameDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_stack.Start(64, 64));
    InstallModelHooks();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override {
    CGWorldFrame::ClearFadeOutObjects();
    objtest::LeaveWorld();
    ModelDoubleInstall(nullptr);
    m_stack.Stop();
  }
  // The model over its white texture, loaded through the file loader.
  HMODEL Load(const std::string& name, const TESTMODEL& model) {
    TgaSpec white;
    white.width = white.height = 8;
    white.data.assign(8 * 8 * 3, 0xFF);
    m_stack.m_install->Write("white.tga", TgaBytes(white));
    return m_stack.Load(name, model);
  }
  // One paint of the fading models from the eye, looking down at them.
  void Paint(const C3Vector& eye) {
    m_stack.BeginClipSpacePaint(kClear);
    const C3Vector forward(0.0f, 0.0f, -1.0f);
    ModelSceneBegin(eye, forward);
    CGWorldFrame::RenderFadeOutObjects(eye, eye + forward);
    ModelSceneFlushOpaque(nullptr);
    ModelSceneFlushTransparent(nullptr);
  }

  NetClient m_client;
  ModelDisplayStack m_stack;
};

}  // namespace

TEST_F(WorldFrameDisplay, ALeavingUnitsModelReadsBackHalfBlendedAtOneSecondAndGoneAfterTwo) {
  Move at;
  at.x = 5.0f;
  at.y = 6.0f;
  at.z = 7.0f;
  objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, at, {{UNIT_FIELD_HEALTH, 10}})});
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  ASSERT_NE(unit, nullptr);
  HMODEL model = Load("quad.mdx", WhiteQuad());
  ASSERT_NE(model, nullptr);
  unit->SetModel(model);  // the unit holds the reference
  CGWorldFrame::AddFadeOutObject(unit, 255);
  // The unit goes; its model stays with the fade.
  objtest::Dispatch(&m_client, Message(170, testupdate::Bytes().u64(kUnit)));
  ASSERT_EQ(ClntObjMgrFindObject(kUnit), nullptr);

  struct Step {
    uint32_t after;
    Rgb centre;
    uint32_t fading;
  };
  // White at alpha 127/255 over blue at 1,000 ms; nothing left after 2,000.
  const Step steps[] = {
      {0, {255, 255, 255}, 1},
      {1000, {127, 127, 255}, 1},
      {2001, kClear, 0},
  };
  const uint32_t start = objtest::g_now;
  for (const Step& step : steps) {
    objtest::g_now = start + step.after;
    // The eye stands where the unit stood: its model is drawn camera-relative.
    Paint(C3Vector(5.0f, 6.0f, 7.0f));
    EXPECT_TRUE(Near(Pixel(32, 32), step.centre, 2)) << step.after;
    EXPECT_TRUE(Near(Pixel(4, 4), kClear, 0)) << step.after;
    EXPECT_EQ(CGWorldFrame::FadeOutCount(), step.fading) << step.after;
  }
}
