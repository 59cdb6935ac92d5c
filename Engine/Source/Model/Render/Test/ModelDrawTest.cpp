// Geoset and layer drawing, read back from the recording device's draws.
#include <cmath>

#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRenderPass.h"
#include "ModelRenderTestFixture.h"

namespace {

// Draws small models through the scene and checks what the recording device received: the number
// of draws, the render state at each one and the vertex positions. The models are put together
// from one geoset and one material, with the layers below as building blocks. ModelDrawTest::Draw
// runs the whole sequence from loading to flushing and returns the draw count; the tests then read
// state and positions from the device, which keeps them after the model is released.
const TESTLAYER kOpaque{0, 0x1, 0, 1.0f, {}};
const TESTLAYER kBlended{2, 0x1, 0, 1.0f, {}};

TESTMODEL OneGeoset(const std::vector<TESTLAYER>& layers, TESTGEOSET geoset) {
  TESTMODEL m;
  m.textures = {"quad.tga"};
  m.materials = {TESTMATERIAL{0, layers}};
  m.geosets = {geoset};
  m.bones = {TESTBONE{}};
  return m;
}

// A skinned triangle on bone 1, which turns about z at its pivot (0.5, -0.5, 0);
// the tip starts at (0.5, 0.3, 0).
TESTMODEL TurningTriangle(const std::vector<TESTLAYER>& layers) {
  TESTGEOSET tri;
  tri.flags = 0x20;
  tri.vertices = {{0.4f, -0.5f, 0, 0, 0, 1}, {0.6f, -0.5f, 0, 1, 0, 1}, {0.5f, 0.3f, 0, 0.5f, 1, 1}};
  tri.indices = {0, 1, 2};
  TESTMODEL m = OneGeoset(layers, tri);
  TESTBONE arm;
  arm.pivot[0] = 0.5f, arm.pivot[1] = -0.5f;
  arm.parent = 0;
  arm.turns = true;
  // Pushed after the bone that OneGeoset adds, so it becomes bone 1, the number the triangle's
  // vertices carry. Its parent, 0, is that first bone.
  m.bones.push_back(arm);
  return m;
}

class ModelDrawTest : public ModelSceneTest {
protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    WriteTexture("quad.tga", kQuadrants);
  }
  uint32_t Draw(const std::string& name, const TESTMODEL& model, uint32_t addFlags = 0, float scale = 1.0f,
                uint32_t animateMs = 0) {
    HMODEL handle = Load(name, model);
    // A model that fails to load counts as 0 draws, so callers that expect a number above 0 fail.
    if (!handle) return 0;
    // Comes after the load, so that nothing the device recorded while loading is counted as a
    // draw.
    m_device->ClearEvents();
    const C3Vector eye(0, 0, 0), forward(0, 1, 0);
    ModelSceneBegin(eye, forward);
    ModelSetAnimation(handle, 0, 0);
    ModelAnimateBy(handle, animateMs);
    Place(handle, C3Vector(0, 0, 0), scale);
    ModelAddToScene(handle, addFlags);
    // White fog is set just before the flush, so any black fog seen at a draw was set by the flush
    // itself.
    GxRsSet(GxRs_FogColor, NQuorrel::CImVector(255, 255, 255, 255));
    ModelSceneFlush(nullptr);
    HandleRelease(handle);
    return Draws();
  }
};

TEST_F(ModelDrawTest, OnlyALaterBlendedLayerDrawsWithBlackFog) {
  ASSERT_EQ(Draw("fog.mdx", OneGeoset({kOpaque, kBlended}, TestQuad(0, -1, -1, 1, 1))), 2u);
  std::vector<CGxStateValue> fog = StateAtDraws(GxRs_FogColor);
  EXPECT_NE(fog[0].Color().b, 0);
  EXPECT_EQ(fog[1].Color().b, 0);
  EXPECT_EQ(fog[1].Color().a, 255);
}

TEST_F(ModelDrawTest, OneLayerPerMaterialDrawsOpaqueUntexturedAndTransparentByItsFirstLayer) {
  // With add flag 2 a material draws one layer, without its texture. The two-layer material below
  // gives 1 draw with the flag and 2 without it.
  ASSERT_EQ(Draw("one.mdx", OneGeoset({kOpaque}, TestQuad(0, -1, -1, 1, 1)), 2), 1u);
  EXPECT_EQ(StateAtDraws(GxRs_Texture0)[0].Ptr(), nullptr);
  EXPECT_EQ(Draw("two.mdx", OneGeoset({kBlended, kBlended}, TestQuad(0, -1, -1, 1, 1)), 2), 1u);
  EXPECT_EQ(Draw("three.mdx", OneGeoset({kBlended, kBlended}, TestQuad(0, -1, -1, 1, 1)), 0), 2u);
}

TEST_F(ModelDrawTest, AScaledInstanceNormalisesNormals) {
  struct Case {
    float scale;
    int32_t normalise;
  } cases[] = {{1.0f, 0}, {2.0f, 1}};
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(
        Draw("scaled" + std::to_string(n++) + ".mdx", OneGeoset({kOpaque}, TestQuad(0, -1, -1, 1, 1)), 0, c.scale), 1u);
    EXPECT_EQ(StateAtDraws(GxRs_NormalizeNormals)[0].Int(), c.normalise) << c.scale;
  }
}

TEST_F(ModelDrawTest, ThreeBatchesGoToTheDeviceInRunsOfTwo) {
  TESTGEOSET g;
  for (int i = 0; i < 3; ++i) {
    float x = float(i);
    // Each triangle has its own three vertices, so its indices start at 0, 3 and 6 in turn.
    uint16_t base = uint16_t(g.vertices.size());
    g.vertices.push_back({x, 0, 0, 0, 0, 0});
    g.vertices.push_back({x + 1, 0, 0, 1, 0, 0});
    g.vertices.push_back({x, 1, 0, 0, 1, 0});
    g.indices.insert(g.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
  }
  g.batches = 3;
  // Three batches split into a run of two and a run of one; the short last run must not be lost.
  EXPECT_EQ(Draw("batches.mdx", OneGeoset({kOpaque}, g)), 3u);
}

TEST_F(ModelDrawTest, ASkinnedGeosetFollowsItsTurnedBone) {
  struct Case {
    uint32_t ms;
    float tipX, tipY;
  } cases[] = {{0, 0.5f, 0.3f}, {500, -0.3f, -0.5f}};
  // At 500 ms the bone has made a quarter turn. The tip lies (0, 0.8) from the pivot, which turns
  // into (-0.8, 0), so it ends at (0.5 - 0.8, -0.5) = (-0.3, -0.5).
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(Draw("arm" + std::to_string(n++) + ".mdx", TurningTriangle({kOpaque}), 0, 1.0f, c.ms), 1u);
    const std::vector<C3Vector>& p = m_device->m_drawPositions[0];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[2].x, c.tipX, 1e-4f) << c.ms;
    EXPECT_NEAR(p[2].y, c.tipY, 1e-4f) << c.ms;
  }
}

TEST_F(ModelDrawTest, TheGeosetAlphaScalesTheLayerColour) {
  TESTGEOSET g = TestQuad(0, -1, -1, 1, 1);
  g.alpha = 0.5f;
  ASSERT_EQ(Draw("alpha.mdx", OneGeoset({kBlended}, g)), 1u);
  // 0.5 * 255 = 127.5 is truncated to 127.
  EXPECT_EQ(StateAtDraws(GxRs_MatDiffuse)[0].Color().a, 127);
}

}  // namespace
