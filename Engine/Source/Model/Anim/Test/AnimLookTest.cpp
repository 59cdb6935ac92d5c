#include <gtest/gtest.h>

#include <cmath>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"

namespace {

struct D3 {
  double x, y, z;
};
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// n root bones "Bone<i>" held in place by one translation key; bone 0 optionally turning
// a quarter turn about z over the sequence [0, 1000] (blend time 150).
HANIM Bones(uint32_t n, bool rotating, uint32_t options = 0) {
  MdlxTestWriter w;
  AnimTestHeader(w, n, {{0, 1000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(n);
  for (uint32_t i = 0; i < n; ++i)
    AnimTestBone(w, ("Bone" + std::to_string(i)).c_str(), i, -1, 0, [&] {
      w.FloatTrack("KGTR", 0, -1, {0}, {0, 0, 0}, 3);
      if (rotating && !i) w.QuatTrack("KGRT", 1, -1, {0, 1000}, {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f});
    });
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), options);
  EXPECT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  return anim;
}

// Bone 0's matrix with its pivot at p, after an advance of 250 ms.
C44Matrix Evaluate(HANIM anim, const C3Vector& p, int32_t overrideAnimId = -1, uint32_t advance = 250) {
  AnimAdvanceTime(anim, advance);
  TSFixedArray<C3Vector> pivots;
  pivots.SetCount(AnimFromHandle(anim)->Shared()->obj.Count());
  pivots[0] = p;
  C44Matrix bones[4];
  ANIMEVALDATA data;
  data.boneMtx = bones;
  data.numBones = 4;
  data.pivots = &pivots;
  data.overrideAnimId = overrideAnimId;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
  EXPECT_EQ(MatrixStackCount(), 1u);
  return bones[0];
}

const CTransformStatus& Status(HANIM anim, uint32_t i) { return *AnimFromHandle(anim)->status[i]; }

void ExpectSame(const C44Matrix& a, const C44Matrix& b) {
  const float *x = &a.a0, *y = &b.a0;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(x[i], y[i], 1e-6) << "element " << i;
}

}  // namespace

TEST(AnimLook, TargetSlotsFollowTheObjects) {
  HANIM anim = Bones(4, false);
  const TSGrowableArray<C3Vector>& targets = AnimFromHandle(anim)->lookAtTarget;
  EXPECT_EQ(AnimSetObjectLookAt(anim, 0, C3Vector(1, 0, 0)), 1);
  EXPECT_EQ(AnimSetObjectLookAt(anim, 1, C3Vector(2, 0, 0)), 1);
  C3Vector direction(0, 3, 0);
  EXPECT_EQ(AnimSetObjectLookDirection(anim, 2, direction), 1);
  EXPECT_EQ(direction.y, 1.0f);  // normalised in place
  ASSERT_EQ(targets.Count(), 3u);
  EXPECT_TRUE(Status(anim, 2).state.flags & SEQSTATE_LOOKAT_CHANGED);
  // The other mode reuses the object's slot; the same mode overwrites its target.
  EXPECT_EQ(AnimSetObjectLookAt(anim, 2, C3Vector(3, 0, 0)), 1);
  EXPECT_EQ(AnimSetObjectLookAt(anim, 0, C3Vector(4, 0, 0)), 1);
  EXPECT_EQ(targets.Count(), 3u);
  EXPECT_TRUE(AnimHasObjectLookAt(anim, 2));
  EXPECT_FALSE(AnimHasObjectLookDirection(anim, 2));
  EXPECT_EQ(targets[0].x, 4.0f);
  EXPECT_EQ(targets[2].x, 3.0f);
  // Clearing the first of three moves the others down with their objects' indices.
  EXPECT_EQ(AnimClearObjectLookDirection(anim, 0), 1);  // not in that mode: nothing
  EXPECT_EQ(targets.Count(), 3u);
  EXPECT_EQ(AnimClearObjectLookAt(anim, 0), 1);
  ASSERT_EQ(targets.Count(), 2u);
  EXPECT_EQ(targets[0].x, 2.0f);
  EXPECT_EQ(targets[1].x, 3.0f);
  EXPECT_EQ(Status(anim, 1).lookAt, 0);
  EXPECT_EQ(Status(anim, 2).lookAt, 1);
  EXPECT_FALSE(AnimHasObjectLookAt(anim, 0));
  EXPECT_EQ(AnimClearObjectLookAt(anim, 1), 1);
  EXPECT_EQ(AnimClearObjectLookAt(anim, 2), 1);
  EXPECT_EQ(targets.Count(), 0u);
  EXPECT_EQ(targets.Capacity(), 0u);  // freed when empty
  // Absent objects: an id mapped to none, and an id beyond the table.
  static const char* names[] = {"Bone3", "Nobody"};
  AnimSetObjectNames(anim, names, 2);
  for (uint32_t id : {1u, 7u}) {
    EXPECT_EQ(AnimSetObjectLookAt(anim, id, C3Vector(1, 0, 0)), 0) << id;
    EXPECT_EQ(AnimClearObjectLookAt(anim, id), 0) << id;
    EXPECT_FALSE(AnimHasObjectLookAt(anim, id)) << id;
  }
  EXPECT_EQ(AnimSetObjectLookAt(anim, 0, C3Vector(1, 0, 0)), 1);
  EXPECT_TRUE(Status(anim, 3).state.flags & SEQSTATE_LOOKAT);
  HandleRelease(anim);
}

TEST(AnimLook, BoneFacesItsTargetThroughEvaluation) {
  // Mode 0x02 faces the target from the pivot instead of the rotation track; mode 0x40
  // turns toward the direction after it (no track here). The rows of the turn are those
  // of the basis (forward, side, up) taken as columns, about the pivot.
  struct {
    uint8_t mode;
    bool rotating;
    C3Vector point, pivot;
    D3 forward;
  } cases[] = {{SEQSTATE_LOOKAT, true, {1, 3, 0}, {1, 0, 0}, {0, 1, 0}},
               {SEQSTATE_LOOKAT, true, {2, 1, 2}, {0, 1, 0}, {0.70710678, 0, 0.70710678}},
               {SEQSTATE_LOOKAT_AFTER, false, {0, 0, 5}, {1, 0, 0}, {0, 0, 1}},
               {SEQSTATE_LOOKAT_AFTER, false, {3, 4, 0}, {0, 0, 0}, {0.6, 0.8, 0}}};
  for (auto& k : cases) {
    HANIM anim = Bones(1, k.rotating);
    C3Vector point = k.point;
    EXPECT_EQ(
        AnimSetObjectLook(anim, 0, k.mode == SEQSTATE_LOOKAT_AFTER ? point * (1.0f / point.Mag()) : point, k.mode), 1);
    C44Matrix m = Evaluate(anim, k.pivot);
    EXPECT_FALSE(Status(anim, 0).state.flags & SEQSTATE_LOOKAT_CHANGED);
    D3 f = k.forward;
    double planar = std::sqrt(f.x * f.x + f.y * f.y);
    D3 s = planar > 1e-3 ? D3{-f.y / planar, f.x / planar, 0} : D3{1, 0, 0}, u = Cross(f, s);
    double b[3][3] = {{f.x, s.x, u.x}, {f.y, s.y, u.y}, {f.z, s.z, u.z}};
    double p[3] = {k.pivot.x, k.pivot.y, k.pivot.z};
    const float* r = &m.a0;
    for (int i = 0; i < 3; ++i) {
      double moved = 0;  // p times column i of the turn
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(r[4 * i + j], b[i][j], 1e-5) << "row " << i;
        moved += p[j] * b[j][i];
      }
      EXPECT_NEAR(r[12 + i], p[i] - moved, 1e-5) << "translation " << i;
    }
    // An override pass plays the sequence alone: the plain pose, no look-at.
    HANIM plain = Bones(1, k.rotating);
    ExpectSame(Evaluate(anim, k.pivot, 0, 0), Evaluate(plain, k.pivot, 0, 250));
    HandleRelease(plain);
    HandleRelease(anim);
  }
}

TEST(AnimLook, SlotOutsideTheTargetsMeansNoLookAt) {
  HANIM anim = Bones(1, true);
  HANIM plain = Bones(1, true);
  CTransformStatus& s = *AnimFromHandle(anim)->status[0];
  for (uint8_t mode : {SEQSTATE_LOOKAT, SEQSTATE_LOOKAT_AFTER}) {
    s.state.flags |= mode;
    s.lookAt = 9;
    ExpectSame(Evaluate(anim, C3Vector(1, 0, 0)), Evaluate(plain, C3Vector(1, 0, 0)));
    s.state.flags &= ~mode;
  }
  HandleRelease(plain);
  HandleRelease(anim);
}

TEST(AnimLook, LookAtCrossFades) {
  HANIM anim = Bones(1, false, ANIMBUILD_BLENDING);
  HANIM plain = Bones(1, false);
  Evaluate(anim, C3Vector(0, 0, 0));
  const OBJECTBLEND& blend = AnimFromHandle(anim)->objectSeqStatus[0];
  AnimSetObjectLookAt(anim, 0, C3Vector(0, 2, 0));
  AnimSetObjectLookAt(plain, 0, C3Vector(0, 2, 0));
  EXPECT_EQ(blend.blendRemaining, 150);
  // 50 ms a pass: a third of the turn, then two thirds, then all of it.
  C44Matrix m = Evaluate(anim, C3Vector(0, 0, 0), -1, 50);
  EXPECT_EQ(blend.blendRemaining, 100);
  C44Matrix full = Evaluate(plain, C3Vector(0, 0, 0), -1, 50);
  EXPECT_GT(std::fabs(m.a0 - full.a0), 1e-3);
  Evaluate(anim, C3Vector(0, 0, 0), -1, 50);
  ExpectSame(Evaluate(anim, C3Vector(0, 0, 0), -1, 50), full);
  EXPECT_EQ(AnimClearObjectLookAt(anim, 0), 1);
  EXPECT_EQ(blend.blendRemaining, 150);
  HandleRelease(plain);
  HandleRelease(anim);
}
