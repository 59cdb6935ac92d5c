// On the OpenGL device under a private X server, 64 x 64: a rigid textured quad and
// a skinned triangle whose bone has turned a quarter about z, loaded through the
// file loader, animated by 500 ms and drawn by the render pass; and a quad at
// geoset alpha one half over the clear colour.
#include <set>

#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelDisplayStack.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

namespace {

using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;

// Clip coordinates of pixel edges: the window is 64 pixels across [-1, 1].
float Edge(int pixel) { return -1.0f + float(pixel) / 32.0f; }

const uint32_t kQuadrantColors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
const uint32_t kArmColor = 0xFF00FF;
const Rgb kClear{0, 0, 255};

// Layers without lighting or fog, two-sided.
const TESTLAYER kLayer{0, 0x31, 0, 1.0f, {}};

TESTMODEL Emblem() {
  TESTMODEL m;
  m.textures = {"quadrants.tga", "arm.tga"};
  TESTLAYER arm = kLayer;
  arm.textureId = 1;
  m.materials = {TESTMATERIAL{0, {kLayer}}, TESTMATERIAL{0, {arm}}};
  // Quadrants of 11 x 11 pixels: their centres fall on pixel centres.
  m.geosets.push_back(TestQuad(0, Edge(4), Edge(36), Edge(26), Edge(58)));
  TESTGEOSET tri;
  tri.material = 1;
  tri.flags = 0x20;
  tri.vertices = {{0.4f, -0.5f, 0, 0.5f, 0.5f, 1}, {0.6f, -0.5f, 0, 0.5f, 0.5f, 1}, {0.5f, 0.3f, 0, 0.5f, 0.5f, 1}};
  tri.indices = {0, 1, 2};
  m.geosets.push_back(tri);
  TESTBONE arm0;
  TESTBONE arm1;
  arm1.pivot[0] = 0.5f, arm1.pivot[1] = -0.5f;
  arm1.parent = 0;
  arm1.turns = true;
  m.bones = {arm0, arm1};
  return m;
}

TESTMODEL HalfAlpha() {
  TESTMODEL m;
  m.textures = {"white.tga"};
  TESTLAYER blended = kLayer;
  blended.filterMode = 2;
  m.materials = {TESTMATERIAL{0, {blended}}};
  TESTGEOSET g = TestQuad(0, Edge(40), Edge(50), Edge(60), Edge(60));
  g.alpha = 0.5f;
  m.geosets = {g};
  m.bones = {TESTBONE{}};
  return m;
}

class ModelDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_stack.Start(64, 64));
    WriteTexture("quadrants.tga", {kQuadrantColors[0], kQuadrantColors[1], kQuadrantColors[2], kQuadrantColors[3]});
    WriteTexture("arm.tga", {kArmColor, kArmColor, kArmColor, kArmColor});
    WriteTexture("white.tga", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
  }
  void TearDown() override { m_stack.Stop(); }
  void WriteTexture(const std::string& name, const std::vector<uint32_t>& rgb) {
    // 8 x 8 texels, a 4 x 4 block of each colour (rows from the bottom).
    TgaSpec spec;
    spec.width = spec.height = 8;
    for (uint32_t y = 0; y < 8; ++y) {
      for (uint32_t x = 0; x < 8; ++x) {
        uint32_t c = rgb[(y / 4) * 2 + x / 4];
        spec.data.insert(spec.data.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
      }
    }
    m_stack.m_install->Write(name, TgaBytes(spec));
  }
  void Draw(const std::vector<HMODEL>& models) {
    m_stack.BeginClipSpacePaint(kClear);
    const C3Vector origin(0, 0, 0), forward(0, 0, -1), up(0, 0, 1);
    ModelSceneBegin(origin, forward);
    for (HMODEL model : models) {
      ModelSetPosition(model, origin, 0.0f, up, 1.0f, origin, forward, -1);
      ModelAddToScene(model, 0);
    }
    ModelSceneFlush(nullptr);
  }

  ModelDisplayStack m_stack;
};

TEST_F(ModelDisplay, QuadTexelsTurnedArmAndHalfAlpha) {
  HMODEL emblem = m_stack.Load("emblem.mdx", Emblem());
  HMODEL half = m_stack.Load("half.mdx", HalfAlpha());
  ASSERT_TRUE(emblem && half);
  EXPECT_EQ(ModelSetAnimation(emblem, 0, 0), 1);
  EXPECT_EQ(ModelAnimateBy(emblem, 500), 1);
  Draw({emblem, half});

  // The four colours, one per quadrant centre, exact.
  std::set<uint32_t> seen;
  for (int y : {41, 52}) {
    for (int x : {9, 20}) {
      Rgb p = Pixel(x, y);
      seen.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b));
    }
  }
  EXPECT_EQ(seen, std::set<uint32_t>(std::begin(kQuadrantColors), std::end(kQuadrantColors)));
  // The arm's tip has turned from above its pivot to its left.
  const Rgb arm{0xFF, 0x00, 0xFF};
  EXPECT_TRUE(Near(Pixel(32, 16), arm, 0));
  EXPECT_TRUE(Near(Pixel(38, 16), arm, 0));
  EXPECT_TRUE(Near(Pixel(48, 28), kClear, 0));
  // White at alpha 127/255 over the clear colour.
  EXPECT_TRUE(Near(Pixel(50, 55), Rgb{128, 128, 255}, 2));
  HandleRelease(emblem);
  HandleRelease(half);
}

}  // namespace
