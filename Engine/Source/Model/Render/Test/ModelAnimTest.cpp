// The model animation interface and the per-frame placement over loaded models.
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelTypes.h"
#include "ModelRenderTestFixture.h"

namespace {

TESTMODEL Animated() {
  TESTMODEL m;
  m.textures = {"quad.tga"};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{}}}};
  m.geosets = {TestQuad(0, -1, -1, 1, 1)};
  TESTBONE turning;
  turning.turns = true;
  m.bones = {turning};
  return m;
}

// No bones, no sequences: a model without animation.
TESTMODEL Static() {
  TESTMODEL m = Animated();
  m.bones.clear();
  m.sequences = false;
  return m;
}

class ModelAnimTest : public ModelSceneTest {
protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    WriteTexture("quad.tga", kQuadrants);
  }
};

TEST_F(ModelAnimTest, SettersMadeWhileLoadingReplayInCallOrder) {
  HMODEL model = Create("anim.mdx", Animated());
  ASSERT_FALSE(ModelIsLoaded(model, 0));
  EXPECT_EQ(ModelGetAnimationSpeed(model), 1.0f);  // neutral while loading
  EXPECT_EQ(ModelGetNumSequences(model), 0u);
  EXPECT_EQ(ModelSetObjectSequenceVariation(model, 0, 0, 0, 0), 1);
  EXPECT_EQ(ModelSetAnimation(model, 0, 0), 1);
  EXPECT_EQ(ModelSetSequenceState(model, 0, 250, false), 1);
  ModelSetAnimationSpeed(model, 2.0f, false);
  WaitLoaded(model);
  EXPECT_EQ(ModelGetNumSequences(model), 1u);
  EXPECT_EQ(ModelGetAnimationSpeed(model), 2.0f);
  EXPECT_NEAR(ModelGetSequenceProgress(model), 0.25f, 1e-3f);
  HandleRelease(model);
}

TEST_F(ModelAnimTest, AModelWithoutAnimationAnswersNeutrally) {
  HMODEL model = Load("static.mdx", Static());
  EXPECT_EQ(ModelSetAnimation(model, 0, 0), 0);
  EXPECT_EQ(ModelGetAnimationSpeed(model), 1.0f);
  EXPECT_EQ(ModelSetSequenceState(model, 0, 10, true), 0);
  uint32_t duration = 7;
  EXPECT_EQ(ModelGetSequenceDuration(model, 0, &duration), 0);
  EXPECT_EQ(duration, 0u);
  EXPECT_EQ(ModelAnimLogToggle("AnimLog.txt"), 0);
  HandleRelease(model);
}

TEST_F(ModelAnimTest, PlacementReservesThisFramesMatrices) {
  HMODEL a = Load("anim.mdx", Animated());
  HMODEL b = Load("static.mdx", Static());
  ModelSetAnimation(a, 0, 0);
  Place(a, C3Vector(0, 0, 0));
  Place(b, C3Vector(0, 0, 0));
  CModelUnique* ua = ModelFromHandle(a)->Unique();
  CModelUnique* ub = ModelFromHandle(b)->Unique();
  C44Matrix* bonesA = ModelGetBoneMatrices(ua);
  C44Matrix* bonesB = ModelGetBoneMatrices(ub);
  ASSERT_TRUE(bonesA && bonesB);                    // a model without bones still has one matrix
  EXPECT_EQ(bonesB, bonesA + 1);                    // disjoint runs
  EXPECT_EQ(ModelGetTextureMatrices(ua), nullptr);  // no texture animation
  EXPECT_EQ(ub->worldMatrix.d0, 0.0f);              // eye at the position: no translation
  SetFrame(2);
  EXPECT_EQ(ModelGetBoneMatrices(ua), nullptr);
  EXPECT_EQ(ModelGetBoneMatrices(ub), nullptr);
  HandleRelease(a);
  HandleRelease(b);
}

// Speed reaches every level of attached models, pausing only the direct children.
TEST_F(ModelAnimTest, ChildWalksReachAllLevelsOrTheDirectChildren) {
  TESTMODEL m = Animated();
  m.attachments = 1;
  HMODEL chain[3];
  for (HMODEL& model : chain) {
    model = Load("chain.mdx", m);
    ModelSetAnimation(model, 0, 0);
  }
  ModelAttach(chain[0], 0, chain[1], 1.0f);
  ModelAttach(chain[1], 0, chain[2], 1.0f);
  ModelSetAnimationSpeed(chain[0], 2.0f, true);
  for (HMODEL model : chain) EXPECT_EQ(ModelGetAnimationSpeed(model), 2.0f);
  ModelSetAnimationPaused(chain[0], true, true);
  ModelAnimateBy(chain[0], 100);  // 200 ms of sequence at speed 2
  EXPECT_EQ(ModelGetSequenceProgress(chain[0]), 0.0f);
  EXPECT_EQ(ModelGetSequenceProgress(chain[1]), 0.0f);
  EXPECT_NEAR(ModelGetSequenceProgress(chain[2]), 0.2f, 1e-3f);
  for (HMODEL model : chain) HandleRelease(model);
}

// An attachment point's rest position in model space; nothing for a point the model
// lacks or while it loads, the position then left as it was.
TEST_F(ModelAnimTest, AttachmentPositionsAreTheirPointsPivots) {
  TESTMODEL m = Animated();
  m.attachments = 3;
  m.attachmentHeights = {0.5f, 1.0f, 2.25f};
  HMODEL loading = Create("points.mdx", m);
  C3Vector p(7, 7, 7);
  ASSERT_FALSE(ModelIsLoaded(loading, 0));
  EXPECT_EQ(ModelGetObjectPosition(loading, 2, &p), 0);
  EXPECT_EQ(p.z, 7.0f);
  WaitLoaded(loading);
  struct {
    uint32_t id;
    int32_t found;
    float z;
  } const cases[] = {{0, 1, 0.5f}, {2, 1, 2.25f}, {3, 0, 7.0f}, {0xFFFFFFFFu, 0, 7.0f}};
  for (const auto& c : cases) {
    p = C3Vector(7, 7, 7);
    EXPECT_EQ(ModelGetObjectPosition(loading, c.id, &p), c.found) << c.id;
    EXPECT_EQ(p.z, c.z) << c.id;
    if (c.found) {
      EXPECT_EQ(p.x, 0.0f) << c.id;
    }
  }
  HandleRelease(loading);
}

// A one-shot child that detaches itself when its sequence ends (an effect that has
// played) leaves the walk over its parent's children whole: the sibling still animates.
TEST_F(ModelAnimTest, AChildDetachingItselfAtItsSequenceEndLeavesTheWalkWhole) {
  TESTMODEL m = Animated();
  m.attachments = 1;
  HMODEL parent = Load("parent.mdx", m);
  HMODEL children[2];
  for (HMODEL& child : children) {
    child = Load("child.mdx", m);
    ModelSetAnimation(child, 0, 0);
    ModelAttach(parent, 0, child, 1.0f);
  }
  struct Done {
    HMODEL parent;
    HMODEL child;
    int calls;
  } done{parent, children[0], 0};
  ModelSetSequenceCallback(
      children[0], 0,
      [](uint32_t, void* user) {
        Done* d = static_cast<Done*>(user);
        ++d->calls;
        ModelDetachChild(d->parent, 0, d->child);
        HandleRelease(d->child);
        return 0;
      },
      &done);
  ModelAnimateBy(parent, 1500);
  EXPECT_EQ(done.calls, 1);
  EXPECT_NEAR(ModelGetSequenceProgress(children[1]), 0.5f, 1e-3f);
  HandleRelease(children[1]);
  HandleRelease(parent);
}

// An animated texture id the model lacks is ignored; one naming another texture
// switches the layer to it.
TEST_F(ModelAnimTest, AnimatedTextureIdsOutsideTheTexturesAreIgnored) {
  WriteTexture("other.tga", kQuadrants);
  struct Case {
    uint32_t key;
    int32_t index;
  } cases[] = {{1, 1}, {5, 0}, {0xFFFFFFFF, 0}};
  int n = 0;
  for (const Case& c : cases) {
    TESTMODEL m = Animated();
    m.textures = {"quad.tga", "other.tga"};
    m.materials[0].layers[0].textureKeys = {c.key, c.key};
    HMODEL model = Load("texanim" + std::to_string(n++) + ".mdx", m);
    ModelSetAnimation(model, 0, 0);
    ModelAnimateBy(model, 10);
    Place(model, C3Vector(0, 0, 0));
    MODELARRAYS arrays = ModelUniqueArrays(ModelFromHandle(model)->Unique());
    ASSERT_EQ(arrays.numMaterials, 1u);
    EXPECT_EQ(MaterialFromHandle(arrays.materials[0])->layers[0].stage[0].textureIndex, c.index) << c.key;
    HandleRelease(model);
  }
}

}  // namespace
