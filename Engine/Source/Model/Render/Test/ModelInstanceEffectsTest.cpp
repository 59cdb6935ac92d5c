// What the instance services do to a model's particle and ribbon emitters: layer
// flags, replaceable textures, the switches and copies.
#include "Model/Render/ModelBounds.h"
#include "ModelTestFixture.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Effects/RibbonEmitter.h"

namespace {

// Fixture for models whose emitters are put in by hand after the load rather than read from the
// file. It therefore has to take them out of the models and the registries itself.
class ModelInstanceEffectsTest : public ModelTest {
protected:
  // The order matters: emitters leave their models before the handles go, the list is emptied so
  // that no released handle stays in it, and the registries are destroyed before the base fixture
  // shuts down.
  void TearDown() override {
    for (HMODEL m : m_models) {
      TakeEmitters(m);
      HandleRelease(m);
    }
    m_models.clear();
    // The registries hold device buffers.
    ParticleManagerDestroy();
    RibbonManagerDestroy();
    ModelTest::TearDown();
  }
  // A loaded complex model with one attachment point, one particle emitter and one
  // ribbon whose layer takes replaceable texture 2.
  HMODEL WithEffects(const char* name) {
    TestModel m;
    // The attachment is what makes the model complex; a default TestModel becomes a simple one,
    // and the cast in Complex would then be wrong.
    m.attachments = {{0, ""}};
    Write(name, m);
    HMODEL model = Create(name);
    EXPECT_TRUE(Load(model));
    CModelComplex* c = Complex(model);
    c->emitters2.SetCount(1);
    c->emitters2[0] = ParticleManagerGet()->CreatePlaneEmitter();
    c->emitters2[0]->SetReplaceableId(2);
    c->ribbons.SetCount(1);
    c->ribbons[0] = RibbonManagerGet()->CreateRibbon();
    // Textures, materials and ids run in parallel with one entry each. The texture starts as null
    // and is found later through its replaceable id 2.
    TSGrowableArray<HTEXTURE> textures;
    *textures.New() = nullptr;
    TSGrowableArray<CRibbonMat> materials;
    materials.New();
    TSGrowableArray<uint32_t> ids;
    *ids.New() = 2;
    EXPECT_EQ(c->ribbons[0]->Initialize(10.0f, 1.0f, NQuorrel::CImVector(0, 0, 0, 255), textures, materials, ids,
                                        NQuorrel::CRect(), 1, 1),
              1);
    return model;
  }
  // The cast is unchecked, so pass only loaded models known to be complex.
  static CModelComplex* Complex(HMODEL model) { return static_cast<CModelComplex*>(Unique(model)); }
  // Detaches the emitters from their registries and empties the model's arrays, so that no pointer
  // to a detached emitter remains.
  static void TakeEmitters(HMODEL model) {
    CModelUnique* unique = ModelFromHandle(model)->Unique();
    // Simple models such as Plain.mdx also reach this from TearDown and have no emitter arrays.
    if (!unique || !unique->IsComplex()) return;
    CModelComplex* c = static_cast<CModelComplex*>(unique);
    for (uint32_t i = 0; i < c->emitters2.Count(); ++i)
      if (c->emitters2[i]) ParticleManagerGet()->DetachEmitter2(c->emitters2[i]);
    for (uint32_t i = 0; i < c->ribbons.Count(); ++i)
      if (c->ribbons[i]) RibbonManagerGet()->DetachRibbon(c->ribbons[i]);
    c->emitters2.SetCount(0);
    c->ribbons.SetCount(0);
  }
};

// The second argument sets flags, the third clears them, and the last decides whether emitters and
// attached children are reached. Here 0x1 turns lighting off and 0x20 turns fog off.
TEST_F(ModelInstanceEffectsTest, EmitterFlagsReachEmittersAndChildrenOnlyWhenAsked) {
  HMODEL parent = WithEffects("Parent.mdx"), child = WithEffects("Child.mdx");
  ASSERT_EQ(ModelAttach(parent, 0, child, 1.0f), 1);
  ModelSetEmitterFlags(parent, 0x1 | 0x20, 0, 0);
  // With the last argument 0, the parent's own ribbon keeps its light as well, not just the child.
  EXPECT_TRUE(Complex(parent)->ribbons[0]->Materials()[0].lit);
  EXPECT_EQ(MaterialFromHandle(Complex(child)->materials[0])->layers[0].flags & TEXLAYER_UNLIT, 0);
  ModelSetEmitterFlags(parent, 0x1 | 0x20, 0, 1);
  for (HMODEL m : {parent, child}) {
    EXPECT_FALSE(Complex(m)->ribbons[0]->Materials()[0].lit);
    EXPECT_FALSE(Complex(m)->ribbons[0]->Materials()[0].fogged);
  }
  EXPECT_EQ(MaterialFromHandle(Complex(child)->materials[0])->layers[0].flags & TEXLAYER_UNLIT, TEXLAYER_UNLIT);
  // Clearing 0x20 brings the fog back, through the parent, on the child's ribbon.
  ModelSetEmitterFlags(parent, 0, 0x20, 1);
  EXPECT_TRUE(Complex(child)->ribbons[0]->Materials()[0].fogged);
}

TEST_F(ModelInstanceEffectsTest, RibbonLayersCountAsMatchesAndParticleEmittersTakeTheTextureQuietly) {
  HMODEL model = WithEffects("Effects.mdx");
  HTEXTURE texture = TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 4));
  // Taken before the replacement, so the difference below counts what the model took.
  int32_t refs = Refs(texture);
  // The result is 1 although two places take the texture: the ribbon's layer counts as a match,
  // the particle emitter does not.
  EXPECT_EQ(ModelSetReplaceableTexture(model, 2, texture, 0), 1);
  EXPECT_EQ(Complex(model)->ribbons[0]->Textures()[0], texture);
  EXPECT_EQ(Refs(texture), refs + 2);  // the ribbon's layer and the particle emitter
  // The ribbon and the emitter give up their references before the test drops its own.
  Complex(model)->ribbons[0]->ReplaceTexture(2, nullptr);
  Complex(model)->emitters2[0]->SetTexture(nullptr);
  HandleRelease(texture);
}

// Builds a chain of three. The particle switch with its last argument set goes one level down,
// while the ribbon switch stays on the model it is given.
TEST_F(ModelInstanceEffectsTest, TheParticleSwitchReachesChildrenButNotGrandchildren) {
  HMODEL top = WithEffects("Top.mdx"), middle = WithEffects("Middle.mdx"), bottom = WithEffects("Bottom.mdx");
  ASSERT_EQ(ModelAttach(top, 0, middle, 1.0f), 1);
  ASSERT_EQ(ModelAttach(middle, 0, bottom, 1.0f), 1);
  EXPECT_EQ(ModelSetParticlesEnabled(top, 0, 1), 1);
  EXPECT_FALSE(Complex(top)->emitters2[0]->IsEnabled());
  EXPECT_FALSE(Complex(middle)->emitters2[0]->IsEnabled());
  EXPECT_TRUE(Complex(bottom)->emitters2[0]->IsEnabled());
  // Checked beforehand so that the last expectation shows a ribbon left alone, not one that the
  // particle switch had changed.
  ASSERT_TRUE(Complex(middle)->ribbons[0]->Emitting());
  ModelSetRibbonsEmitting(top, 0);
  EXPECT_FALSE(Complex(top)->ribbons[0]->Emitting());
  EXPECT_TRUE(Complex(middle)->ribbons[0]->Emitting());
}

TEST_F(ModelInstanceEffectsTest, ACopyHasItsOwnEmittersInTheRegistries) {
  HMODEL model = WithEffects("Source.mdx");
  // Counted after the source was built, so the one extra entry in each registry belongs to the
  // copy.
  uint32_t particles = ParticleManagerGet()->m_emitters2.Count(), ribbons = RibbonManagerGet()->m_ribbons.Count();
  HMODEL copy = Keep(ModelCopy(model, 0));
  CModelComplex* c = Complex(copy);
  ASSERT_EQ(c->emitters2.Count(), 1u);
  ASSERT_EQ(c->ribbons.Count(), 1u);
  EXPECT_NE(c->emitters2[0], Complex(model)->emitters2[0]);
  EXPECT_NE(c->ribbons[0], Complex(model)->ribbons[0]);
  // The id set on the source's emitter by hand must come along, as the file knows nothing of it.
  EXPECT_EQ(c->emitters2[0]->GetReplaceableId(), 2u);
  EXPECT_EQ(ParticleManagerGet()->m_emitters2.Count(), particles + 1);
  EXPECT_EQ(RibbonManagerGet()->m_ribbons.Count(), ribbons + 1);
}

TEST_F(ModelInstanceEffectsTest, EmitterBoundsWidenTheModelsBounds) {
  Write("Plain.mdx", TestModel());
  HMODEL plain = Create("Plain.mdx");
  ASSERT_TRUE(Load(plain));
  NQuorrel::CAaBox box, extents;
  float radius = 0;
  ASSERT_TRUE(ModelGetCurrentExtents(plain, &extents));
  ASSERT_TRUE(ModelGetEmitterBounds(plain, &box, &radius));
  // Without emitters the emitter bounds are just the current extents.
  EXPECT_EQ(box.min, extents.min);
  EXPECT_EQ(box.max, extents.max);
  EXPECT_EQ(radius, 1.0f);
  // An emitter without particles sits at the model's origin, a corner of its box.
  HMODEL model = WithEffects("Effects.mdx");
  ASSERT_TRUE(ModelGetEmitterBounds(model, &box, &radius));
  // Both files hold the same geometry, so the plain model's extents serve as the expected box here
  // too.
  EXPECT_EQ(box.min, extents.min);
  EXPECT_EQ(box.max, extents.max);
  // The box is unchanged, but the radius is allowed to grow, so only a lower limit is checked.
  EXPECT_GE(radius, 1.0f);
}

}  // namespace
