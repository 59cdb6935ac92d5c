// On the OpenGL device under a private X server, 64 x 64 in pixel coordinates: one
// solid-textured particle thrown from a plane emitter, drawn where it has flown to
// after 0.1 s, with the clear colour where it started and beyond.
#include "EffectsDisplayFixture.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleShapes.h"

using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;
using NQuorrel::CImVector;

namespace {

class ParticleDisplay : public EffectsDisplayFixture {
protected:
  void TearDown() override {
    ParticleManagerDestroy();
    EffectsDisplayFixture::TearDown();
  }
};

}  // namespace

TEST_F(ParticleDisplay, ASolidParticleWhereItFlewInATenthOfASecond) {
  HTEXTURE green = TextureCreateSolid(CImVector(0, 255, 0, 255));
  CPlaneParticleEmitter* e = new CPlaneParticleEmitter;
  e->SetMaterial({GxBlend_Opaque, 0}, green);
  HandleRelease(green);
  e->SetLifeSpan(1.0f);
  e->SetEmissionRate(6.0f);  // a quarter of it so far from the eye: a burst of one
  e->SetSpeed(160.0f);
  e->SetVariation(0.0f);
  CParticleKey key;
  key.SetScales(4.0f, 4.0f);
  e->SetParticleKey(0, key);
  e->SetParticleKey(1, key);
  e->Burst();
  // The emitter throws along its z axis, turned here to the screen's x, from (16, 32).
  C44Matrix m;
  m.a0 = 0, m.a2 = -1, m.c0 = 1, m.c2 = 0;
  m.d0 = 16.0f, m.d1 = 32.0f;
  e->Update(0.1f, m, C3Vector());
  ASSERT_EQ(e->NumLive(), 1u);
  EXPECT_NEAR(e->LiveParticle(0).position.x, 32.0f, 1e-3f);
  e->Render();
  e->Release();
  const Rgb colour{0, 255, 0};
  for (int x : {30, 32, 34}) EXPECT_TRUE(Near(Pixel(x, 32), colour, 0)) << x;
  EXPECT_TRUE(Near(Pixel(32, 30), colour, 0));
  EXPECT_TRUE(Near(Pixel(32, 34), colour, 0));
  EXPECT_TRUE(Near(Pixel(16, 32), kClear, 0));
  EXPECT_TRUE(Near(Pixel(40, 32), kClear, 0));
  EXPECT_TRUE(Near(Pixel(32, 40), kClear, 0));
  EXPECT_TRUE(Near(Pixel(32, 24), kClear, 0));
}
