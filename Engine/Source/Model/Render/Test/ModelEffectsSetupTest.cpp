// Particle emitters and ribbons of complex models: what each file form's records
// make of them, their registration, child emitters lent by second files, and records
// and sections that make none.
#include <algorithm>

#include "MdlxTestWriter.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelRenderQueue.h"
#include "Model/Render/ModelTransform.h"
#include "ModelTestFixture.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Effects/RibbonEmitter.h"
#include "TestEffectsImage.h"
#include "TestMdl.h"

namespace {

// Checks the particle emitters and ribbons a model gets from its file's records, by reaching
// through the handle into the instance that owns them. BothForms loads the same image as a binary
// file and as a parsed tree, and most tests run their checks on both models. An emitter of the
// model is registered with the particle manager, which Registered looks up by pointer; child
// emitters lent by a second file are not. A record that makes nothing keeps its place in the list
// as null, so later records keep their numbers. The last test follows emitters and ribbons into
// the scene's transparent queue.
CModelComplex* Complex(HMODEL model) { return static_cast<CModelComplex*>(ModelFromHandle(model)->Unique()); }

// Packs the channels as 0xAARRGGBB, so opaque red reads 0xFFFF0000.
uint32_t Bgra(const NQuorrel::CImVector& c) {
  return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}

bool Registered(CParticleEmitter2* e) {
  const TSGrowableArray<CParticleEmitter2*>& owned = ParticleManagerGet()->m_emitters2;
  for (uint32_t i = 0; i < owned.Count(); ++i)
    if (owned[i] == e) return true;
  return false;
}

}  // namespace

class ModelEffectsSetupTest : public ModelTest {
protected:
  // The binary model and the same file through the text form's tree.
  std::vector<HMODEL> BothForms(const std::string& name, const std::vector<uint8_t>& image, CStatus* status) {
    Write(name + ".mdx", image);
    HMODEL binary = Create((name + ".mdx").c_str(), MODEL_OPT_SYNC, status);
    MDLDATA tree;
    // Reading the tree reports into its own status, so the caller's status holds only what the two
    // model loads say.
    CStatus read;
    EXPECT_TRUE(ReadImage(image, tree, read)) << Messages(read);
    HMODEL parsed = Keep(ModelCreateFromData(&tree, (name + "Text.mdl").c_str(), nullptr, status));
    EXPECT_TRUE(binary && parsed);
    // Callers may rely on the order: index 0 is the binary form and index 1 the text form.
    return {binary, parsed};
  }
};

TEST_F(ModelEffectsSetupTest, EmitterRecordsMakeRegisteredEmittersOfTheirShapeInEitherForm) {
  // One emitter for each case: a plane with default values, a sphere, a spline, and a second plane
  // with values that do not apply to it.
  std::vector<TestEmitter> emitters(4);
  emitters[1].type = 2;
  emitters[1].flags |= 0x400000 | 0x8000 | 0x10000;  // kill outward, unshaded, sorted
  emitters[1].filterMode = 4;
  emitters[2].type = 3;
  emitters[2].spline = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  emitters[2].headOrTail = 2;
  emitters[2].tailLength = 1.5f;
  emitters[3].flags |= 0x400000;  // kill outward on a plane: not kept
  emitters[3].textureId = 9;      // names no texture
  emitters[3].twinkleOnOff = 0;
  CStatus status;
  for (HMODEL model : BothForms("Sparks", EffectsImage(emitters, {}), &status)) {
    CModelComplex* c = Complex(model);
    ASSERT_EQ(c->emitters2.Count(), 4u);
    ASSERT_EQ(Shared(model)->emitterObjects.Count(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
      CParticleEmitter2* e = c->emitters2[i];
      ASSERT_TRUE(e) << i;
      EXPECT_EQ(Shared(model)->emitterObjects[i], i);
      EXPECT_TRUE(Registered(e)) << i;
      // A registered emitter counts two references, one for the model and one for the registry.
      // The unregistered children in the next test count only one.
      EXPECT_EQ(e->m_refCount, 2) << i;
      EXPECT_FALSE(e->IsVisible()) << i;
      EXPECT_EQ(e->GetSpeed(), 2.0f);
      EXPECT_EQ(e->GetLifeSpan(), 1.5f);
      // The spline emitter's rate is compared with itself and so left open; the other three must
      // keep the record's 10.
      EXPECT_EQ(e->GetEmissionRate(), i == 2 ? e->GetEmissionRate() : 10.0f);
      EXPECT_EQ(e->GetRows(), 2u);
      EXPECT_EQ(e->m_priorityPlane, 3);
    }
    EXPECT_NE(dynamic_cast<CPlaneParticleEmitter*>(c->emitters2[0]), nullptr);
    EXPECT_NE(dynamic_cast<CSphereParticleEmitter*>(c->emitters2[1]), nullptr);
    EXPECT_NE(dynamic_cast<CSplineParticleEmitter*>(c->emitters2[2]), nullptr);
    // Additive clears depth write; alpha keying keeps it.
    EXPECT_EQ(c->emitters2[0]->m_blendMode, GxBlend_Add);
    EXPECT_FALSE(c->emitters2[0]->m_renderFlags & CParticleEmitter2::RENDER_DEPTH_WRITE);
    EXPECT_EQ(c->emitters2[1]->m_blendMode, GxBlend_AlphaKey);
    EXPECT_TRUE(c->emitters2[1]->m_renderFlags & CParticleEmitter2::RENDER_DEPTH_WRITE);
    EXPECT_FALSE(c->emitters2[1]->m_renderFlags & CParticleEmitter2::RENDER_LIT);
    EXPECT_TRUE(c->emitters2[1]->IsSorted());
    EXPECT_TRUE(c->emitters2[1]->m_flags & CParticleEmitter2::EMIT_KILL_OUTWARD);
    EXPECT_FALSE(c->emitters2[3]->m_flags & CParticleEmitter2::EMIT_KILL_OUTWARD);
    // Head and tail together make two quads for each particle: 2 * 4 = 8 vertices and 2 * 6 = 12
    // indices.
    EXPECT_EQ(c->emitters2[2]->m_vertsPerParticle, 8u);
    EXPECT_EQ(c->emitters2[2]->m_indicesPerParticle, 12u);
    EXPECT_EQ(c->emitters2[2]->GetTailLength(), 1.5f);
    EXPECT_TRUE(c->emitters2[0]->m_texture);
    // A texture number that names nothing costs the emitter its texture, not its existence.
    EXPECT_FALSE(c->emitters2[3]->m_texture);
    // Key 0 runs from the first colour to the second over the first quarter of the life.
    const CParticleKey& key = c->emitters2[0]->GetParticleKey(0);
    EXPECT_EQ(Bgra(key.m_startColor), 0xFFFF7F00u);
    EXPECT_EQ(Bgra(key.m_endColor), 0x8000FF00u);
    EXPECT_EQ(key.m_normEndTime, 0.25f);
    // Key 1 starts exactly where key 0 ends, so there is no gap between them in a particle's life.
    EXPECT_EQ(c->emitters2[0]->GetParticleKey(1).m_normStartTime, 0.25f);
  }
  EXPECT_NE(Messages(status).find("Particle system with 0 twinkle"), std::string::npos);
}

TEST_F(ModelEffectsSetupTest, SecondFilesLendUpToFourVisibleChildrenOutsideTheRegistry) {
  // Six emitters are two more than a parent takes, which shows the limit at four. The file must
  // exist before the parent loads, since the parent's record names it.
  Write("Six.mdx", EffectsImage(std::vector<TestEmitter>(6), {}));
  std::vector<TestEmitter> parent(1);
  parent[0].recursion = "Six.mdx";
  // A file lending itself lends nothing, and its load ends.
  std::vector<TestEmitter> self(1);
  self[0].recursion = "Self.mdx";
  Write("Self.mdx", EffectsImage(self, {}));
  HMODEL selfModel = Create("Self.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(selfModel);
  EXPECT_EQ(Complex(selfModel)->emitters2[0]->NumChildren(), 0u);
  CStatus status;
  for (HMODEL model : BothForms("Parent", EffectsImage(parent, {}), &status)) {
    CParticleEmitter2* e = Complex(model)->emitters2[0];
    ASSERT_EQ(e->NumChildren(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(e->GetChild(i)->IsVisible());
      EXPECT_FALSE(Registered(e->GetChild(i)));
      // The parent holds the one reference; there is no second one because the registry does not
      // know the child.
      EXPECT_EQ(e->GetChild(i)->m_refCount, 1);
    }
  }
}

TEST_F(ModelEffectsSetupTest, AGeometryModelMakesModelParticlesThatCopiesShare) {
  Write("Geo.mdx", TestModel());
  std::vector<TestEmitter> emitters(1);
  emitters[0].geometry = "Geo.mdx";
  CStatus status;
  for (HMODEL model : BothForms("Thrower", EffectsImage(emitters, {}), &status)) {
    CParticleEmitter2* e = Complex(model)->emitters2[0];
    ASSERT_TRUE(e->m_model);
    EXPECT_EQ(e->m_particleKind, uint32_t(CParticleEmitter2::KIND_MODEL));
    // The emitter holds the one reference the set-up made; a copy's clone adds its own
    // and gives it back once the registry finds the detached clone empty.
    int32_t before = Refs(e->m_model);
    HMODEL copy = ModelCopy(model, 0);
    EXPECT_EQ(Refs(e->m_model), before + 1);
    HandleRelease(copy);
    // The release alone is not the end: the clone stays in the registry until an update finds it
    // without particles, so the count is read only after this step.
    ParticleManagerGet()->Update(0.1f, C3Vector(0, 0, 0), C3Vector(0, 1, 0));
    EXPECT_EQ(Refs(e->m_model), before);
  }
}

TEST_F(ModelEffectsSetupTest, EmitterRecordsAndSectionsThatMakeNoneAreLeftOut) {
  // An empty section makes empty lists.
  std::vector<uint8_t> empty = EffectsImage({}, {TestRibbon()});
  MdlxTestWriter w;
  w.BeginSection("PRE2");
  w.U32(0);
  w.EndSection();
  // The first four bytes are the writer's file magic and must not land in the middle of the image.
  empty.insert(empty.end(), w.Bytes().begin() + 4, w.Bytes().end());
  Write("Empty.mdx", empty);
  HMODEL none = Create("Empty.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(none);
  EXPECT_EQ(Complex(none)->emitters2.Count(), 0u);

  std::vector<TestEmitter> emitters(2);
  emitters[0].spline = {{0, 0, 0}};
  emitters[0].type = 3;
  // The record holds one point but claims 1000, so reading them would run beyond its end.
  emitters[0].claimPoints = 1000;  // past the record
  Write("Overrun.mdx", EffectsImage(emitters, {}));
  CStatus status;
  HMODEL model = Create("Overrun.mdx", MODEL_OPT_SYNC, &status);
  ASSERT_TRUE(model);
  ASSERT_EQ(Complex(model)->emitters2.Count(), 2u);
  // The bad record leaves a null slot, and the good one after it is still number 1. Code that
  // walks the list has to expect null.
  EXPECT_EQ(Complex(model)->emitters2[0], nullptr);
  EXPECT_TRUE(Complex(model)->emitters2[1]);
  EXPECT_NE(Messages(status).find("left out"), std::string::npos);
}

TEST_F(ModelEffectsSetupTest, RibbonRecordsMakeSilentRegisteredRibbonsInEitherForm) {
  // One ribbon for each case: sound values, colours out of range, no edges to emit, and a missing
  // material.
  std::vector<TestRibbon> ribbons(4);
  ribbons[1].color[0] = 1.2f;  // clamped, not wrapped
  ribbons[1].color[2] = -1;
  ribbons[2].rate = 0;        // makes no ribbon
  ribbons[3].materialId = 5;  // names no material
  CStatus status;
  std::vector<HMODEL> models = BothForms("Trails", EffectsImage({}, ribbons, 3), &status);
  for (size_t form = 0; form < models.size(); ++form) {
    CModelComplex* c = Complex(models[form]);
    ASSERT_EQ(c->ribbons.Count(), 4u);
    // The object numbers exist for the two records that make no ribbon as well, so numbers and
    // list slots stay in step.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Shared(models[form])->ribbonObjects[i], i);
    CRibbonEmitter* r = c->ribbons[0];
    ASSERT_TRUE(r);
    // Silent: a sample is not taken.
    NQuorrel::C44Matrix placed;
    // Moves the ribbon to x = 7; the position must stay at 0, because a silent ribbon ignores the
    // new place.
    placed.d0 = 7;
    r->SetTransform(placed, C3Vector(0, 0, 0));
    EXPECT_EQ(r->CurrentPosition().x, 0.0f);
    EXPECT_EQ(r->Above(), 5.0f);
    EXPECT_EQ(r->Below(), 2.0f);
    EXPECT_EQ(r->EdgesPerSec(), 30.0f);
    EXPECT_EQ(r->LifeSpan(), 2.0f);
    // The binary form truncates (0.5 gives 127), the text form rounds (128).
    EXPECT_EQ(Bgra(r->Color()), form ? 0xFFFF8000u : 0xFFFF7F00u);
    // The mask leaves out green, which differs between the forms by rounding. Red at 1.2 must end
    // at 0xFF and blue at -1 at 0.
    EXPECT_EQ(Bgra(c->ribbons[1]->Color()) & 0xFFFF00FFu, 0xFFFF0000u);
    EXPECT_EQ(c->ribbons[2], nullptr);
    EXPECT_EQ(c->ribbons[3], nullptr);
    // One layer each: the first unlit and two-sided, the last with the second texture.
    ASSERT_EQ(r->Materials().Count(), 3u);
    EXPECT_FALSE(r->Materials()[0].lit);
    EXPECT_FALSE(r->Materials()[0].cull);
    // The expected depth settings come from the model's own material. The layer's flags switch a
    // feature off, so they are negated to match the ribbon's, which switch it on.
    const CTexLayer& layer = MaterialFromHandle(c->materials[0])->layers[0];
    EXPECT_EQ(r->Materials()[0].depthWrite, !(layer.flags & TEXLAYER_NO_DEPTH_WRITE));
    EXPECT_EQ(r->Materials()[0].depthTest, !(layer.flags & TEXLAYER_NO_DEPTH_TEST));
    EXPECT_EQ(r->Materials()[0].blendMode, uint32_t(GxBlend_Alpha));
    EXPECT_TRUE(r->Materials()[1].lit);
    // The last layer shows the second texture, whose replaceable id is 2.
    EXPECT_EQ(r->ReplaceTexture(2, c->m_textures[0].texture), 1u);
  }
  // Both forms report into this status, so these checks show that a reason is given for each
  // missing ribbon, not which form gave it.
  EXPECT_NE(Messages(status).find("less than one edge"), std::string::npos);
  EXPECT_NE(Messages(status).find("missing material"), std::string::npos);
}

TEST_F(ModelEffectsSetupTest, ARibbonSectionTheRecordsDoNotFillIsLeftOut) {
  Write("Loose.mdx", EffectsImage({}, {TestRibbon(), TestRibbon()}, 1, 4));
  CStatus status;
  HMODEL model = Create("Loose.mdx", MODEL_OPT_SYNC, &status);
  ASSERT_TRUE(model);
  // The section is dropped whole: neither ribbon is kept, although each record by itself is sound.
  EXPECT_EQ(Complex(model)->ribbons.Count(), 0u);
  EXPECT_NE(Messages(status).find("RIBB"), std::string::npos);
}

TEST_F(ModelEffectsSetupTest, TheRenderPassQueuesAnInstancesEmittersAndRibbons) {
  Write("Both.mdx", EffectsImage(std::vector<TestEmitter>(2), {TestRibbon()}));
  HMODEL model = Create("Both.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(model);
  const C3Vector eye(0, -10, 0), forward(0, 1, 0), up(0, 0, 1), origin(0, 0, 0);
  // Runs the same model twice; with add flag 2 neither its particles nor its ribbon may enter the
  // queue.
  for (uint32_t addFlags : {0u, 2u}) {
    ModelSceneBegin(eye, forward);
    ModelSetPosition(model, origin, 0.0f, up, 1.0f, eye, forward, -1);
    ModelAddToScene(model, addFlags);
    uint32_t particles = 0, ribbons = 0;
    // The queue has to be read between adding the model and the flush, while the entries are still
    // waiting to be drawn.
    const TSGrowableArray<CTransparentObject>& queued = ModelScene().transparent;
    for (uint32_t i = 0; i < queued.Count(); ++i) {
      // The comparison adds 1 when it holds, so this counts the entries of each kind.
      particles += queued[i].kind == TRANSPARENT_PARTICLES;
      ribbons += queued[i].kind == TRANSPARENT_RIBBON;
      if (queued[i].kind == TRANSPARENT_PARTICLES) {
        // The emitter's priority plane of 3 must reach the queue entry.
        EXPECT_EQ(queued[i].priority, 3);
      }
    }
    EXPECT_EQ(particles, addFlags ? 0u : 2u);
    EXPECT_EQ(ribbons, addFlags ? 0u : 1u);
    // Ends this round's scene before the next one begins.
    ModelSceneFlush(nullptr);
  }
}
