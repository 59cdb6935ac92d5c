// The first-kind emitter: model copies thrown from the matrix stack's top, moved under
// gravity, dying after their life, each with a model of its own.
#include <cmath>
#include <vector>

#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleEmitter.h"
#include "gtest/gtest.h"

namespace {

std::vector<HMODEL> g_models;  // live model copies
uint32_t g_placed = 0;
C44Matrix g_top;

// A model copy: its last reference leaves the live list.
struct TestModel : CHandleObject {
  ~TestModel() override {
    for (size_t i = 0; i < g_models.size(); ++i)
      if (HandleGetObject(g_models[i]) == this) g_models.erase(g_models.begin() + long(i));
  }
};

HMODEL Copy(HMODEL, uint32_t) {
  g_models.push_back(HandleFromObject<HMODEL>(new TestModel));
  return g_models.back();
}
int32_t Animate(HMODEL) { return 1; }
void Place(HMODEL, const C3Vector&, float, const C3Vector&, float, const C3Vector&, const C3Vector&, int32_t) {
  ++g_placed;
}
void Top(C44Matrix* m) { *m = g_top; }

class FirstKind : public ::testing::Test {
protected:
  void SetUp() override {
    EFFECTSMODELCALLS calls = {};
    calls.modelCopy = Copy;
    calls.modelAnimate = Animate;
    calls.modelSetPosition = Place;
    calls.matrixStackTop = Top;
    EffectsSetModelCalls(&calls);
    g_models.clear();
    g_placed = 0;
  }
  void TearDown() override { EffectsSetModelCalls(nullptr); }
};

}  // namespace

TEST_F(FirstKind, ModelParticlesAreThrownMovedAndDieWithTheirCopies) {
  CParticleEmitter* e = new CParticleEmitter;
  HMODEL source = HandleFromObject<HMODEL>(new TestModel);
  e->SetModel(source);
  HandleRelease(source);
  ASSERT_EQ(g_models.size(), 1u);  // the emitter's own copy
  e->SetEmissionRate(10.0f);
  e->SetLifeSpan(1.0f);
  e->SetSpeed(2.0f);
  e->SetLatitude(0.0f);
  e->SetLongitude(0.0f);
  e->SetGravity(0.0f);
  g_top.d0 = 5.0f;
  e->Update(0.5f, C3Vector(100.0f, 0.0f, 0.0f), C3Vector());
  ASSERT_EQ(e->NumLive(), 5u);
  EXPECT_EQ(g_models.size(), 6u);  // one copy per particle
  EXPECT_EQ(g_placed, 5u);
  for (uint32_t i = 0; i < e->NumLive(); ++i) {
    const CParticle& p = e->m_particles[e->m_live[i]];
    // Straight up from the stack's top, in world coordinates.
    EXPECT_NEAR(p.m_position.x, 105.0f, 1e-4f);
    EXPECT_NEAR(p.m_position.z, 2.0f * (p.m_birthOffset + 0.5f), 1e-4f);
    EXPECT_NEAR(p.m_timeToLive, 1.0f - p.m_birthOffset - 0.5f, 1e-5f);
  }
  e->Update(1.0f, C3Vector(), C3Vector());
  e->SetVisible(0);
  e->Update(1.0f, C3Vector(), C3Vector());
  EXPECT_EQ(e->NumLive(), 0u);
  e->Release();
  EXPECT_TRUE(g_models.empty());
}

TEST_F(FirstKind, PoolsAreCappedAndBadTimesCountAsNone) {
  CParticleEmitter* e = new CParticleEmitter;
  e->SetEmissionRate(1e30f);
  e->SetLifeSpan(1e30f);
  e->Update(NAN, C3Vector(), C3Vector());
  e->Update(-1.0f, C3Vector(), C3Vector());
  e->Update(0.001f, C3Vector(), C3Vector());
  EXPECT_EQ(e->m_particles.Count(), uint32_t(CParticleEmitter2::MAX_PARTICLES));
  EXPECT_EQ(e->NumLive(), uint32_t(CParticleEmitter2::MAX_PARTICLES));
  e->Release();
}
