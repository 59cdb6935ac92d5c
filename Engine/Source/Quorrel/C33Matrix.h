// 3x3 matrix: 3-D rotation and scale, and also a 2-D affine transform of row vectors
// (x, y, 1) whose block a0 a1 b0 b1 is the linear part and c0 c1 the translation.
//
// Conventions of all matrices of this library: row-major 32-bit floats with rows a, b, c
// (and d); row vectors (p*M); right-handed rotations in radians; modifying operations act
// in the matrix's own frame (M <- R*M). Plain value, tightly packed.
#pragma once

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C4Quaternion;

// 2-D rotation of row vectors (x, y).
class C22Matrix {
public:
  float a0 = 1.0f, a1 = 0.0f;
  float b0 = 0.0f, b1 = 1.0f;

  C22Matrix() = default;
  // a0 = cos, a1 = sin, b0 = -sin, b1 = cos.
  static C22Matrix Rotation(float angle);
};

class C33Matrix {
public:
  // Identity by default.
  float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f;
  float b0 = 0.0f, b1 = 1.0f, b2 = 0.0f;
  float c0 = 0.0f, c1 = 0.0f, c2 = 1.0f;

  C33Matrix() = default;
  constexpr C33Matrix(float a0_, float a1_, float a2_, float b0_, float b1_, float b2_, float c0_, float c1_, float c2_)
      : a0(a0_), a1(a1_), a2(a2_), b0(b0_), b1(b1_), b2(b2_), c0(c0_), c1(c1_), c2(c2_) {}

  // Entry by row (0-2) and column (0-2); fatal out of range.
  float Get(uint32_t row, uint32_t col) const;
  void Set(uint32_t row, uint32_t col, float value);

  C33Matrix operator*(const C33Matrix& r) const;
  C33Matrix& operator*=(float f);

  float Determinant() const;
  C33Matrix Cofactors() const;
  C33Matrix Adjoint() const;
  // Adjoint * (1/det) for the caller's determinant; fatal when |det| < 2.3841858e-7.
  C33Matrix Inverse(float det) const;
  // Inverse of a block s*R (R a rotation): the transpose, divided by s*s unless s is 1.
  C33Matrix AffineInverseScaled(float s) const;
  // result[i][j] = M[j][i] / (s_i * s_j).
  C33Matrix AffineInverseScaled(const C3Vector& s) const;

  // Rotation about axis. With axisIsUnit false the axis is normalised first (fatal for a
  // zero axis); either way it must then have unit length (fatal).
  static C33Matrix Rotation(float angle, const C3Vector& axis, bool axisIsUnit);
  void Rotate(float angle, const C3Vector& axis, bool axisIsUnit);
  // M <- R(q)*M with q taken as it is.
  void Rotate(const C4Quaternion& q);
  // Rows a, b, c times x, y, z.
  void Scale(float x, float y, float z);
  void Scale(const C3Vector& v);

  // Euler angles. FromEulerL1L2L3(alpha, beta, gamma) = R_L3(gamma)*R_L2(beta)*R_L1(alpha).
  static C33Matrix FromEulerXYZ(float alpha, float beta, float gamma);
  static C33Matrix FromEulerXZY(float alpha, float beta, float gamma);
  static C33Matrix FromEulerYXZ(float alpha, float beta, float gamma);
  static C33Matrix FromEulerYZX(float alpha, float beta, float gamma);
  static C33Matrix FromEulerZXY(float alpha, float beta, float gamma);
  static C33Matrix FromEulerZYX(float alpha, float beta, float gamma);
  // Angles that FromEuler of the same order turns back into this matrix. Returns 1, or 0
  // at gimbal lock, where gamma = 0 and beta = +-pi/2.
  int32_t ToEulerXYZ(float& alpha, float& beta, float& gamma) const;
  int32_t ToEulerXZY(float& alpha, float& beta, float& gamma) const;
  int32_t ToEulerYXZ(float& alpha, float& beta, float& gamma) const;
  int32_t ToEulerYZX(float& alpha, float& beta, float& gamma) const;
  int32_t ToEulerZXY(float& alpha, float& beta, float& gamma) const;
  int32_t ToEulerZYX(float& alpha, float& beta, float& gamma) const;

  // ---- 2-D use on row vectors (x, y, 1) ----

  // Rz(angle).
  static C33Matrix Rotation(float angle);
  // M <- Rz(angle)*M.
  void Rotate(float angle);
  // Moves the translation along the matrix's own axes.
  void Translate(const C2Vector& v);
  // a0, a1 times x; b0, b1 times y; the rest unchanged.
  void Scale(float x, float y);
  void Scale(const C2Vector& v);
};

static_assert(sizeof(C22Matrix) == 16 && std::is_standard_layout_v<C22Matrix> &&
              std::is_trivially_copyable_v<C22Matrix>);
static_assert(sizeof(C33Matrix) == 36 && std::is_standard_layout_v<C33Matrix> &&
              std::is_trivially_copyable_v<C33Matrix>);

}  // namespace NQuorrel
