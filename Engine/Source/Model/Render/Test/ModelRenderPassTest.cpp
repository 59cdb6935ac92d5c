// The render pass over models loaded through the file loader, read back from the
// recording device's draws.
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRenderPass.h"
#include "ModelRenderTestFixture.h"

namespace {

// One rigid quad whose material has the given layers, texture "quad.tga".
TESTMODEL QuadModel(std::vector<TESTLAYER> layers, int32_t priorityPlane = 0) {
  TESTMODEL m;
  m.textures = {"quad.tga"};
  m.materials = {TESTMATERIAL{priorityPlane, layers}};
  m.geosets = {TestQuad(0, -1, -1, 1, 1)};
  m.bones = {TESTBONE{}};
  return m;
}

class ModelPassTest : public ModelSceneTest {
protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    WriteTexture("quad.tga", kQuadrants);
    const C3Vector eye(0, 0, 0), forward(0, 1, 0);
    ModelSceneBegin(eye, forward);
  }
  void Frame(HMODEL model, const C3Vector& position) {
    ModelAnimate(model);
    Place(model, position);
  }
};

TEST_F(ModelPassTest, AnEmptyFlushDrawsNothingAndKeepsTheStateStack) {
  uint32_t depth = GxRsStackOffset();
  ModelSceneFlush(nullptr);
  EXPECT_EQ(Draws(), 0u);
  EXPECT_EQ(GxRsStackOffset(), depth);
}

TEST_F(ModelPassTest, AnInstanceAddedTwiceIsDrawnTwice) {
  HMODEL model = Load("quad.mdx", QuadModel({TESTLAYER{}}));
  Frame(model, C3Vector(0, 5, 0));
  ModelAddToScene(model, 0);
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  EXPECT_EQ(Draws(), 2u);
  HandleRelease(model);
}

}  // namespace
