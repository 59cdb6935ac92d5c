/*
 * Checks the matrix and vector operations against small hand-worked numbers and against identities
 * such as a matrix times its inverse giving the identity. Each test builds its own inputs and
 * shares only kPi and the ExpectNear overloads, so tests can run in any order. Results that go
 * through rounding are compared with a tolerance, while values that must be copied, left alone or
 * chosen outright are compared exactly. The death tests match the text of the library's failed
 * conditions, so rewording such a condition means changing the pattern here.
 */
#include "Quorrel/C33Matrix.h"
#include "Quorrel/C34Matrix.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace NQuorrel;

namespace {

// The argument types select the overload. A mismatch is reported with its row and column and the
// loop goes on, so one run shows every wrong entry.
void ExpectNear(const C33Matrix& m, const C33Matrix& n, float tol = 1e-5f) {
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) EXPECT_NEAR(m.Get(i, j), n.Get(i, j), tol) << i << "," << j;
}

void ExpectNear(const C44Matrix& m, const C44Matrix& n, float tol = 1e-5f) {
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t j = 0; j < 4; ++j) EXPECT_NEAR(m.Get(i, j), n.Get(i, j), tol) << i << "," << j;
}

void ExpectNear(const C3Vector& v, const C3Vector& w, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, w.x, tol);
  EXPECT_NEAR(v.y, w.y, tol);
  EXPECT_NEAR(v.z, w.z, tol);
}

const float kPi = 3.14159265f;

}  // namespace

TEST(C33Matrix, RotationIsRightHandedOnRowVectors) {
  C33Matrix r = C33Matrix::Rotation(kPi / 2, C3Vector(0, 0, 1), true);
  // Row a is the image of (1, 0, 0); row b that of (0, 1, 0).
  ExpectNear(C3Vector(r.a0, r.a1, r.a2), C3Vector(0, 1, 0));
  ExpectNear(C3Vector(r.b0, r.b1, r.b2), C3Vector(-1, 0, 0));
  // With false the axis is normalised first, so length 2 gives the same matrix as the unit axis
  // passed with true.
  ExpectNear(C33Matrix::Rotation(0.7f, C3Vector(0, 2, 0), false), C33Matrix::Rotation(0.7f, C3Vector(0, 1, 0), true));
  C33Matrix q;
  // The quaternion holds the half angle: 0.35 is half of the 0.7 used for the axis form below.
  q.Rotate(C4Quaternion(0, 0, std::sin(0.35f), std::cos(0.35f)));
  C33Matrix a;
  a.Rotate(0.7f, C3Vector(0, 0, 1), true);
  ExpectNear(q, a);
}

TEST(C33MatrixDeathTest, RotationAxisChecks) {
  // Passing true promises a unit axis, and length 2 breaks that promise. The parentheses are
  // escaped because the pattern is a regular expression.
  EXPECT_DEATH(C33Matrix::Rotation(1.0f, C3Vector(0, 2, 0), true), "CMath::fequal_\\(axis_.Mag\\(\\), 1.0f\\)");
  EXPECT_DEATH(C34Matrix::Rotation(1.0f, C3Vector(0, 2, 0), true), "CMath::fequal_\\(axis_.Mag\\(\\), 1.0f\\)");
  EXPECT_DEATH(C44Matrix::Rotation(1.0f, C3Vector(0, 2, 0), true), "CMath::fequal_\\(axis_.Mag\\(\\), 1.0f\\)");
  // With false any length is accepted except one too short to normalise.
  EXPECT_DEATH(C33Matrix::Rotation(1.0f, C3Vector(0, 0, 0), false), "s > s_minLength");
}

TEST(C33Matrix, DeterminantCofactorsAdjointInverse) {
  C33Matrix m(2, 0, 1, 1, 3, 2, 1, 1, 4);
  // Along the first row: 2 * (3*4 - 2*1) + 1 * (1*1 - 3*1) = 20 - 2 = 18.
  EXPECT_FLOAT_EQ(m.Determinant(), 18.0f);
  ExpectNear(m.Cofactors(), C33Matrix(10, -2, -2, 1, 7, -2, -3, -3, 6));
  // The adjoint is the transpose of the cofactors, so its first row 10, 1, -3 is the first column
  // above.
  ExpectNear(m.Adjoint(), C33Matrix(10, 1, -3, -2, 7, -3, -2, -2, 6));
  ExpectNear(m * m.Inverse(m.Determinant()), C33Matrix());
  C33Matrix tiny(1, 0, 0, 0, 1, 0, 0, 0, 1);
  (void)tiny.Inverse(3.0e-7f);  // just above the tolerance: proceeds
}

TEST(C33MatrixDeathTest, InverseOfSingular) {
  C33Matrix m;
  // The determinant passed in decides, not the matrix: the identity is refused here because 2.0e-7
  // counts as zero.
  EXPECT_DEATH(m.Inverse(2.0e-7f), "CMath::fequal_\\(det, 0.0f\\) == false");
  C44Matrix n;
  EXPECT_DEATH(n.Inverse(-2.0e-7f), "CMath::fequal_\\(det, 0.0f\\) == false");
}

TEST(C33Matrix, AffineInverseScaled) {
  C33Matrix r = C33Matrix::Rotation(0.4f, C3Vector(1, 2, 3), false);
  C33Matrix t(r.a0, r.b0, r.c0, r.a1, r.b1, r.c1, r.a2, r.b2, r.c2);
  C33Matrix s1 = r.AffineInverseScaled(1.0000005f);
  // A scale this close to 1 takes the plain transpose without any division, hence the bytewise
  // comparison.
  EXPECT_EQ(std::memcmp(&s1, &t, sizeof(t)), 0);
  C33Matrix r2 = r;
  r2 *= 2.0f;
  C33Matrix half = t;
  half *= 0.5f;
  // The transpose of r2 is twice t, and dividing by the squared scale 4 leaves half of t.
  ExpectNear(r2.AffineInverseScaled(2.0f), half);
  C33Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
  C33Matrix v = m.AffineInverseScaled(C3Vector(2, 3, 5));
  // Entry (i, j) is the transposed entry divided by both axis scales: a1 is b0 = 4 over 2 * 3, and
  // c0 is a2 = 3 over 5 * 2.
  EXPECT_FLOAT_EQ(v.a1, 4.0f / 6.0f);
  EXPECT_FLOAT_EQ(v.c2, 9.0f / 25.0f);
  EXPECT_FLOAT_EQ(v.c0, 3.0f / 10.0f);
}

TEST(C33Matrix, TwoDimensionalUse) {
  C33Matrix m;
  m.Scale(2.0f, 3.0f);
  m.Translate(C2Vector(1, 1));
  // The translation is applied in the already scaled frame, so the offset (1, 1) arrives as (2,
  // 3).
  EXPECT_FLOAT_EQ(m.c0, 2.0f);
  EXPECT_FLOAT_EQ(m.c1, 3.0f);
  EXPECT_EQ(m.a2, 0.0f);
  EXPECT_EQ(m.b2, 0.0f);
  C33Matrix r;
  r.Rotate(kPi / 2);
  ExpectNear(r, C33Matrix::Rotation(kPi / 2));
  EXPECT_NEAR(r.a1, 1.0f, 1e-6f);
  C22Matrix q = C22Matrix::Rotation(kPi / 2);
  EXPECT_NEAR(q.a1, 1.0f, 1e-6f);
  EXPECT_NEAR(q.b0, -1.0f, 1e-6f);
}

TEST(C33Matrix, EulerRoundTripInEveryOrder) {
  using From = C33Matrix (*)(float, float, float);
  using To = int32_t (C33Matrix::*)(float&, float&, float&) const;
  // Pairs each builder with its extractor so that one loop covers all six axis orders.
  struct Order {
    From from;
    To to;
  } orders[] = {{C33Matrix::FromEulerXYZ, &C33Matrix::ToEulerXYZ}, {C33Matrix::FromEulerXZY, &C33Matrix::ToEulerXZY},
                {C33Matrix::FromEulerYXZ, &C33Matrix::ToEulerYXZ}, {C33Matrix::FromEulerYZX, &C33Matrix::ToEulerYZX},
                {C33Matrix::FromEulerZXY, &C33Matrix::ToEulerZXY}, {C33Matrix::FromEulerZYX, &C33Matrix::ToEulerZYX}};
  for (const Order& o : orders) {
    C33Matrix m = o.from(0.3f, 0.5f, 0.7f);
    float a, b, g;
    // 1 means the angles are unique. The middle angle 0.5 lies within a quarter turn, so the same
    // three values come back.
    EXPECT_EQ((m.*o.to)(a, b, g), 1);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_NEAR(g, 0.7f, 1e-5f);
    // At gimbal lock the angles still rebuild the matrix.
    C33Matrix lock = o.from(0.4f, 1.5707964f, 0.0f);
    // At a quarter turn the outer angles act about one axis and only their combination is known.
    // The extractor returns 0 and sets the third to 0, so the matrices are compared.
    ASSERT_EQ((lock.*o.to)(a, b, g), 0);
    EXPECT_EQ(g, 0.0f);
    ExpectNear(o.from(a, b, g), lock, 1e-4f);
  }
  // FromEulerXYZ applies z first, then y, then x to a row vector.
  ExpectNear(C33Matrix::FromEulerXYZ(0.3f, 0.5f, 0.7f), C33Matrix::Rotation(0.7f, C3Vector(0, 0, 1), true) *
                                                            C33Matrix::Rotation(0.5f, C3Vector(0, 1, 0), true) *
                                                            C33Matrix::Rotation(0.3f, C3Vector(1, 0, 0), true));
}

TEST(C33Matrix, ToEulerXYZLimitCases) {
  // The entry c0 = 1.5 is beyond the range of a sine. It must end at a quarter turn instead of
  // reaching asin as NaN.
  C33Matrix m(0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 1.5f, 0, 0);
  float a, b, g = 9;
  EXPECT_EQ(m.ToEulerXYZ(a, b, g), 0);
  EXPECT_EQ(b, 1.5707964f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_FLOAT_EQ(a, std::atan2(0.8f, 0.6f));
  m.c0 = -1.0f;
  EXPECT_EQ(m.ToEulerXYZ(a, b, g), 0);
  EXPECT_EQ(b, -1.5707964f);
  // At the negative quarter turn the remaining angle is read with the opposite sign.
  EXPECT_FLOAT_EQ(a, -std::atan2(0.8f, 0.6f));
}

TEST(C34Matrix, ProductsInversesAndFrameOperations) {
  C34Matrix m = C34Matrix::Rotation(0.9f, C3Vector(1, 1, 0), false);
  m.Translate(C3Vector(1, 2, 3));
  C34Matrix id = m * m.AffineInverse();
  ExpectNear(C3Vector(1, 2, 3) * id, C3Vector(1, 2, 3));
  ExpectNear(C3Vector(1, 2, 3) * m * m.AffineInverse(), C3Vector(1, 2, 3));
  C34Matrix s = m;
  s.Scale(2.0f);
  ExpectNear(C3Vector(-1, 4, 2) * s * s.AffineInverseScaled(2.0f), C3Vector(-1, 4, 2));
  C34Matrix before = m;
  m.Rotate(0.3f, C3Vector(0, 0, 1), true);
  // Rotating acts on the frame's axes only, so the translation row must stay exactly as it was.
  EXPECT_EQ(m.d0, before.d0);
  EXPECT_EQ(m.d2, before.d2);
  C34Matrix sq = before;
  // Source and destination are the same object here, so the product must not read entries it has
  // already overwritten.
  sq *= sq;
  EXPECT_EQ(sq, before * before);
  EXPECT_EQ((C4Vector(1, 2, 3, 7) * before).w, 7.0f);
  C4Vector cv = before * C4Vector(1, 0, 0, 2);
  // As a column vector, w meets the translation row: d0 * 1 plus the implied 1 * 2.
  EXPECT_FLOAT_EQ(cv.w, before.d0 + 2.0f);
  EXPECT_TRUE(before + 1.0f == 1.0f + before);
  EXPECT_TRUE(before * 2.0f == before + before);
  // Multiplying by a power of two only changes the exponent, so exact equality holds.
  EXPECT_TRUE((before * 4.0f) / 4.0f == before);
}

TEST(C44Matrix, ProductsAndInverses) {
  C44Matrix m(2, 0, 1, 0, 1, 3, 2, 1, 1, 1, 4, 0, 0, 2, 0, 1);
  float det = m.Determinant();
  EXPECT_NEAR(det, (m.Transpose()).Determinant(), 1e-4f);
  ExpectNear(m * m.Inverse(det), C44Matrix(), 1e-5f);
  C44Matrix sq = m;
  sq *= sq;
  EXPECT_EQ(sq, m * m);
  ExpectNear(m.Adjoint(), m.Cofactors().Transpose());

  C44Matrix a = C44Matrix::Rotation(0.9f, C3Vector(1, 1, 0), false);
  a.Translate(C3Vector(1, 2, 3));
  // Fills the fourth column with values the affine inverse must ignore; it writes 0, 0, 0, 1
  // there.
  a.a3 = 0.25f, a.b3 = 0.5f, a.c3 = 0.75f, a.d3 = 7.0f;
  C44Matrix inv = a.AffineInverse();
  EXPECT_EQ(inv.a3, 0.0f);
  EXPECT_EQ(inv.b3, 0.0f);
  EXPECT_EQ(inv.c3, 0.0f);
  EXPECT_EQ(inv.d3, 1.0f);
  ExpectNear(C3Vector(3, -1, 2) * a * inv, C3Vector(3, -1, 2));
  EXPECT_EQ(a.AffineInverseScaled(1.0000005f), inv);
}

TEST(C44Matrix, FrameOperationsLeaveTheRestAlone) {
  C44Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  C44Matrix r = m;
  r.Rotate(0.5f, C3Vector(0, 1, 0), true);
  EXPECT_EQ(r.d0, 13.0f);
  EXPECT_EQ(r.d3, 16.0f);
  // Rotating in place equals multiplying by the rotation on the left, fourth column included.
  ExpectNear(r, C44Matrix::Rotation(0.5f, C3Vector(0, 1, 0), true) * m, 1e-4f);
  C44Matrix s = m;
  s.Scale(C3Vector(2, 3, 4));
  // Scaling leaves the fourth column alone, while c2 becomes 11 * 4 = 44.
  EXPECT_EQ(s.a3, 4.0f);
  EXPECT_EQ(s.b3, 8.0f);
  EXPECT_EQ(s.c3, 12.0f);
  EXPECT_EQ(s.d1, 14.0f);
  EXPECT_EQ(s.c2, 44.0f);
  C44Matrix t;
  t.Scale(2.0f);
  t.Translate(C3Vector(1, 0, 0));
  EXPECT_EQ(t.d0, 2.0f);
  C44Matrix q = m;
  q.Rotate(C4Quaternion(0, std::sin(0.25f), 0, std::cos(0.25f)));
  ExpectNear(q, r, 1e-4f);
}

TEST(C44Matrix, VectorProducts) {
  C44Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  C3Vector p = C3Vector(1, 0, 0) * m;  // column 3 ignored
  // Row a plus row d, with w taken as 1 and no division by the resulting w: 1 + 13, 2 + 14, 3 +
  // 15.
  ExpectNear(p, C3Vector(14, 16, 18));
  C3Vector q(1, 0, 0);
  q *= m;
  ExpectNear(q, p);
  // On the right the vector is a column, so this adds columns 0 and 3: 1 + 4, 5 + 8, 9 + 12.
  ExpectNear(m * C3Vector(1, 0, 0), C3Vector(5, 13, 21));
  C4Vector v = C4Vector(0, 0, 0, 1) * m;
  EXPECT_EQ(v, C4Vector(13, 14, 15, 16));
  C4Vector w = m * C4Vector(0, 0, 0, 1);
  EXPECT_EQ(w, C4Vector(4, 8, 12, 16));
}
