// General 4x4 matrix, the transform the engine passes around (its matrix stacks and the
// graphics device hold these). An affine transform has column 3 = (0, 0, 0, 1) and its
// translation in d0 d1 d2. Conventions as in C33Matrix.h: row vectors, translation in
// row d, right-handed rotations, modifying operations act in the matrix's own frame.
// Plain value, tightly packed: files and the graphics device read the sixteen floats.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Vector.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C4Quaternion;

class C44Matrix {
public:
  // Identity by default.
  float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
  float b0 = 0.0f, b1 = 1.0f, b2 = 0.0f, b3 = 0.0f;
  float c0 = 0.0f, c1 = 0.0f, c2 = 1.0f, c3 = 0.0f;
  float d0 = 0.0f, d1 = 0.0f, d2 = 0.0f, d3 = 1.0f;

  C44Matrix() = default;
  constexpr C44Matrix(float a0_, float a1_, float a2_, float a3_, float b0_, float b1_, float b2_, float b3_, float c0_,
                      float c1_, float c2_, float c3_, float d0_, float d1_, float d2_, float d3_)
      : a0(a0_),
        a1(a1_),
        a2(a2_),
        a3(a3_),
        b0(b0_),
        b1(b1_),
        b2(b2_),
        b3(b3_),
        c0(c0_),
        c1(c1_),
        c2(c2_),
        c3(c3_),
        d0(d0_),
        d1(d1_),
        d2(d2_),
        d3(d3_) {}

  // Entry by row (0-3) and column (0-3); fatal out of range.
  float Get(uint32_t row, uint32_t col) const;
  void Set(uint32_t row, uint32_t col, float value);

  // Exact comparison of all sixteen entries.
  bool operator==(const C44Matrix& m) const;
  bool operator!=(const C44Matrix& m) const { return !(*this == m); }

  C44Matrix operator+(const C44Matrix& m) const;
  C44Matrix operator-(const C44Matrix& m) const;
  C44Matrix operator+(float f) const;
  C44Matrix operator-(float f) const;
  // Full 4x4 product: transforming by L*R applies L first.
  C44Matrix operator*(const C44Matrix& r) const;
  C44Matrix operator*(float f) const;
  // Every entry times 1/f (a zero f gives non-finite entries).
  C44Matrix operator/(float f) const;
  C44Matrix& operator+=(const C44Matrix& m) { return *this = *this + m; }
  C44Matrix& operator-=(const C44Matrix& m) { return *this = *this - m; }
  // M <- M*N; N may be this matrix.
  C44Matrix& operator*=(const C44Matrix& m) { return *this = *this * m; }
  C44Matrix& operator*=(float f) { return *this = *this * f; }
  C44Matrix& operator/=(float f) { return *this = *this / f; }

  C44Matrix Transpose() const;
  float Determinant() const;
  C44Matrix Cofactors() const;
  C44Matrix Adjoint() const;
  // Adjoint * (1/det) for the caller's determinant; fatal when |det| < 2.3841858e-7.
  C44Matrix Inverse(float det) const;
  // Inverse of a rotation plus translation: block transposed, translation -d*B^T,
  // column 3 = (0, 0, 0, 1) whatever this matrix's column 3 is.
  C44Matrix AffineInverse() const;
  // The same for a block s*R: block B^T/(s*s) unless s is 1.
  C44Matrix AffineInverseScaled(float s) const;
  // Block X[i][j] = B[j][i]/(s_i*s_j), translation -d*X (not the exact inverse for
  // unequal scales).
  C44Matrix AffineInverseScaled(const C3Vector& s) const;

  // Rotation about axis with row d = (0, 0, 0, 1). With axisIsUnit false the axis is
  // normalised first (fatal for a zero axis); either way it must then be unit (fatal).
  static C44Matrix Rotation(float angle, const C3Vector& axis, bool axisIsUnit);
  // Rows a, b, c (all four columns) become R*(rows a, b, c); row d unchanged.
  void Rotate(float angle, const C3Vector& axis, bool axisIsUnit);
  void Rotate(const C4Quaternion& q);
  // d0..d2 += v.x*a + v.y*b + v.z*c (along the matrix's own axes).
  void Translate(const C3Vector& v);
  // Columns 0-2 of rows a, b, c times v.x, v.y, v.z (or f); the rest unchanged.
  void Scale(const C3Vector& v);
  void Scale(float f);
  // flags bits 1-2: 1 rows 0-2 made unit (the scale goes; a row of length 2^-23 or
  // less is kept), 2 each row replaced by its
  // length on the diagonal (the rotation goes), 3 the 3x3 part becomes the identity;
  // bit 0: the translation row becomes (0, 0, 0).
  void Adjust(uint32_t flags);
};

inline C44Matrix operator+(float f, const C44Matrix& m) { return m + f; }
inline C44Matrix operator*(float f, const C44Matrix& m) { return m * f; }

// Point transform v*M (column 3 ignored, no division by w).
C3Vector operator*(const C3Vector& v, const C44Matrix& m);
C3Vector& operator*=(C3Vector& v, const C44Matrix& m);
// Column form M*(x, y, z, 1), first three components.
C3Vector operator*(const C44Matrix& m, const C3Vector& v);
// (x, y, z, w)*M over all four columns.
C4Vector operator*(const C4Vector& v, const C44Matrix& m);
C4Vector& operator*=(C4Vector& v, const C44Matrix& m);
// M*(x, y, z, w) as a column.
C4Vector operator*(const C44Matrix& m, const C4Vector& v);

static_assert(sizeof(C44Matrix) == 64 && std::is_standard_layout_v<C44Matrix> &&
              std::is_trivially_copyable_v<C44Matrix>);

}  // namespace NQuorrel
