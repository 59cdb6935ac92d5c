// On the OpenGL device under a private X server, 64 x 64 in pixel coordinates: a
// ribbon strip drawn between two position samples, and a lightning band between two
// points, each in its colour where expected and the clear colour beside it.
#include "EffectsDisplayFixture.h"
#include "Services/Effects/Lightning.h"
#include "Services/Effects/RibbonEmitter.h"

using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

using RibbonLightningDisplay = EffectsDisplayFixture;

C44Matrix At(float x, float y) {
  C44Matrix m;
  m.d0 = x, m.d1 = y;
  return m;
}

}  // namespace

TEST_F(RibbonLightningDisplay, RibbonStripBetweenTwoSamples) {
  HTEXTURE red = TextureCreateSolid(CImVector(0, 0, 255, 255));
  {
    CRibbonEmitter ribbon;
    TSGrowableArray<HTEXTURE> textures;
    TSGrowableArray<CRibbonMat> materials;
    TSGrowableArray<uint32_t> replaces;
    *textures.New() = red, *replaces.New() = 0;
    CRibbonMat* mat = materials.New();
    mat->lit = mat->fogged = mat->depthTest = mat->cull = 0;
    NQuorrel::CRect rect;
    rect.maxx = rect.maxy = 1.0f;
    ASSERT_EQ(ribbon.Initialize(100.0f, 1.0f, CImVector(255, 255, 255, 255), textures, materials, replaces, rect, 1, 1),
              1);
    ribbon.SetAbove(8.0f), ribbon.SetBelow(8.0f);
    // The emitter's up axis is y: the strip spans y 24 to 40 along the path x 16 to 48.
    ribbon.SetTransform(At(16.0f, 32.0f), C3Vector());
    ribbon.Update(0.0f, 0);
    ribbon.SetTransform(At(48.0f, 32.0f), C3Vector());
    ribbon.Update(0.2f, 0);
    ASSERT_EQ(ribbon.Render(), 1);
  }
  HandleRelease(red);
  const Rgb colour{255, 0, 0};
  for (int x : {20, 32, 46}) EXPECT_TRUE(Near(Pixel(x, 32), colour, 0)) << x;
  EXPECT_TRUE(Near(Pixel(32, 26), colour, 0));
  EXPECT_TRUE(Near(Pixel(32, 38), colour, 0));
  EXPECT_TRUE(Near(Pixel(8, 32), kClear, 0));
  EXPECT_TRUE(Near(Pixel(56, 32), kClear, 0));
  EXPECT_TRUE(Near(Pixel(32, 44), kClear, 0));
  EXPECT_TRUE(Near(Pixel(32, 20), kClear, 0));
}

TEST_F(RibbonLightningDisplay, LightningBand) {
  HTEXTURE green = TextureCreateSolid(CImVector(0, 255, 0, 255));
  {
    CLightningManager bolts;
    uint32_t id = bolts.CreateBolt(C3Vector(8, 32, 0), C3Vector(56, 32, 0), 4.0f, 4.0f, CImVector(255, 255, 255, 255),
                                   0.0f, 0.0f, 0.0f, green, nullptr, nullptr);
    bolts.SetVisible(id, true);
    bolts.UpdateAll(0.1f);
    // As in the world: lit, so the bolt's colour comes from the emissive material.
    GxRsSet(GxRs_Lighting, 1);
    bolts.RenderAll(C3Vector());
  }
  HandleRelease(green);
  // Added to the clear colour along the middle, four pixels either side of the line.
  const Rgb added{0, 255, 255};
  for (int x : {20, 32, 44}) EXPECT_TRUE(Near(Pixel(x, 32), added, 0)) << x;
  EXPECT_TRUE(Near(Pixel(32, 34), added, 0));
  EXPECT_TRUE(Near(Pixel(32, 30), added, 0));
  EXPECT_TRUE(Near(Pixel(32, 40), kClear, 0));
  EXPECT_TRUE(Near(Pixel(32, 24), kClear, 0));
  EXPECT_TRUE(Near(Pixel(4, 32), kClear, 0));
  EXPECT_TRUE(Near(Pixel(60, 32), kClear, 0));
}
