/*
 * Evaluates small models built in memory and checks the resulting bone matrices against a
 * reference worked out in double precision. RunModel carries an image through creation, default
 * ordering, the start of sequence 0, the time advance and evaluation, then returns the matrices by
 * value, so they outlive the released handle. The tests choose the image and the advance; the
 * colour conversion is checked without a model.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"

namespace {

typedef double D4[4][4];

// The product is gathered in a local and copied out last, so out may be the same matrix as a or b,
// as in Mul(ref, parent, ref).
void Mul(const D4& a, const D4& b, D4& out) {
  D4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    }
  memcpy(out, r, sizeof r);
}

void Translation(double x, double y, double z, D4& m) {
  D4 t = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}};
  memcpy(m, t, sizeof t);
}

struct Evaluated {
  C44Matrix bones[2];
};

Evaluated RunModel(const std::vector<uint8_t>& image, uint32_t advance) {
  Evaluated e;
  HANIM anim = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0);
  // An ASSERT would need a void function, so a failed creation is recorded here and the next line
  // returns early.
  EXPECT_NE(anim, nullptr);
  if (!anim) return e;
  AnimUseDefaultOrdering(anim);
  EXPECT_EQ(AnimSetAnimationBase(anim, 0, 0), 1);
  AnimAdvanceTime(anim, advance);
  TSFixedArray<C3Vector> pivots;
  pivots.SetCount(2);
  pivots[1] = C3Vector(1, 0, 0);
  ANIMEVALDATA data;
  data.boneMtx = e.bones;
  data.numBones = 2;
  data.pivots = &pivots;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
  EXPECT_EQ(MatrixStackCount(), 1u);
  HandleRelease(anim);
  return e;
}

void ExpectNear(const C44Matrix& m, const D4& ref, double tolerance) {
  const float* f = &m.a0;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(f[i], ref[i / 4][i % 4], tolerance) << "element " << i;
}

}  // namespace

TEST(AnimEvaluate, ChildBoneMatchesDoubleReference) {
  Evaluated e = RunModel(AnimTestTwoBones(), 250);
  // Slerp at 0.25 of a quarter turn about z is a turn of pi/8.
  double a = M_PI / 8.0, c = std::cos(a), s = std::sin(a);
  D4 rot = {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  D4 toPivot, fromPivot, parent, ref;
  Translation(1, 0, 0, toPivot);
  Translation(-1, 0, 0, fromPivot);
  Translation(0, 2, 0, parent);
  // Vectors are rows, so the finished product reads left to right: fromPivot, rot, toPivot,
  // parent. The pivot (1, 0, 0) goes to the origin, is unmoved by the turn, returns to (1, 0, 0)
  // and ends at (1, 2, 0).
  Mul(rot, toPivot, ref);
  Mul(ref, parent, ref);
  Mul(fromPivot, ref, ref);
  ExpectNear(e.bones[1], ref, 1e-5);
  ExpectNear(e.bones[0], parent, 1e-6);
}

TEST(AnimEvaluate, BadRotationDataStillEvaluates) {
  // A Bezier rotation plays as Hermite (its tangents equal its values: the slerp path);
  // a damaged key unpacks with w = 0.
  Evaluated bezier = RunModel(AnimTestTwoBones(3), 500);
  Evaluated linear = RunModel(AnimTestTwoBones(1), 500);
  EXPECT_NEAR(bezier.bones[1].a1, linear.bones[1].a1, 1e-5);
  Evaluated damaged = RunModel(AnimTestTwoBones(1, true), 1000 - 1);
  EXPECT_TRUE(std::isfinite(damaged.bones[1].a0));
}

TEST(AnimEvaluate, ColourBytes) {
  struct {
    float in;
    // Fractions are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    uint8_t out;
  } cases[] = {{1.2f, 255}, {-0.5f, 0}, {0.5f, 127}, {NAN, 0}, {1.0f, 255}, {0.0f, 0}};
  for (auto& c : cases) EXPECT_EQ(AnimColorByte(c.in), c.out) << c.in;
}
