/*
 * Does 4x4 matrix arithmetic, mostly by copying the sixteen floats into a row-by-column array,
 * computing there and copying the result back. Since operands are copied first, a matrix may be
 * combined with itself or assigned its own result. The affine inverses differ only in the 3x3
 * block they hand to one helper, which derives the translation from it, and both in-place
 * rotations end in one row-mixing helper. Translate, Scale and Adjust write the named fields
 * directly. Vectors on the left are rows and use row d as translation; vectors on the right are
 * columns.
 */
#include "Quorrel/C44Matrix.h"

#include "Quorrel/C33Matrix.h"
#include "Quorrel/C4Quaternion.h"
#include "Quorrel/CMath.h"
#include "Quorrel/RotationBlock.h"

#include <cmath>
#include <cstring>

namespace NQuorrel {

namespace {

// Index view of the matrix: m[row][column], with a0..a3 as row 0. The raw copies to and from it
// need C44Matrix to stay sixteen packed floats in that order.
struct M4 {
  float m[4][4];
};

M4 ToArray(const C44Matrix& x) {
  M4 r;
  std::memcpy(r.m, &x, sizeof(r.m));
  return r;
}

C44Matrix FromArray(const M4& r) {
  C44Matrix x;
  std::memcpy(&x, r.m, sizeof(r.m));
  return x;
}

template <class Op>
C44Matrix EachEntry(const C44Matrix& x, Op op) {
  M4 r = ToArray(x);
  for (auto& row : r.m)
    for (float& e : row) e = op(e);
  return FromArray(r);
}

// Calls op with the entry of x first, which subtraction depends on.
template <class Op>
C44Matrix EachPair(const C44Matrix& x, const C44Matrix& y, Op op) {
  M4 r = ToArray(x), s = ToArray(y);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = op(r.m[i][j], s.m[i][j]);
  return FromArray(r);
}

// The 3x3 minor without row i and column j.
float Minor(const M4& m, int i, int j) {
  float s[9];
  int n = 0;
  for (int r = 0; r < 4; ++r) {
    if (r == i) continue;
    for (int c = 0; c < 4; ++c)
      if (c != j) s[n++] = m.m[r][c];
  }
  return C33Matrix(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]).Determinant();
}

// Row i (of a, b, c) of R*(rows a, b, c) over all four columns.
void RotateRows(C44Matrix& x, const RotationBlock::Block& b) {
  // r starts as a copy, so row d survives, and the sums read m, so a row already rotated never
  // feeds the next one.
  M4 m = ToArray(x), r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = b.m[i][0] * m.m[0][j] + b.m[i][1] * m.m[1][j] + b.m[i][2] * m.m[2][j];
  x = FromArray(r);
}

// Block X, translation -d*X, column 3 = (0, 0, 0, 1).
C44Matrix AffineFromBlock(const C44Matrix& src, const float x[3][3]) {
  M4 o;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) o.m[i][j] = x[i][j];
    o.m[i][3] = 0.0f;
  }
  // A point maps as p' = p*B + d, so the way back is (p' - d)*X = p'*X - d*X. With an identity
  // block and d = (5, 0, 0) the new row d is (-5, 0, 0).
  for (int j = 0; j < 3; ++j) o.m[3][j] = -(src.d0 * x[0][j] + src.d1 * x[1][j] + src.d2 * x[2][j]);
  o.m[3][3] = 1.0f;
  return FromArray(o);
}

}  // namespace

float C44Matrix::Get(uint32_t row, uint32_t col) const {
  BRASK_ASSERT(row < 4 && col < 4);
  return ToArray(*this).m[row][col];
}

void C44Matrix::Set(uint32_t row, uint32_t col, float value) {
  BRASK_ASSERT(row < 4 && col < 4);
  M4 r = ToArray(*this);
  r.m[row][col] = value;
  *this = FromArray(r);
}

// Compares as floats, not bytes: 0 equals -0, and a matrix holding a NaN is not equal even to
// itself.
bool C44Matrix::operator==(const C44Matrix& m) const {
  M4 x = ToArray(*this), y = ToArray(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (x.m[i][j] != y.m[i][j]) return false;
  return true;
}

C44Matrix C44Matrix::operator+(const C44Matrix& m) const {
  return EachPair(*this, m, [](float p, float q) { return p + q; });
}
C44Matrix C44Matrix::operator-(const C44Matrix& m) const {
  return EachPair(*this, m, [](float p, float q) { return p - q; });
}
// Adds f to all sixteen entries, not just the diagonal: identity + 1 has 2 on the diagonal and 1
// elsewhere.
C44Matrix C44Matrix::operator+(float f) const {
  return EachEntry(*this, [f](float e) { return e + f; });
}
C44Matrix C44Matrix::operator-(float f) const {
  return EachEntry(*this, [f](float e) { return e - f; });
}
C44Matrix C44Matrix::operator*(float f) const {
  return EachEntry(*this, [f](float e) { return e * f; });
}
C44Matrix C44Matrix::operator/(float f) const { return *this * (1.0f / f); }

C44Matrix C44Matrix::operator*(const C44Matrix& right) const {
  M4 l = ToArray(*this), r = ToArray(right), p;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      p.m[i][j] = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j] + l.m[i][3] * r.m[3][j];
  return FromArray(p);
}

C44Matrix C44Matrix::Transpose() const {
  M4 m = ToArray(*this), t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t.m[i][j] = m.m[j][i];
  return FromArray(t);
}

float C44Matrix::Determinant() const {
  M4 m = ToArray(*this);
  // Expansion along row a with alternating signs; it makes no assumption about column 3, so
  // projections work too.
  return a0 * Minor(m, 0, 0) - a1 * Minor(m, 0, 1) + a2 * Minor(m, 0, 2) - a3 * Minor(m, 0, 3);
}

C44Matrix C44Matrix::Cofactors() const {
  M4 m = ToArray(*this), c;
  // The sign is negative where row + column is odd, so entry (0, 1) is the negated minor and (1,
  // 1) the plain one.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) c.m[i][j] = ((i + j) & 1 ? -1.0f : 1.0f) * Minor(m, i, j);
  return FromArray(c);
}

// The product of a matrix and its adjoint is the determinant times the identity, which is what
// Inverse builds on.
C44Matrix C44Matrix::Adjoint() const { return Cofactors().Transpose(); }

// det is not compared with the matrix: a wrong value scales the whole result. The limit is
// absolute, so small scales reach it: a uniform scale of 0.005 has determinant 1.25e-7 and is
// fatal.
C44Matrix C44Matrix::Inverse(float det) const {
  BRASK_ASSERT(CMath::fequal_(det, 0.0f) == false);
  return Adjoint() * (1.0f / det);
}

// The transpose undoes the block only if its rows are unit length and perpendicular; a scaled
// block needs AffineInverseScaled.
C44Matrix C44Matrix::AffineInverse() const {
  const float x[3][3] = {{a0, b0, c0}, {a1, b1, c1}, {a2, b2, c2}};
  return AffineFromBlock(*this, x);
}

C44Matrix C44Matrix::AffineInverseScaled(float s) const {
  if (std::fabs(s - 1.0f) < 9.536743e-7f) return AffineInverse();
  // Transposing s*R keeps the factor s, while the inverse needs 1/s, hence the division by s*s.
  // For s = 2 a diagonal entry 2 becomes 2 * 0.25 = 0.5.
  float k = 1.0f / (s * s);
  const float x[3][3] = {{a0 * k, b0 * k, c0 * k}, {a1 * k, b1 * k, c1 * k}, {a2 * k, b2 * k, c2 * k}};
  return AffineFromBlock(*this, x);
}

C44Matrix C44Matrix::AffineInverseScaled(const C3Vector& s) const {
  M4 m = ToArray(*this);
  float x[3][3];
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) x[i][j] = m.m[j][i] / (s[i] * s[j]);
  return AffineFromBlock(*this, x);
}

C44Matrix C44Matrix::Rotation(float angle, const C3Vector& axis, bool axisIsUnit) {
  C3Vector axis_ = axis;
  if (!axisIsUnit) CMath::normalize(axis_.x, axis_.y, axis_.z);
  // Checked on both paths, so an axis wrongly passed as unit stops here instead of distorting the
  // block.
  BRASK_ASSERT(CMath::fequal_(axis_.Mag(), 1.0f));
  RotationBlock::Block b = RotationBlock::AxisAngle(angle, axis_);
  return {b.m[0][0], b.m[0][1], b.m[0][2], 0.0f, b.m[1][0], b.m[1][1], b.m[1][2], 0.0f,
          b.m[2][0], b.m[2][1], b.m[2][2], 0.0f, 0.0f,      0.0f,      0.0f,      1.0f};
}

// Goes through Rotation to get its normalising and unit check, then keeps only the 3x3 block. The
// new turn acts on a vector before the transform already held.
void C44Matrix::Rotate(float angle, const C3Vector& axis, bool axisIsUnit) {
  C44Matrix r = Rotation(angle, axis, axisIsUnit);
  RotationBlock::Block b = {{{r.a0, r.a1, r.a2}, {r.b0, r.b1, r.b2}, {r.c0, r.c1, r.c2}}};
  RotateRows(*this, b);
}

void C44Matrix::Rotate(const C4Quaternion& q) { RotateRows(*this, RotationBlock::FromQuaternion(q)); }

// Steps are measured in the matrix's own axes: after Scale(2) on an identity, Translate by (1, 0,
// 0) adds 2 to d0. d3 is left alone, which suits an affine matrix.
void C44Matrix::Translate(const C3Vector& v) {
  d0 += v.x * a0 + v.y * b0 + v.z * c0;
  d1 += v.x * a1 + v.y * b1 + v.z * c1;
  d2 += v.x * a2 + v.y * b2 + v.z * c2;
}

// Row d is not scaled, so the origin stays where it is, but later Translate calls move by scaled
// steps.
void C44Matrix::Scale(const C3Vector& v) {
  a0 *= v.x, a1 *= v.x, a2 *= v.x;
  b0 *= v.y, b1 *= v.y, b2 *= v.y;
  c0 *= v.z, c1 *= v.z, c2 *= v.z;
}

void C44Matrix::Scale(float f) { Scale(C3Vector(f, f, f)); }

// The two fields are independent: flags 3 makes the rows unit and clears the translation, flags 4
// only replaces rows by their lengths. A mode of 0 leaves the 3x3 part as it is; column 3 is never
// written.
void C44Matrix::Adjust(uint32_t flags) {
  // Each pointer is indexed 0 to 2 across neighbouring members, so the fields of a row must stay
  // consecutive.
  float* rows[3] = {&a0, &b0, &c0};
  switch ((flags >> 1) & 3) {
    case 1:
      for (float* r : rows) {
        float s = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        // A row too short to normalise (a zero scale from data) is kept as it is.
        if (s > 1.19209290e-7F) r[0] /= s, r[1] /= s, r[2] /= s;
      }
      break;
    case 2:
      for (int i = 0; i < 3; ++i) {
        float* r = rows[i];
        // The length has to be taken before the row is cleared. Row b = (0, 3, 4) becomes (0, 5,
        // 0); lengths are not negative, so a mirroring is lost.
        float s = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        r[0] = r[1] = r[2] = 0.0f;
        r[i] = s;
      }
      break;
    case 3:
      for (int i = 0; i < 3; ++i) rows[i][0] = rows[i][1] = rows[i][2] = 0.0f, rows[i][i] = 1.0f;
      break;
  }
  if (flags & 1) d0 = d1 = d2 = 0.0f;
}

C3Vector operator*(const C3Vector& v, const C44Matrix& m) {
  return {v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + m.d1,
          v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + m.d2};
}

// The product is complete before the assignment, so no component is computed from an already
// updated one.
C3Vector& operator*=(C3Vector& v, const C44Matrix& m) { return v = v * m; }

// Adds column 3, not row d, so the translation of an affine matrix has no effect here; for a pure
// rotation this applies the opposite turn to v*M.
C3Vector operator*(const C44Matrix& m, const C3Vector& v) {
  return {m.a0 * v.x + m.a1 * v.y + m.a2 * v.z + m.a3, m.b0 * v.x + m.b1 * v.y + m.b2 * v.z + m.b3,
          m.c0 * v.x + m.c1 * v.y + m.c2 * v.z + m.c3};
}

// w weights row d: 1 moves a point by the translation, 0 leaves a direction unmoved.
C4Vector operator*(const C4Vector& v, const C44Matrix& m) {
  return {v.x * m.a0 + v.y * m.b0 + v.z * m.c0 + v.w * m.d0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1 + v.w * m.d1,
          v.x * m.a2 + v.y * m.b2 + v.z * m.c2 + v.w * m.d2, v.x * m.a3 + v.y * m.b3 + v.z * m.c3 + v.w * m.d3};
}

C4Vector& operator*=(C4Vector& v, const C44Matrix& m) { return v = v * m; }

C4Vector operator*(const C44Matrix& m, const C4Vector& v) {
  return {m.a0 * v.x + m.a1 * v.y + m.a2 * v.z + m.a3 * v.w, m.b0 * v.x + m.b1 * v.y + m.b2 * v.z + m.b3 * v.w,
          m.c0 * v.x + m.c1 * v.y + m.c2 * v.z + m.c3 * v.w, m.d0 * v.x + m.d1 * v.y + m.d2 * v.z + m.d3 * v.w};
}

}  // namespace NQuorrel
