// Three-component vectors: C3Vector (floats) and C3iVector (signed integers).
// Plain values, tightly packed (files and the graphics device read arrays of them as
// consecutive x, y, z floats). Components can be addressed by axis index 0, 1, 2.
#pragma once

#include "SErr.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C3Vector {
public:
  enum { C3AXIS_X = 0, C3AXIS_Y = 1, C3AXIS_Z = 2 };
  enum { eComponents = 3 };

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  C3Vector() = default;
  constexpr C3Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  // Component by axis index; fatal unless sub < 3.
  float& operator[](uint32_t sub) {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : z);
  }
  float operator[](uint32_t sub) const {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : z);
  }

  C3Vector operator+(const C3Vector& v) const { return {x + v.x, y + v.y, z + v.z}; }
  C3Vector operator-(const C3Vector& v) const { return {x - v.x, y - v.y, z - v.z}; }
  C3Vector operator-() const { return {-x, -y, -z}; }
  C3Vector operator*(float f) const { return {x * f, y * f, z * f}; }
  C3Vector& operator+=(const C3Vector& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  C3Vector& operator-=(const C3Vector& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  C3Vector& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  bool operator==(const C3Vector& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const C3Vector& v) const { return !(*this == v); }

  float SquaredMag() const { return x * x + y * y + z * z; }
  // Length. Never fatal: a NaN component gives NaN.
  float Mag() const { return std::sqrt(SquaredMag()); }

  // Index of the largest magnitude; ties go to the later axis ((1, 1, 1) gives 2).
  uint32_t MajorAxis() const {
    float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax > ay && ax > az) return C3AXIS_X;
    if (ay > az) return C3AXIS_Y;  // here ax <= ay or ax <= az; ay > az leaves ax <= ay
    return C3AXIS_Z;
  }
  // Index of the smallest magnitude ((1, 1, 1) gives 1).
  uint32_t MinorAxis() const {
    float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax >= ay) return ay <= az ? C3AXIS_Y : C3AXIS_Z;
    return ax >= az ? C3AXIS_Z : C3AXIS_X;
  }
};

inline C3Vector operator*(float f, const C3Vector& v) { return v * f; }
inline float Dot(const C3Vector& a, const C3Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline C3Vector Cross(const C3Vector& a, const C3Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class C3iVector {
public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  C3iVector() = default;
  constexpr C3iVector(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
  bool operator==(const C3iVector& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const C3iVector& v) const { return !(*this == v); }
};

static_assert(sizeof(C3Vector) == 12 && std::is_standard_layout_v<C3Vector> && std::is_trivially_copyable_v<C3Vector>);
static_assert(sizeof(C3iVector) == 12 && std::is_standard_layout_v<C3iVector> &&
              std::is_trivially_copyable_v<C3iVector>);

}  // namespace NQuorrel
