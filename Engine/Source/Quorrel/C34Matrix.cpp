/*
 * Implements arithmetic, products, inverses and own-frame changes for an affine matrix of three
 * axis rows and a translation row, and its products with vectors. Indexed work goes through an M34
 * copy of the twelve floats. The inverses first form the inverted 3x3 block and then let
 * AffineFromBlock derive the translation from it; the rotations replace the block through
 * RotateBlock and leave row d alone.
 */
#include "Quorrel/C34Matrix.h"

#include "Quorrel/C4Quaternion.h"
#include "Quorrel/CMath.h"
#include "Quorrel/RotationBlock.h"

#include <cmath>
#include <cstring>

namespace NQuorrel {

namespace {

// Indexable copy: m[0] to m[2] are rows a, b, c and m[3] is the translation d.
struct M34 {
  float m[4][3];
};

M34 ToArray(const C34Matrix& x) {
  M34 r;
  std::memcpy(r.m, &x, sizeof(r.m));
  return r;
}

C34Matrix FromArray(const M34& r) {
  C34Matrix x;
  std::memcpy(&x, r.m, sizeof(r.m));
  return x;
}

template <class Op>
C34Matrix EachEntry(const C34Matrix& x, Op op) {
  M34 r = ToArray(x);
  for (auto& row : r.m)
    for (float& e : row) e = op(e);
  return FromArray(r);
}

// Entrywise over all twelve floats, so sums and differences cover the translation row as well as
// the block.
template <class Op>
C34Matrix EachPair(const C34Matrix& x, const C34Matrix& y, Op op) {
  M34 r = ToArray(x), s = ToArray(y);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = op(r.m[i][j], s.m[i][j]);
  return FromArray(r);
}

// Block X and translation -d*X.
C34Matrix AffineFromBlock(const C34Matrix& src, const float x[3][3]) {
  M34 o;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) o.m[i][j] = x[i][j];
  // Solves q = p*B + d for p: p = q*X - d*X with X the inverse of B. x must therefore hold the
  // inverted block already, while src still supplies the old translation.
  for (int j = 0; j < 3; ++j) o.m[3][j] = -(src.d0 * x[0][j] + src.d1 * x[1][j] + src.d2 * x[2][j]);
  return FromArray(o);
}

void RotateBlock(C34Matrix& x, const RotationBlock::Block& b) {
  // Starting r as a copy of m carries row d over, since the loops write just the first three rows;
  // m stays intact as the source of the product.
  M34 m = ToArray(x), r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = b.m[i][0] * m.m[0][j] + b.m[i][1] * m.m[1][j] + b.m[i][2] * m.m[2][j];
  x = FromArray(r);
}

}  // namespace

bool C34Matrix::operator==(const C34Matrix& m) const {
  M34 x = ToArray(*this), y = ToArray(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      if (x.m[i][j] != y.m[i][j]) return false;
  return true;
}

C34Matrix C34Matrix::operator+(const C34Matrix& m) const {
  return EachPair(*this, m, [](float p, float q) { return p + q; });
}
C34Matrix C34Matrix::operator-(const C34Matrix& m) const {
  return EachPair(*this, m, [](float p, float q) { return p - q; });
}
C34Matrix C34Matrix::operator+(float f) const {
  return EachEntry(*this, [f](float e) { return e + f; });
}
C34Matrix C34Matrix::operator-(float f) const {
  return EachEntry(*this, [f](float e) { return e - f; });
}
C34Matrix C34Matrix::operator*(float f) const {
  return EachEntry(*this, [f](float e) { return e * f; });
}
// Multiplies by the reciprocal, so the last bit can differ from a direct division of an entry.
C34Matrix C34Matrix::operator/(float f) const { return *this * (1.0f / f); }

C34Matrix C34Matrix::operator*(const C34Matrix& right) const {
  M34 l = ToArray(*this), r = ToArray(right), p;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      p.m[i][j] = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j];
      if (i == 3) p.m[i][j] += r.m[3][j];  // the implied 1 in column 3 of row d
    }
  return FromArray(p);
}

// The transpose inverts the block only when it is a pure rotation; a scaled block needs
// AffineInverseScaled.
C34Matrix C34Matrix::AffineInverse() const {
  const float x[3][3] = {{a0, b0, c0}, {a1, b1, c1}, {a2, b2, c2}};
  return AffineFromBlock(*this, x);
}

// For a block of 2 times the identity and d = (4, 0, 0), k is 0.25, the new block has 0.5 on its
// diagonal and d0 becomes -2. The point (1, 0, 0) maps to 6, and 6 * 0.5 - 2 gives 1 again.
C34Matrix C34Matrix::AffineInverseScaled(float s) const {
  if (std::fabs(s - 1.0f) < 9.536743e-7f) return AffineInverse();
  float k = 1.0f / (s * s);
  const float x[3][3] = {{a0 * k, b0 * k, c0 * k}, {a1 * k, b1 * k, c1 * k}, {a2 * k, b2 * k, c2 * k}};
  return AffineFromBlock(*this, x);
}

C34Matrix C34Matrix::AffineInverseScaled(const C3Vector& s) const {
  M34 m = ToArray(*this);
  float x[3][3];
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) x[i][j] = m.m[j][i] / (s[i] * s[j]);
  return AffineFromBlock(*this, x);
}

C34Matrix C34Matrix::Rotation(float angle, const C3Vector& axis, bool axisIsUnit) {
  C3Vector axis_ = axis;
  if (!axisIsUnit) CMath::normalize(axis_.x, axis_.y, axis_.z);
  BRASK_ASSERT(CMath::fequal_(axis_.Mag(), 1.0f));
  RotationBlock::Block b = RotationBlock::AxisAngle(angle, axis_);
  return {b.m[0][0], b.m[0][1], b.m[0][2], b.m[1][0], b.m[1][1], b.m[1][2],
          b.m[2][0], b.m[2][1], b.m[2][2], 0.0f,      0.0f,      0.0f};
}

void C34Matrix::Rotate(float angle, const C3Vector& axis, bool axisIsUnit) {
  C34Matrix r = Rotation(angle, axis, axisIsUnit);
  RotationBlock::Block b = {{{r.a0, r.a1, r.a2}, {r.b0, r.b1, r.b2}, {r.c0, r.c1, r.c2}}};
  RotateBlock(*this, b);
}

void C34Matrix::Rotate(const C4Quaternion& q) { RotateBlock(*this, RotationBlock::FromQuaternion(q)); }

// v is expressed in the matrix's own axes, so the order of calls matters: on an identity matrix,
// Scale(2) followed by Translate by (1, 0, 0) adds 2 to d0, while the reverse order adds 1.
void C34Matrix::Translate(const C3Vector& v) {
  d0 += v.x * a0 + v.y * b0 + v.z * c0;
  d1 += v.x * a1 + v.y * b1 + v.z * c1;
  d2 += v.x * a2 + v.y * b2 + v.z * c2;
}

void C34Matrix::Scale(const C3Vector& v) {
  a0 *= v.x, a1 *= v.x, a2 *= v.x;
  b0 *= v.y, b1 *= v.y, b2 *= v.y;
  c0 *= v.z, c1 *= v.z, c2 *= v.z;
}

void C34Matrix::Scale(float f) { Scale(C3Vector(f, f, f)); }

C3Vector operator*(const C3Vector& v, const C34Matrix& m) {
  return {v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + m.d1,
          v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + m.d2};
}

// The product is complete before v is overwritten; updating v.x in place would spoil the y and z
// sums.
C3Vector& operator*=(C3Vector& v, const C34Matrix& m) { return v = v * m; }

// For a pure rotation block this turns a direction back, undoing the block part of v * m.
C3Vector operator*(const C34Matrix& m, const C3Vector& v) {
  return {m.a0 * v.x + m.a1 * v.y + m.a2 * v.z, m.b0 * v.x + m.b1 * v.y + m.b2 * v.z,
          m.c0 * v.x + m.c1 * v.y + m.c2 * v.z};
}

// w weighs the translation: w = 1 moves a point by d, w = 0 leaves a direction unmoved.
C4Vector operator*(const C4Vector& v, const C34Matrix& m) {
  return {v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + v.w * m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + v.w * m.d1,
          v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + v.w * m.d2, v.w};
}

// Treats v as a column, with the implied column 3 contributing w to the last sum alone.
C4Vector operator*(const C34Matrix& m, const C4Vector& v) {
  return {m.a0 * v.x + m.a1 * v.y + m.a2 * v.z, m.b0 * v.x + m.b1 * v.y + m.b2 * v.z,
          m.c0 * v.x + m.c1 * v.y + m.c2 * v.z, m.d0 * v.x + m.d1 * v.y + m.d2 * v.z + v.w};
}

}  // namespace NQuorrel
