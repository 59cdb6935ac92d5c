#include <gtest/gtest.h>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"

namespace {

// Bone 0 with its child bone 1, and bone 2 alone; two sequences [0, 1000] and
// [2000, 3000] (blend 150). Every bone stands at x = 0 in the first and x = 3 in the second.
HANIM Skeleton(uint32_t options = 0) {
  MdlxTestWriter w;
  AnimTestHeader(w, 3, {{0, 1000, 0, 1.0f, 0, 0, 150}, {2000, 3000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(3);
  const int32_t parents[] = {-1, 0, -1};
  for (uint32_t i = 0; i < 3; ++i)
    AnimTestBone(w, ("Bone" + std::to_string(i)).c_str(), i, parents[i], 0, [&] {
      w.FloatTrack("KGTR", 0, -1, {0, 2000}, {0, 0, 0, 3, 0, 0}, 3);
    });
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), options);
  EXPECT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  EXPECT_EQ(AnimSetAnimationBase(anim, 0, 0), 1);
  return anim;
}

uint8_t SeqOf(HANIM anim, uint32_t object) { return AnimFromHandle(anim)->status[object]->state.seqIndex; }

float BoneX(HANIM anim, uint32_t advance) {
  AnimAdvanceTime(anim, advance);
  C44Matrix bones[3];
  ANIMEVALDATA data;
  data.boneMtx = bones;
  data.numBones = 3;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
  return bones[0].d0;
}

}  // namespace

TEST(AnimObjectSeq, StartsOnOneSubtree) {
  HANIM anim = Skeleton();
  CAnim* unique = AnimFromHandle(anim);
  AnimAdvanceTime(anim, 400);
  EXPECT_EQ(AnimSetObjectAnimationBase(anim, 1, 0, 0), 1);
  EXPECT_EQ(SeqOf(anim, 0), 1);
  EXPECT_EQ(SeqOf(anim, 1), 1);  // the child follows
  EXPECT_EQ(SeqOf(anim, 2), 0);
  EXPECT_EQ(unique->seqIndex, 0);  // the instance's own sequence stays
  EXPECT_EQ(unique->seqStatus[1].useCount, 2u);
  EXPECT_EQ(unique->seqStatus[1].time, 2000);
  EXPECT_EQ(AnimGetAnimationTime(anim, 0), 400);
  EXPECT_EQ(AnimGetAnimationTime(anim, 1), 0);
  // Copying bone 0's sequence onto bone 2, then back to the instance's on bone 0.
  EXPECT_EQ(AnimCopyObjectAnimation(anim, 2, 0, 0), 1);
  EXPECT_EQ(SeqOf(anim, 2), 1);
  EXPECT_EQ(AnimResetObjectAnimation(anim, 0, 0), 1);
  EXPECT_EQ(SeqOf(anim, 0), 0);
  EXPECT_EQ(SeqOf(anim, 1), 0);
  EXPECT_EQ(unique->seqStatus[1].useCount, 1u);
  // The whole instance onto bone 2's sequence.
  EXPECT_EQ(AnimSetSequenceSameAs(anim, 2, 0), 1);
  EXPECT_EQ(unique->seqIndex, 1);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(SeqOf(anim, i), 1) << i;
  EXPECT_EQ(AnimSetObjectAnimationVariant(anim, 0, 0, 2, 0), 1);
  EXPECT_EQ(SeqOf(anim, 2), 0);
  EXPECT_EQ(AnimSetObjectAnimation(anim, 0, 1, 0), 1);
  EXPECT_EQ(SeqOf(anim, 1), 0);
  HandleRelease(anim);
}

TEST(AnimObjectSeq, KeptObjectsIgnoreInstanceStarts) {
  HANIM anim = Skeleton();
  EXPECT_EQ(AnimSetObjectFlag(anim, 0, 1), 1);
  EXPECT_EQ(AnimSetAnimationBase(anim, 1, ANIMSTART_FORCE), 1);
  EXPECT_EQ(SeqOf(anim, 0), 0);
  EXPECT_EQ(SeqOf(anim, 1), 0);  // below a kept object
  EXPECT_EQ(SeqOf(anim, 2), 1);
  EXPECT_EQ(AnimSetObjectFlag(anim, 0, 0), 1);
  EXPECT_EQ(AnimSetAnimationBase(anim, 0, ANIMSTART_FORCE), 1);
  EXPECT_EQ(SeqOf(anim, 2), 0);
  HandleRelease(anim);
}

TEST(AnimObjectSeq, SpeedsAndTimes) {
  HANIM anim = Skeleton();
  CAnim* unique = AnimFromHandle(anim);
  AnimSetObjectAnimationBase(anim, 1, 2, 0);
  EXPECT_EQ(AnimSetObjectSpeed(anim, 2, 2.0f), 1);
  EXPECT_EQ(AnimGetObjectSpeed(anim, 2), 2.0f);
  EXPECT_EQ(AnimGetObjectSpeed(anim, 0), 1.0f);
  AnimAdvanceTime(anim, 100);
  EXPECT_EQ(AnimGetAnimationTime(anim, 1), 200);
  EXPECT_EQ(AnimGetAnimationTime(anim, 0), 100);
  // A set time holds through the next advance.
  EXPECT_EQ(AnimSetAnimationTime(anim, 1, 700), 1);
  AnimAdvanceTime(anim, 100);
  EXPECT_EQ(unique->seqStatus[1].time, 2700);
  EXPECT_EQ(AnimSetAnimationTime(anim, 5, 10), 0);  // no such animation
  HandleRelease(anim);
}

TEST(AnimObjectSeq, AbsentIdsAreErrors) {
  HANIM anim = Skeleton();
  static const char* names[] = {"Bone2", "Nobody"};
  AnimSetObjectNames(anim, names, 2);
  struct {
    uint32_t objectId, animId;
  } cases[] = {{1, 0}, {9, 0}, {0xFFFFFFFF, 0}, {0, 7}};
  for (auto& c : cases) {
    EXPECT_EQ(AnimSetObjectAnimation(anim, c.animId, c.objectId, 0), 0) << c.objectId;
    EXPECT_EQ(AnimSetObjectAnimationVariant(anim, c.animId, 0, c.objectId, 0), 0) << c.objectId;
  }
  EXPECT_EQ(AnimSetObjectAnimationVariant(anim, 0, 1, 0, 0), 0);  // the id has no variant 1
  for (uint32_t id : {1u, 9u}) {
    EXPECT_EQ(AnimResetObjectAnimation(anim, id, 0), 0);
    EXPECT_EQ(AnimSetSequenceSameAs(anim, id, 0), 0);
    EXPECT_EQ(AnimCopyObjectAnimation(anim, 0, id, 0), 0);
    EXPECT_EQ(AnimCopyObjectAnimation(anim, id, 0, 0), 0);
    EXPECT_EQ(AnimSetObjectSpeed(anim, id, 3.0f), 0);
    EXPECT_EQ(AnimGetObjectSpeed(anim, id), 1.0f);
    EXPECT_EQ(AnimSetObjectFlag(anim, id, 1), 0);
    EXPECT_FALSE(AnimHasObjectId(anim, id));
  }
  // Object id 0 is now bone 2.
  EXPECT_EQ(AnimSetObjectAnimationBase(anim, 1, 0, 0), 1);
  EXPECT_EQ(SeqOf(anim, 2), 1);
  EXPECT_EQ(SeqOf(anim, 0), 0);
  HandleRelease(anim);
}

TEST(AnimObjectSeq, CrossFadeEndToEnd) {
  // Starting the second sequence fades from x = 0 to x = 3 over its blend time of 150:
  // a third, two thirds and all of the way on the next three passes of 50 ms.
  HANIM anim = Skeleton(ANIMBUILD_BLENDING);
  EXPECT_TRUE(AnimHasObjectSequences(anim));
  EXPECT_NEAR(BoneX(anim, 50), 0.0f, 1e-6);
  EXPECT_EQ(AnimSetAnimationBase(anim, 1, 0), 1);
  for (float x : {1.0f, 2.0f, 3.0f}) EXPECT_NEAR(BoneX(anim, 50), x, 1e-5);
  // Without per-object sequences the change is at once.
  AnimEnableObjectSequences(anim, 0);
  EXPECT_FALSE(AnimHasObjectSequences(anim));
  EXPECT_EQ(AnimFromHandle(anim)->objectSeqStatus.Count(), 0u);
  EXPECT_EQ(AnimSetAnimationBase(anim, 0, 0), 1);
  EXPECT_NEAR(BoneX(anim, 50), 0.0f, 1e-6);
  // Enabled again: fresh records, and the fade runs on an object start too.
  AnimEnableObjectSequences(anim, 1);
  const OBJECTBLEND& b = AnimFromHandle(anim)->objectSeqStatus[0];
  EXPECT_EQ(b.blendRemaining, 0);
  EXPECT_EQ(b.curRotation, C4Quaternion(0, 0, 0, 1));
  EXPECT_EQ(AnimSetObjectAnimationBase(anim, 1, 0, 0), 1);
  EXPECT_EQ(b.blendRemaining, 150);
  EXPECT_NEAR(BoneX(anim, 50), 1.0f, 1e-5);
  HandleRelease(anim);
}

TEST(AnimObjectSeq, CyclicObjectsEnd) {
  // A damaged file: bone 0 is bone 1's parent and bone 1 bone 0's, bone 2 their child.
  MdlxTestWriter w;
  AnimTestHeader(w, 3, {{0, 1000, 0, 1.0f, 0, 0, 150}, {2000, 3000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(3);
  const int32_t parents[] = {1, 0, 1};
  for (uint32_t i = 0; i < 3; ++i)
    AnimTestBone(w, "Loop", i, parents[i], 0, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {0, 0, 0}, 3); });
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), ANIMBUILD_BLENDING);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  EXPECT_EQ(AnimSetObjectAnimationBase(anim, 1, 0, 0), 1);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(SeqOf(anim, i), 1) << i;
  EXPECT_EQ(AnimFromHandle(anim)->seqStatus[1].useCount, 3u);
  EXPECT_EQ(AnimResetObjectAnimation(anim, 2, ANIMSTART_FORCE), 1);
  HandleRelease(anim);
}
