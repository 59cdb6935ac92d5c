/*
 * Builds and applies 3x3 rotation, scale and 2-D affine matrices for row vectors, and converts
 * rotations to and from Euler angles. Entries are named fields, so code that needs indices copies
 * the matrix into an M3, works there and copies back. Axis-angle and quaternion rotations take
 * their block from RotationBlock, while the Euler functions chain Rx, Ry and Rz. The Rotate
 * methods multiply from the left, so the new rotation reaches a row vector before the old matrix
 * does.
 */
#include "Quorrel/C33Matrix.h"

#include "Quorrel/C4Quaternion.h"
#include "Quorrel/CMath.h"
#include "Quorrel/RotationBlock.h"

#include <cmath>
#include <cstring>

namespace NQuorrel {

namespace {

// Indexable copy of the nine fields. The memcpy calls rely on C33Matrix being nine packed floats
// in row order.
struct M3 {
  float m[3][3];
};

M3 ToArray(const C33Matrix& x) {
  M3 r;
  std::memcpy(r.m, &x, sizeof(r.m));
  return r;
}

C33Matrix FromArray(const M3& r) {
  C33Matrix x;
  std::memcpy(&x, r.m, sizeof(r.m));
  return x;
}

C33Matrix FromBlock(const RotationBlock::Block& b) {
  M3 r;
  std::memcpy(r.m, b.m, sizeof(r.m));
  return FromArray(r);
}

// At t = pi/2 row b becomes (0, 0, 1), so y turns towards z; in the same way Ry turns z towards x
// and Rz turns x towards y.
C33Matrix Rx(float t) {
  float c = std::cos(t), s = std::sin(t);
  return {1, 0, 0, 0, c, s, 0, -s, c};
}
C33Matrix Ry(float t) {
  float c = std::cos(t), s = std::sin(t);
  return {c, 0, -s, 0, 1, 0, s, 0, c};
}
C33Matrix Rz(float t) {
  float c = std::cos(t), s = std::sin(t);
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

// asin through atan2 so that the result stays finite for |x| at the limit.
float Asin(float x) { return std::atan2(x, std::sqrt(1.0f - x * x)); }

const float kHalfPi = 1.5707964f;

// The common shape of all six ToEuler orders: the general case when -1 < t < 1, else the
// two gimbal-lock cases (a NaN t falls into the last one).
template <class General, class Upper, class Lower>
int32_t ToEuler(float t, float& alpha, float& beta, float& gamma, General general, Upper upper, Lower lower) {
  // Handling the limits apart keeps Asin within (-1, 1), where 1 - x*x is not negative. At a limit
  // the entries that separate alpha from gamma vanish and just their sum or difference remains, so
  // gamma is set to 0 and alpha takes it all.
  if (t >= 1.0f) {
    upper(alpha, beta);
    gamma = 0.0f;
    return 0;
  }
  if (t > -1.0f) {
    general(alpha, beta, gamma);
    return 1;
  }
  lower(alpha, beta);
  gamma = 0.0f;
  return 0;
}

}  // namespace

C22Matrix C22Matrix::Rotation(float angle) {
  C22Matrix r;
  float c = std::cos(angle), s = std::sin(angle);
  r.a0 = c;
  r.a1 = s;
  r.b0 = -s;
  r.b1 = c;
  return r;
}

// The indices are unsigned, so a negative argument arrives as a huge value and fails the same
// check.
float C33Matrix::Get(uint32_t row, uint32_t col) const {
  BRASK_ASSERT(row < 3 && col < 3);
  return ToArray(*this).m[row][col];
}

void C33Matrix::Set(uint32_t row, uint32_t col, float value) {
  BRASK_ASSERT(row < 3 && col < 3);
  M3 r = ToArray(*this);
  r.m[row][col] = value;
  *this = FromArray(r);
}

// With row vectors p*(L*R) equals (p*L)*R: the left operand acts first.
C33Matrix C33Matrix::operator*(const C33Matrix& right) const {
  M3 l = ToArray(*this), r = ToArray(right), p;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p.m[i][j] = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j];
  return FromArray(p);
}

C33Matrix& C33Matrix::operator*=(float f) {
  M3 r = ToArray(*this);
  for (auto& row : r.m)
    for (float& e : row) e *= f;
  return *this = FromArray(r);
}

float C33Matrix::Determinant() const {
  return a0 * b1 * c2 + a1 * b2 * c0 + a2 * b0 * c1 - a2 * b1 * c0 - a1 * b0 * c2 - a0 * b2 * c1;
}

C33Matrix C33Matrix::Cofactors() const {
  return {b1 * c2 - b2 * c1,    -(b0 * c2 - b2 * c0), b0 * c1 - b1 * c0,    -(a1 * c2 - a2 * c1), a0 * c2 - a2 * c0,
          -(a0 * c1 - a1 * c0), a1 * b2 - a2 * b1,    -(a0 * b2 - a2 * b0), a0 * b1 - a1 * b0};
}

// Transposed cofactors, so M * Adjoint() is the determinant times the identity. Nothing is
// divided, so a singular matrix has an adjoint too.
C33Matrix C33Matrix::Adjoint() const {
  C33Matrix c = Cofactors();
  return {c.a0, c.b0, c.c0, c.a1, c.b1, c.c1, c.a2, c.b2, c.c2};
}

// det has to be the determinant of this very matrix; it is used as given and not compared with
// Determinant(). For diag(2, 4, 5) and det 40 the adjoint diag(20, 10, 8) becomes diag(0.5, 0.25,
// 0.2).
C33Matrix C33Matrix::Inverse(float det) const {
  BRASK_ASSERT(CMath::fequal_(det, 0.0f) == false);
  C33Matrix r = Adjoint();
  r *= 1.0f / det;
  return r;
}

// The transpose of s*R is s*R^T, so dividing by s*s leaves R^T/s, the inverse: a block of 2 times
// the identity gives 2 * 0.25 = 0.5 on the diagonal. The matrix must really have this form, and s
// must not be 0.
C33Matrix C33Matrix::AffineInverseScaled(float s) const {
  C33Matrix t = {a0, b0, c0, a1, b1, c1, a2, b2, c2};
  if (std::fabs(s - 1.0f) < 9.536743e-7f) return t;
  t *= 1.0f / (s * s);
  return t;
}

C33Matrix C33Matrix::AffineInverseScaled(const C3Vector& s) const {
  M3 m = ToArray(*this), r;
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) r.m[i][j] = m.m[j][i] / (s[i] * s[j]);
  return FromArray(r);
}

// The axis is normalised in a local copy, so the caller's vector keeps its length. The unit check
// runs for both settings of axisIsUnit.
C33Matrix C33Matrix::Rotation(float angle, const C3Vector& axis, bool axisIsUnit) {
  C3Vector axis_ = axis;
  if (!axisIsUnit) CMath::normalize(axis_.x, axis_.y, axis_.z);
  BRASK_ASSERT(CMath::fequal_(axis_.Mag(), 1.0f));
  return FromBlock(RotationBlock::AxisAngle(angle, axis_));
}

void C33Matrix::Rotate(float angle, const C3Vector& axis, bool axisIsUnit) {
  *this = Rotation(angle, axis, axisIsUnit) * *this;
}

void C33Matrix::Rotate(const C4Quaternion& q) { *this = FromBlock(RotationBlock::FromQuaternion(q)) * *this; }

void C33Matrix::Scale(float x, float y, float z) {
  a0 *= x, a1 *= x, a2 *= x;
  b0 *= y, b1 *= y, b2 *= y;
  c0 *= z, c1 *= z, c2 *= z;
}

void C33Matrix::Scale(const C3Vector& v) { Scale(v.x, v.y, v.z); }

// The leftmost factor acts first on a row vector, so gamma is applied first and alpha last. Seen
// from the matrix's own frame the order is the one in the name: X by alpha, then the turned Y,
// then the turned Z.
C33Matrix C33Matrix::FromEulerXYZ(float al, float be, float ga) { return Rz(ga) * Ry(be) * Rx(al); }
C33Matrix C33Matrix::FromEulerXZY(float al, float be, float ga) { return Ry(ga) * Rz(be) * Rx(al); }
C33Matrix C33Matrix::FromEulerYXZ(float al, float be, float ga) { return Rz(ga) * Rx(be) * Ry(al); }
C33Matrix C33Matrix::FromEulerYZX(float al, float be, float ga) { return Rx(ga) * Rz(be) * Ry(al); }
C33Matrix C33Matrix::FromEulerZXY(float al, float be, float ga) { return Ry(ga) * Rx(be) * Rz(al); }
C33Matrix C33Matrix::FromEulerZYX(float al, float be, float ga) { return Rx(ga) * Ry(be) * Rz(al); }

// Row c is (sin be, -cos be * sin al, cos be * cos al), so c0 decides the case. With be = pi/2, a1
// and b1 are the sine and cosine of al + ga: angles (0.3, pi/2, 0.2) come back as about (0.5,
// pi/2, 0).
int32_t C33Matrix::ToEulerXYZ(float& al, float& be, float& ga) const {
  return ToEuler(
      c0, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(-c1, c2), b = Asin(c0), g = std::atan2(-b0, a0); },
      [&](float& a, float& b) { a = std::atan2(a1, b1), b = kHalfPi; },
      [&](float& a, float& b) { a = -std::atan2(a1, b1), b = -kHalfPi; });
}

// Here b0 is -sin(be), so the upper limit of t belongs to be = -pi/2. ToEulerYXZ and ToEulerZYX
// have the same sign reversal.
int32_t C33Matrix::ToEulerXZY(float& al, float& be, float& ga) const {
  return ToEuler(
      b0, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(b2, b1), b = Asin(-b0), g = std::atan2(c0, a0); },
      [&](float& a, float& b) { a = std::atan2(-a2, c2), b = -kHalfPi; },
      [&](float& a, float& b) { a = std::atan2(a2, c2), b = kHalfPi; });
}

int32_t C33Matrix::ToEulerYXZ(float& al, float& be, float& ga) const {
  return ToEuler(
      c1, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(c0, c2), b = Asin(-c1), g = std::atan2(a1, b1); },
      [&](float& a, float& b) { a = std::atan2(-b0, a0), b = -kHalfPi; },
      [&](float& a, float& b) { a = std::atan2(b0, a0), b = kHalfPi; });
}

int32_t C33Matrix::ToEulerYZX(float& al, float& be, float& ga) const {
  return ToEuler(
      a1, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(-a2, a0), b = Asin(a1), g = std::atan2(-c1, b1); },
      [&](float& a, float& b) { a = std::atan2(b2, c2), b = kHalfPi; },
      [&](float& a, float& b) { a = -std::atan2(b2, c2), b = -kHalfPi; });
}

int32_t C33Matrix::ToEulerZXY(float& al, float& be, float& ga) const {
  return ToEuler(
      b2, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(-b0, b1), b = Asin(b2), g = std::atan2(-a2, c2); },
      [&](float& a, float& b) { a = std::atan2(c0, a0), b = kHalfPi; },
      [&](float& a, float& b) { a = -std::atan2(c0, a0), b = -kHalfPi; });
}

int32_t C33Matrix::ToEulerZYX(float& al, float& be, float& ga) const {
  return ToEuler(
      a2, al, be, ga,
      [&](float& a, float& b, float& g) { a = std::atan2(a1, a0), b = Asin(-a2), g = std::atan2(b2, c2); },
      [&](float& a, float& b) { a = std::atan2(-b0, -c0), b = -kHalfPi; },
      [&](float& a, float& b) { a = -std::atan2(b0, c0), b = kHalfPi; });
}

C33Matrix C33Matrix::Rotation(float angle) { return Rz(angle); }

void C33Matrix::Rotate(float angle) { *this = Rz(angle) * *this; }

// v is measured along rows a and b: after a quarter turn a is (0, 1), so v = (1, 0) adds 1 to c1,
// not to c0.
void C33Matrix::Translate(const C2Vector& v) {
  c0 += v.x * a0 + v.y * b0;
  c1 += v.x * a1 + v.y * b1;
}

void C33Matrix::Scale(float x, float y) {
  a0 *= x, a1 *= x;
  b0 *= y, b1 *= y;
}

void C33Matrix::Scale(const C2Vector& v) { Scale(v.x, v.y); }

}  // namespace NQuorrel
