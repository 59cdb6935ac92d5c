/*
 * Checks quaternion conversions, algebra and interpolation against hand-computed values and
 * against the matrix type. Because q and -q stand for the same rotation, several cases pin down
 * which of the two signs a function returns, and others compare without regard to sign. The
 * control-point cases play the general TCB form off against the simpler squad form, which it must
 * reproduce when its parameters are neutral.
 */
#include "Quorrel/C4Quaternion.h"

#include "Quorrel/C33Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NQuorrel;

namespace {

void ExpectNear(const C4Quaternion& q, const C4Quaternion& r, float tol = 1e-5f) {
  EXPECT_NEAR(q.x, r.x, tol);
  EXPECT_NEAR(q.y, r.y, tol);
  EXPECT_NEAR(q.z, r.z, tol);
  EXPECT_NEAR(q.w, r.w, tol);
}

// FromAxisAngle is fatal for an axis that is not of unit length, so the axis is scaled first; it
// must not be zero.
C4Quaternion Unit(float angle, C3Vector axis) {
  float len = axis.Mag();
  return C4Quaternion::FromAxisAngle(angle, axis * (1.0f / len));
}

}  // namespace

TEST(C4Quaternion, AxisAngle) {
  C4Quaternion q = C4Quaternion::FromAxisAngle(0.8f, C3Vector(0.48f, 0.6f, 0.64f));
  ExpectNear(q, C4Quaternion(0.18692f, 0.23365f, 0.24923f, 0.92106f));
  float angle;
  C3Vector axis;
  q.ToAxisAngle(angle, axis);
  EXPECT_NEAR(angle, 0.8f, 1e-5f);
  EXPECT_NEAR(axis.y, 0.6f, 1e-5f);
  C4Quaternion().ToAxisAngle(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, C3Vector(1, 0, 0));
  // This quaternion is not of unit length. The angle comes from w alone, 2 * acos(-0.9) = 5.38113,
  // while the axis is divided by the length of its own vector part: 0.3 / sqrt(0.14) = 0.80178.
  C4Quaternion(0.1f, 0.2f, 0.3f, -0.9f).ToAxisAngle(angle, axis);
  EXPECT_NEAR(angle, 5.38113f, 1e-4f);
  EXPECT_NEAR(axis.z, 0.80178f, 1e-5f);
  // Slightly more than unit length: w beyond 1 gives angle 0 rather than a fatal root.
  C4Quaternion(1e-4f, 0, 0, 1.0000001f).ToAxisAngle(angle, axis);
  EXPECT_EQ(angle, 0.0f);
}

TEST(C4QuaternionDeathTest, Checks) {
  EXPECT_DEATH(C4Quaternion::FromAxisAngle(1.0f, C3Vector(0, 2, 0)), "CMath::fequal_\\(mag, 1.0f\\)");
  EXPECT_DEATH(C4Quaternion(0, 0, 0, 0).Inverse(), "cannot invert an invalid \\(zero-norm\\) quaternion");
  C4Quaternion u = Unit(0.3f, C3Vector(0, 0, 1));
  C4Quaternion bad(0, 0, 0, 2);
  C4Quaternion s1, s2;
  EXPECT_DEATH(u.SquadControlPoints(u, bad, s1, s2), "q2.IsUnit\\(\\)");
  EXPECT_DEATH(u.SquadControlPoint(u, bad, s1, s2), "q2.IsUnit\\(\\)");
  EXPECT_DEATH(bad.TCBControlPoints(u, u, 0, 1, 2, 0, 0, 0, s1, s2), "IsUnit\\(\\)");
}

TEST(C4Quaternion, InverseExpLog) {
  // The conjugate is divided by the squared length, 1 + 4 + 9 + 16 = 30.
  ExpectNear(C4Quaternion(1, 2, 3, 4).Inverse(), C4Quaternion(-1 / 30.f, -2 / 30.f, -3 / 30.f, 4 / 30.f));
  // Exp ignores w, here 5. The vector part has length 0.37417, so w becomes cos(0.37417) =
  // 0.93081.
  ExpectNear(C4Quaternion::Exp(C4Quaternion(0.1f, 0.2f, 0.3f, 5)),
             C4Quaternion(0.097683f, 0.19537f, 0.29305f, 0.93081f));
  ExpectNear(C4Quaternion::Exp(C4Quaternion(0, 0, 0, 7)), C4Quaternion(0, 0, 0, 1));
  // For w = -1 there is no axis to recover, and the logarithm is zero.
  ExpectNear(C4Quaternion::Log(C4Quaternion(0, 0, 0, -1)), C4Quaternion(0, 0, 0, 0));
  ExpectNear(C4Quaternion::Log(C4Quaternion(0.1f, 0.2f, 0.3f, 1)), C4Quaternion(0.1f, 0.2f, 0.3f, 0));
  C4Quaternion q = Unit(1.1f, C3Vector(1, -2, 0.5f));
  ExpectNear(C4Quaternion::Exp(C4Quaternion::Log(q)), q);
}

TEST(C4Quaternion, ProductMatchesMatrixOrder) {
  C4Quaternion p = Unit(0.7f, C3Vector(1, 0, 0)), q = Unit(0.4f, C3Vector(0, 1, 1));
  C33Matrix mp, mq, mpq;
  mp.Rotate(p);
  mq.Rotate(q);
  mpq.Rotate(p * q);
  // With row vectors the left matrix acts first, so p * q means rotating by q and then by p.
  C33Matrix expect = mq * mp;
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) EXPECT_NEAR(mpq.Get(i, j), expect.Get(i, j), 1e-5f);
}

TEST(C4Quaternion, Slerp) {
  C4Quaternion q0 = Unit(0.2f, C3Vector(0, 0, 1)), q1 = Unit(1.4f, C3Vector(0, 1, 0));
  ExpectNear(C4Quaternion::Slerp(0.25f, q0, -q1), C4Quaternion::Slerp(0.25f, q0, q1));
  // Equal ends have an angle of zero between them, where dividing by its sine would give NaN.
  ExpectNear(C4Quaternion::Slerp(0.3f, q1, q1), q1);
  ExpectNear(C4Quaternion::Slerp(0.0f, q0, q1), q0);
  ExpectNear(C4Quaternion::Slerp(1.0f, q0, q1), q1);
  ExpectNear(C4Quaternion::Slerp(1.0f, q0, -q1), q1);  // the shorter way: -(-q1)
  C4Quaternion a = Unit(0.0f, C3Vector(0, 0, 1)), b = Unit(1.0f, C3Vector(0, 0, 1));
  ExpectNear(C4Quaternion::Slerp(0.5f, a, b), Unit(0.5f, C3Vector(0, 0, 1)));
  // Key frames from files may hold NaNs: they pass through without a fatal report.
  C4Quaternion nan(std::nanf(""), 0, 0, 1);
  EXPECT_TRUE(std::isnan(C4Quaternion::Slerp(0.5f, nan, q1).x));
  ExpectNear(C4Quaternion::Squad(0.0f, q0, q1, q0, q1), q0);
}

TEST(C4Quaternion, FromMatrix) {
  C33Matrix m = C33Matrix::Rotation(-3.1f, C3Vector(0, 0, 1), true);
  // FromAxisAngle gives z = sin(-1.55) = -0.99978 and w = 0.020795 here. FromMatrix returns the
  // opposite sign, with the large z positive, as the next check states.
  ExpectNear(C4Quaternion::FromMatrix(m), C4Quaternion(0, 0, 0.99978f, -0.020795f));
  ExpectNear(C4Quaternion::FromMatrix(m), -C4Quaternion::FromAxisAngle(-3.1f, C3Vector(0, 0, 1)));
  C33Matrix r = C33Matrix::Rotation(0.8f, C3Vector(0.48f, 0.6f, 0.64f), true);
  ExpectNear(C4Quaternion::FromMatrix(r), C4Quaternion(0.18692f, 0.23365f, 0.24923f, 0.92106f));
  C33Matrix rt(r.a0, r.b0, r.c0, r.a1, r.b1, r.c1, r.a2, r.b2, r.c2);
  ExpectNear(C4Quaternion::FromTransposedMatrix(rt), C4Quaternion::FromMatrix(r));
  // At 3 radians the trace is 1 + 2 * cos(3) = -0.98, and w is small. The axes make x, y and z the
  // largest component in turn, and the absolute dot product accepts either sign.
  for (C3Vector axis : {C3Vector(1, 0, 0), C3Vector(0, 1, 0), C3Vector(0.6f, 0, 0.8f)}) {
    C4Quaternion q = C4Quaternion::FromMatrix(C33Matrix::Rotation(3.0f, axis, true));
    C4Quaternion e = C4Quaternion::FromAxisAngle(3.0f, axis);
    EXPECT_NEAR(std::fabs(Dot(q, e)), 1.0f, 1e-5f);
  }
}

TEST(C4Quaternion, ControlPoints) {
  C4Quaternion q0 = Unit(0.1f, C3Vector(0, 0, 1)), q1 = Unit(0.5f, C3Vector(0, 1, 1)),
               q2 = Unit(0.9f, C3Vector(1, 0, 0));
  C4Quaternion s1, s2, c1, c2;
  q0.SquadControlPoints(q1, q2, s1, s2);
  // The single-point form writes the same control point to both outputs.
  q0.SquadControlPoint(q1, q2, c1, c2);
  EXPECT_EQ(c1, s1);
  EXPECT_EQ(c2, s1);
  C4Quaternion in, out;
  // Evenly spaced instants and zero for the three shape parameters reduce TCB to the squad control
  // point, incoming and outgoing alike.
  q0.TCBControlPoints(q1, q2, 0, 1, 2, 0, 0, 0, in, out);
  ExpectNear(in, s1);
  ExpectNear(out, s1);
  // A missing earlier neighbour (t0 > t1) copies the outgoing difference.
  C4Quaternion in2, out2;
  q0.TCBControlPoints(q1, q2, 5, 1, 2, 0, 0, 0, in2, out2);
  C4Quaternion in3, out3;
  // The object itself is the earlier neighbour. Replacing it by an unrelated quaternion must
  // change nothing when t0 > t1 marks it as missing.
  q2.UnitInverse().TCBControlPoints(q1, q2, 5, 1, 2, 0, 0, 0, in3, out3);
  ExpectNear(in2, in3);
  // Both neighbours missing: both outputs are q1. Coinciding key instants do not divide by zero.
  q0.TCBControlPoints(q1, q2, 5, 1, 0, 0.2f, 0.1f, 0.3f, in, out);
  ExpectNear(in, q1);
  ExpectNear(out, q1);
  q0.TCBControlPoints(q1, q2, 1, 1, 1, 0.2f, 0.1f, 0.3f, in, out);
  EXPECT_FALSE(std::isnan(in.x) || std::isnan(out.w));
}
