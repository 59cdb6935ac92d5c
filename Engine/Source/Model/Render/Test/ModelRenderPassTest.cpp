// The render pass over models loaded through the file loader, read back from the
// recording device's draws.
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRenderPass.h"
#include "ModelRenderTestFixture.h"

namespace {

// Rigid quads, one per material given (geoset i uses material i), each centred at
// (0, y[i], 0).
TESTMODEL QuadsModel(const std::vector<TESTMATERIAL>& materials, const std::vector<float>& y) {
  TESTMODEL m;
  m.textures = {"quad.tga"};
  m.materials = materials;
  for (size_t i = 0; i < materials.size(); ++i) m.geosets.push_back(TestQuad(uint32_t(i), -1, y[i] - 1, 1, y[i] + 1));
  m.bones = {TESTBONE{}};
  return m;
}

TESTMODEL QuadModel(const std::vector<TESTLAYER>& layers) { return QuadsModel({TESTMATERIAL{0, layers}}, {0}); }

const TESTLAYER kOpaque{0, 0x1, 0, 1.0f, {}};
const TESTLAYER kBlended{2, 0x1, 0, 1.0f, {}};

class ModelPassTest : public ModelSceneTest {
protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    WriteTexture("quad.tga", kQuadrants);
    Begin();
  }
  void Begin() {
    const C3Vector eye(0, 0, 0), forward(0, 1, 0);
    ModelSceneBegin(eye, forward);
  }
  void Frame(HMODEL model, const C3Vector& position) {
    ModelAnimate(model);
    Place(model, position);
  }
  // The mean y of each draw's vertices.
  std::vector<float> DrawnY() const {
    std::vector<float> out;
    for (const std::vector<C3Vector>& draw : m_device->m_drawPositions) {
      float y = 0;
      for (const C3Vector& p : draw) y += p.y / float(draw.size());
      out.push_back(y);
    }
    return out;
  }
};

TEST_F(ModelPassTest, AnEmptyFlushDrawsNothingAndKeepsTheStateStack) {
  uint32_t depth = GxRsStackOffset();
  ModelSceneFlush(nullptr);
  EXPECT_EQ(Draws(), 0u);
  EXPECT_EQ(GxRsStackOffset(), depth);
}

TEST_F(ModelPassTest, AnInstanceAddedTwiceIsDrawnTwice) {
  HMODEL model = Load("quad.mdx", QuadModel({kOpaque}));
  Frame(model, C3Vector(0, 5, 0));
  ModelAddToScene(model, 0);
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(Draws(), 2u);
  HandleRelease(model);
}

TEST_F(ModelPassTest, AModelNotPlacedThisFrameIsNotQueued) {
  HMODEL model = Load("quad.mdx", QuadModel({kOpaque}));
  Frame(model, C3Vector(0, 5, 0));
  SetFrame(2);
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(Draws(), 0u);
  HandleRelease(model);
}

TEST_F(ModelPassTest, BeginningWhileEntriesAreQueuedIsFatal) {
  HMODEL model = Load("quad.mdx", QuadModel({kOpaque}));
  Frame(model, C3Vector(0, 5, 0));
  ModelAddToScene(model, 0);
  EXPECT_DEATH(Begin(), "");
  ModelSceneFlush(nullptr);
  HandleRelease(model);
}

// All first layers of both instances, then all second layers.
TEST_F(ModelPassTest, OpaqueLayersOfTwoInstancesGoByPassNotByInstance) {
  TESTLAYER second = kOpaque;
  second.filterMode = 1;
  second.alpha = 0.5f;
  HMODEL a = Load("quad.mdx", QuadModel({kOpaque, second}));
  HMODEL b = ModelCopy(a, 0);
  ASSERT_TRUE(ModelIsLoaded(b, 0));
  Frame(a, C3Vector(0, 10, 0));
  Frame(b, C3Vector(0, 5, 0));
  ModelAddToScene(a, 0);
  ModelAddToScene(b, 0);
  ModelSceneFlush(nullptr);
  std::vector<CGxStateValue> colors = StateAtDraws(GxRs_MatDiffuse);
  ASSERT_EQ(colors.size(), 4u);
  // The device sends a state only when it changes: the first layer's full alpha may
  // be the state already in place.
  const bool later[] = {false, false, true, true};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(colors[i].Color().a == 127, later[i]) << i;
  HandleRelease(a);
  HandleRelease(b);
}

TEST_F(ModelPassTest, PriorityPlanesOrderTransparentGeosetsBeforeDistance) {
  struct Case {
    int32_t farPlane, nearPlane;
    bool farFirst;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, true}};
  int n = 0;
  for (const Case& c : cases) {
    m_device->ClearEvents();
    std::string name = "planes" + std::to_string(n++) + ".mdx";
    HMODEL model = Load(
        name, QuadsModel({TESTMATERIAL{c.farPlane, {kBlended}}, TESTMATERIAL{c.nearPlane, {kBlended}}}, {8.0f, 2.0f}));
    Frame(model, C3Vector(0, 0, 0));
    ModelAddToScene(model, 0);
    ModelSceneFlush(nullptr);
    std::vector<float> y = DrawnY();
    ASSERT_EQ(y.size(), 2u);
    EXPECT_EQ(y[0] > y[1], c.farFirst) << c.farPlane << " " << c.nearPlane;
    HandleRelease(model);
    Begin();
  }
}

// Far objects (add flags 7) lose transparent materials, unless a layer glows.
TEST_F(ModelPassTest, AnUnfoggedLayerKeepsTransparentQueueingAtAnyFlags) {
  struct Case {
    uint32_t shading, addFlags, draws;
  } cases[] = {{0x1, 0, 1}, {0x1, 7, 0}, {0x21, 7, 1}};
  int n = 0;
  for (const Case& c : cases) {
    m_device->ClearEvents();
    TESTLAYER layer = kBlended;
    layer.flags = c.shading;
    HMODEL model = Load("glow" + std::to_string(n++) + ".mdx", QuadModel({layer}));
    Frame(model, C3Vector(0, 5, 0));
    ModelAddToScene(model, c.addFlags);
    ModelSceneFlush(nullptr);
    EXPECT_EQ(Draws(), c.draws) << c.shading << " " << c.addFlags;
    HandleRelease(model);
    Begin();
  }
}

struct CallbackLog {
  HMODEL model;
  uint32_t draws;
  uint32_t param;
  CGxDeviceRecording* device;
};

// A scene callback runs in its sort place; an add from inside a flush is refused.
TEST_F(ModelPassTest, SceneCallbacksRunInTheirPlaceAndCannotAdd) {
  HMODEL model = Load("quad.mdx", QuadModel({kBlended}));
  Frame(model, C3Vector(0, 5, 0));
  ModelAddToScene(model, 0);
  CallbackLog log{model, ~0u, 0, m_device};
  ModelSceneAddCallback(
      C3Vector(0, 1, 0), 1,
      [](void* user, uint32_t param) {
        CallbackLog* l = static_cast<CallbackLog*>(user);
        l->draws = l->device->Count(CGxDeviceRecording::Rec_Draw);
        l->param = param;
        ModelAddToScene(l->model, 0);
      },
      &log, 42);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(log.param, 42u);
  EXPECT_EQ(log.draws, 1u);  // after the priority 0 geoset
  EXPECT_EQ(Draws(), 1u);
  Begin();  // the pass is empty again
  ModelSceneFlush(nullptr);
  HandleRelease(model);
}

}  // namespace
