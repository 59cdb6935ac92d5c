// Rotation quaternion (x, y, z vector part, w scalar part) and its interpolation family.
//
// Conventions: for a rotation by angle about a unit axis, (x, y, z) = axis sin(angle/2) and
// w = cos(angle/2). The product p*q turns a row vector by q first, then by p, matching
// M(p*q) = M(q)*M(p) for the matrices of C33Matrix and the others. No operation normalises
// its result. Plain value, tightly packed (model key frames hold arrays of them).
#pragma once

#include "Quorrel/C3Vector.h"
#include "SErr.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C33Matrix;

class C4Quaternion {
public:
  enum { eComponents = 4 };

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  C4Quaternion() = default;
  constexpr C4Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Component by index 0-3 (x, y, z, w); fatal unless sub < 4.
  float& operator[](uint32_t sub) {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : (sub == 2 ? z : w));
  }
  float operator[](uint32_t sub) const {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : (sub == 2 ? z : w));
  }

  // Hamilton product.
  C4Quaternion operator*(const C4Quaternion& q) const {
    return {w * q.x + q.w * x + (y * q.z - z * q.y), w * q.y + q.w * y + (z * q.x - x * q.z),
            w * q.z + q.w * z + (x * q.y - y * q.x), w * q.w - (x * q.x + y * q.y + z * q.z)};
  }
  C4Quaternion operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
  C4Quaternion operator+(const C4Quaternion& q) const { return {x + q.x, y + q.y, z + q.z, w + q.w}; }
  C4Quaternion operator-(const C4Quaternion& q) const { return {x - q.x, y - q.y, z - q.z, w - q.w}; }
  C4Quaternion operator-() const { return {-x, -y, -z, -w}; }
  bool operator==(const C4Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
  bool operator!=(const C4Quaternion& q) const { return !(*this == q); }

  // True when |x^2 + y^2 + z^2 + w^2 - 1| < 2.3841858e-7.
  bool IsUnit() const;
  // The conjugate, which inverts a unit quaternion; fatal unless IsUnit().
  C4Quaternion UnitInverse() const;
  // (-x, -y, -z, w) / norm^2; fatal when the squared norm is below 2.3841858e-7.
  C4Quaternion Inverse() const;

  // Rotation by angle about axis; fatal unless the axis has unit length (within fequal_).
  static C4Quaternion FromAxisAngle(float angle, const C3Vector& axis);
  // angle in [0, 2 pi] and unit axis; the identity gives angle 0 and axis (1, 0, 0).
  void ToAxisAngle(float& angle, C3Vector& axis) const;
  // The rotation of the row-vector matrix m (fatal in the checked square root when m is
  // far from a rotation). The result may be the negative of FromAxisAngle's.
  static C4Quaternion FromMatrix(const C33Matrix& m);
  // The same for a rotation held in column-vector form (the transpose of a C33Matrix).
  static C4Quaternion FromTransposedMatrix(const C33Matrix& mt);

  // Exponential of the pure quaternion (q.x, q.y, q.z, 0); q.w is not read.
  static C4Quaternion Exp(const C4Quaternion& q);
  // Logarithm; the result has w = 0.
  static C4Quaternion Log(const C4Quaternion& q);
  // Spherical interpolation from q0 (t = 0) to q1 (t = 1) the shorter way round; nearly
  // equal inputs give q0. Never fatal.
  static C4Quaternion Slerp(float t, const C4Quaternion& q0, const C4Quaternion& q1);
  // Spherical quadrangle interpolation from p to q with control points a and b.
  static C4Quaternion Squad(float t, const C4Quaternion& p, const C4Quaternion& a, const C4Quaternion& b,
                            const C4Quaternion& q);

  // Squad control points at q1 between this (q0) and q2. All three must be unit (fatal).
  void SquadControlPoints(const C4Quaternion& q1, const C4Quaternion& q2, C4Quaternion& s1, C4Quaternion& s2) const;
  // The first of SquadControlPoints, written to both outputs.
  void SquadControlPoint(const C4Quaternion& q1, const C4Quaternion& q2, C4Quaternion& s1, C4Quaternion& s2) const;
  // Kochanek-Bartels control points at q1 (key instant t1) between this (q0 at t0) and q2
  // (at t2). A neighbour with t0 > t1 (or t1 > t2) is missing and the other side's
  // difference is used; the neighbours in use and q1 must be unit (fatal).
  void TCBControlPoints(const C4Quaternion& q1, const C4Quaternion& q2, float t0, float t1, float t2, float tension,
                        float continuity, float bias, C4Quaternion& incoming, C4Quaternion& outgoing) const;
};

inline float Dot(const C4Quaternion& a, const C4Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

static_assert(sizeof(C4Quaternion) == 16 && std::is_standard_layout_v<C4Quaternion> &&
              std::is_trivially_copyable_v<C4Quaternion>);

}  // namespace NQuorrel
