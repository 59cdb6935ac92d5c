// The effect registries: emitters outliving their model, drawn through scene
// callbacks until their last edge or particle, teardown whose releases reach back into
// the registry, and the once-a-frame step of the model system.
#include <vector>

#include "SClock.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Effects/RibbonEmitter.h"
#include "TestGxDevice.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

struct QUEUED {
  C3Vector pos;
  void* user;
};
std::vector<QUEUED> g_queued;
std::vector<CParticleEmitter2*> g_detachOnModelRelease;
uint64_t g_clock = 0;

void Queue(const C3Vector& pos, int32_t, EFFECTSCENECALLBACK callback, void* user, uint32_t param) {
  g_queued.push_back({pos, user});
  callback(user, param);
}

// A particle model whose teardown detaches emitters of its own, as a model does.
struct DetachingModel : CHandleObject {
  ~DetachingModel() override {
    for (CParticleEmitter2* e : g_detachOnModelRelease) ParticleManagerGet()->DetachEmitter2(e);
    g_detachOnModelRelease.clear();
  }
};

uint64_t Clock() { return g_clock; }

class EffectManagerTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    EFFECTSMODELCALLS calls{};
    calls.modelSceneAddCallback = Queue;
    EffectsSetModelCalls(&calls);
    g_queued.clear();
  }
  void TearDown() override {
    ParticleManagerDestroy();
    RibbonManagerDestroy();
    EffectsSetModelCalls(nullptr);
    SClockSetSource(nullptr);
    GxDeviceFixture::TearDown();
  }
  // A ribbon of 10 edges a second living 1 s, with edges committed along x.
  CRibbonEmitter* Trail(uint32_t edges) {
    CRibbonEmitter* r = RibbonManagerGet()->CreateRibbon();
    TSGrowableArray<HTEXTURE> textures;
    TSGrowableArray<CRibbonMat> materials;
    TSGrowableArray<uint32_t> replaces;
    *textures.New() = nullptr, *replaces.New() = 0, materials.New();
    NQuorrel::CRect rect;
    rect.maxx = rect.maxy = 1.0f;
    EXPECT_EQ(r->Initialize(10.0f, 1.0f, CImVector(), textures, materials, replaces, rect, 1, 1), 1);
    C44Matrix m;
    r->SetTransform(m, C3Vector());
    r->Update(0.0f, 0);
    m.d0 = 5.0f;
    r->SetTransform(m, C3Vector());
    r->Update(0.1f * float(edges), 0);
    EXPECT_EQ(r->LiveEdges(), edges);
    return r;
  }
  static uint32_t Detached() { return RibbonManagerGet()->m_detachedRibbons.Count(); }
};

}  // namespace

TEST_F(EffectManagerTest, ARibbonWhoseModelIsGoneDrawsAgesAndDiesWithItsLastEdge) {
  CRibbonEmitter* r = Trail(3);
  r->AddRef();  // the test's look at it after the model let go
  RibbonManagerGet()->DetachRibbon(r);
  ASSERT_EQ(Detached(), 1u);
  int frames = 0;
  while (Detached() && frames < 20) {
    RibbonManagerGet()->Update(0.2f, C3Vector());
    if (!Detached()) break;
    g_queued.clear();
    RibbonManagerGet()->Render();
    ASSERT_EQ(g_queued.size(), 1u);
    EXPECT_EQ(g_queued[0].user, r);
    EXPECT_EQ(g_queued[0].pos.x, 5.0f);
    EXPECT_LE(r->LiveEdges(), 3u);  // no spawning
    ++frames;
  }
  // The first step skips the ribbon its animation updated; then the edge of age 0
  // lives five steps of 0.2 s, and the seventh step removes the ribbon.
  EXPECT_EQ(frames, 6);
  EXPECT_TRUE(r->IsEmpty());
  EXPECT_EQ(r->Release(), 0);
}

TEST_F(EffectManagerTest, EmptyDetachedRibbonsLeaveAtTheNextStepTogether) {
  CRibbonEmitter* a = RibbonManagerGet()->CreateRibbon();
  CRibbonEmitter* b = Trail(1);
  CRibbonEmitter* c = Trail(1);
  RibbonManagerGet()->DetachRibbon(a);
  RibbonManagerGet()->DetachRibbon(b);
  RibbonManagerGet()->DetachRibbon(c);
  ASSERT_EQ(Detached(), 3u);
  RibbonManagerGet()->Update(0.0f, C3Vector());  // a was empty; b and c were updated this frame
  EXPECT_EQ(Detached(), 2u);
  RibbonManagerGet()->Update(0.5f, C3Vector());
  EXPECT_EQ(Detached(), 2u);
  RibbonManagerGet()->Update(0.6f, C3Vector());  // both last edges retire in one step
  EXPECT_EQ(Detached(), 0u);
  EXPECT_EQ(RibbonManagerGet()->m_ribbons.Count(), 0u);
}

TEST_F(EffectManagerTest, DetachingARibbonTheRegistryDoesNotHoldOnlyReleases) {
  CRibbonEmitter* owned = RibbonManagerGet()->CreateRibbon();
  CRibbonEmitter* stranger = new (SMemAlloc(sizeof(CRibbonEmitter), __FILE__, __LINE__, 0)) CRibbonEmitter;
  stranger->AddRef();
  RibbonManagerGet()->DetachRibbon(stranger);
  EXPECT_EQ(RibbonManagerGet()->m_ribbons.Count(), 1u);
  EXPECT_EQ(Detached(), 0u);
  EXPECT_EQ(stranger->Release(), 0);
  owned->Release();
}

TEST_F(EffectManagerTest, OwnedRibbonsAreAgedOnlyWhenTheirAnimationSkippedThem) {
  CRibbonEmitter* r = Trail(2);
  float u = r->Vertices()[0].u;
  RibbonManagerGet()->Update(0.3f, C3Vector());  // updated this frame: skipped
  EXPECT_EQ(r->Vertices()[0].u, u);
  RibbonManagerGet()->Update(0.3f, C3Vector());
  EXPECT_NEAR(r->Vertices()[0].u, u + 0.3f, 1e-5f);
  r->Release();
}

TEST_F(EffectManagerTest, TeardownSurvivesReleasesThatDetachOtherEmitters) {
  CParticleManager* m = ParticleManagerGet();
  CParticleEmitter2* withModel = m->CreatePlaneEmitter();
  CParticleEmitter2* other = m->CreateSphereEmitter();
  CParticleEmitter2* clone = m->CloneEmitter2(other, 0);
  HMODEL model = HandleFromObject<HMODEL>(new DetachingModel);
  ASSERT_TRUE(withModel->SetModel(model));
  HandleRelease(model);  // the emitter holds the last reference
  // The model's teardown detaches the two others, whose callers' references it holds.
  g_detachOnModelRelease = {other, clone};
  withModel->Release();
  ASSERT_EQ(m->m_emitters2.Count(), 3u);
  ParticleManagerDestroy();
  EXPECT_TRUE(g_detachOnModelRelease.empty());
  EXPECT_EQ(ParticleManagerIfMade(), nullptr);
}

TEST_F(EffectManagerTest, TheRandomTableIsMadeAnewWithEachRegistry) {
  ParticleManagerGet();
  std::vector<float> first(s_randomTable, s_randomTable + PARTICLE_RANDOM_TABLE_SIZE);
  for (float r : first) {
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  EXPECT_NE(s_quadIndexBuffer, nullptr);
  EXPECT_EQ(GxBufBase(s_quadPairIndexBuffer), GxBufBase(s_quadIndexBuffer));
  ParticleManagerDestroy();
  EXPECT_EQ(s_quadIndexBuffer, nullptr);
  ParticleManagerGet();
  EXPECT_NE(std::vector<float>(s_randomTable, s_randomTable + PARTICLE_RANDOM_TABLE_SIZE), first);
}

TEST_F(EffectManagerTest, TheModelSystemStepsOnceAFrameByTheTimeBetweenFrames) {
  SClockSetSource(Clock);
  g_clock = 1000000;
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));  // no registry yet: nothing is made
  EXPECT_EQ(RibbonManagerIfMade(), nullptr);
  CRibbonEmitter* r = Trail(3);
  RibbonManagerGet()->DetachRibbon(r);
  // The first step: no time yet (and the ribbon was updated by its animation).
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));
  EXPECT_EQ(g_queued.size(), 1u);
  EXPECT_EQ(r->LiveEdges(), 3u);
  g_clock += 850000;
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));  // same frame: nothing
  EXPECT_EQ(g_queued.size(), 1u);
  GxScenePresent();
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));
  EXPECT_EQ(g_queued.size(), 2u);
  EXPECT_EQ(r->LiveEdges(), 2u);  // aged by 0.85 s: the edge of age 0.2 retired
}

// The world view steps by its own elapsed time and draws where it chooses; the model
// system's step leaves that frame alone and takes the next.
TEST_F(EffectManagerTest, TheWorldViewsStepTakesTheFrame) {
  SClockSetSource(Clock);
  g_clock = 1000000;
  CRibbonEmitter* r = Trail(3);
  RibbonManagerGet()->DetachRibbon(r);
  EffectManagerUpdate(0.0f, C3Vector(), C3Vector(0, 1, 0));  // updated by its animation
  EffectManagerUpdate(0.85f, C3Vector(), C3Vector(0, 1, 0));
  EXPECT_EQ(r->LiveEdges(), 2u);
  EXPECT_TRUE(g_queued.empty());
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));
  EXPECT_TRUE(g_queued.empty());
  EXPECT_EQ(r->LiveEdges(), 2u);
  EffectManagerRender();
  EXPECT_EQ(g_queued.size(), 1u);
  // The next frame's step counts from the world view's: the edge of age 0.95 stays.
  g_clock += 100000;
  GxScenePresent();
  EffectManagerSceneBegin(C3Vector(), C3Vector(0, 1, 0));
  EXPECT_EQ(g_queued.size(), 2u);
  EXPECT_EQ(r->LiveEdges(), 1u);
}
