// Affine matrix of three axis rows (a, b, c: the block) and a translation row d. It
// behaves as a C44Matrix whose column 3 is (0, 0, 0, 1). Conventions as in C33Matrix.h.
// Plain value, tightly packed.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Vector.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C4Quaternion;

class C34Matrix {
public:
  // Identity by default.
  float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f;
  float b0 = 0.0f, b1 = 1.0f, b2 = 0.0f;
  float c0 = 0.0f, c1 = 0.0f, c2 = 1.0f;
  float d0 = 0.0f, d1 = 0.0f, d2 = 0.0f;

  C34Matrix() = default;
  constexpr C34Matrix(float a0_, float a1_, float a2_, float b0_, float b1_, float b2_, float c0_, float c1_, float c2_,
                      float d0_, float d1_, float d2_)
      : a0(a0_), a1(a1_), a2(a2_), b0(b0_), b1(b1_), b2(b2_), c0(c0_), c1(c1_), c2(c2_), d0(d0_), d1(d1_), d2(d2_) {}

  // Exact comparison of all twelve entries.
  bool operator==(const C34Matrix& m) const;
  bool operator!=(const C34Matrix& m) const { return !(*this == m); }

  C34Matrix operator+(const C34Matrix& m) const;
  C34Matrix operator-(const C34Matrix& m) const;
  C34Matrix operator+(float f) const;
  C34Matrix operator-(float f) const;
  // The 4x4 product: block L_B*R_B, translation L_d*R_B + R_d.
  C34Matrix operator*(const C34Matrix& r) const;
  C34Matrix operator*(float f) const;
  // Every entry times 1/f (a zero f gives non-finite entries).
  C34Matrix operator/(float f) const;
  C34Matrix& operator+=(const C34Matrix& m) { return *this = *this + m; }
  C34Matrix& operator-=(const C34Matrix& m) { return *this = *this - m; }
  // M <- M*N; N may be this matrix.
  C34Matrix& operator*=(const C34Matrix& m) { return *this = *this * m; }
  C34Matrix& operator*=(float f) { return *this = *this * f; }
  C34Matrix& operator/=(float f) { return *this = *this / f; }

  // Block B^T, translation -d*B^T.
  C34Matrix AffineInverse() const;
  // For a block s*R: block B^T/(s*s) unless s is 1, translation -d*X.
  C34Matrix AffineInverseScaled(float s) const;
  // Block X[i][j] = B[j][i]/(s_i*s_j), translation -d*X.
  C34Matrix AffineInverseScaled(const C3Vector& s) const;

  // Rotation about axis with translation 0. With axisIsUnit false the axis is normalised
  // first (fatal for a zero axis); either way it must then be unit (fatal).
  static C34Matrix Rotation(float angle, const C3Vector& axis, bool axisIsUnit);
  // Block <- R*B; the translation row is unchanged.
  void Rotate(float angle, const C3Vector& axis, bool axisIsUnit);
  void Rotate(const C4Quaternion& q);
  // d += v.x*a + v.y*b + v.z*c.
  void Translate(const C3Vector& v);
  // Rows a, b, c times v.x, v.y, v.z (or f); d unchanged.
  void Scale(const C3Vector& v);
  void Scale(float f);
};

inline C34Matrix operator+(float f, const C34Matrix& m) { return m + f; }
inline C34Matrix operator*(float f, const C34Matrix& m) { return m * f; }

// Point transform x*a + y*b + z*c + d.
C3Vector operator*(const C3Vector& v, const C34Matrix& m);
C3Vector& operator*=(C3Vector& v, const C34Matrix& m);
// (a.v, b.v, c.v): dot products with the axis rows, translation ignored.
C3Vector operator*(const C34Matrix& m, const C3Vector& v);
// x*a + y*b + z*c + w*d for x, y, z; w passes through.
C4Vector operator*(const C4Vector& v, const C34Matrix& m);
// (a.v, b.v, c.v, d.v + w) over x, y, z of v.
C4Vector operator*(const C34Matrix& m, const C4Vector& v);

static_assert(sizeof(C34Matrix) == 48 && std::is_standard_layout_v<C34Matrix> &&
              std::is_trivially_copyable_v<C34Matrix>);

}  // namespace NQuorrel
