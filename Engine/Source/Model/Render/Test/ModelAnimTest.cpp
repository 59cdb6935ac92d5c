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

}  // namespace
