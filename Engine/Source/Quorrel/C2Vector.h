// Two-component vectors: C2Vector (floats) and C2iVector (signed integers).
// Plain values, tightly packed; arrays of them are contiguous.
#pragma once

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class C2Vector {
public:
  float x = 0.0f;
  float y = 0.0f;

  C2Vector() = default;
  constexpr C2Vector(float x_, float y_) : x(x_), y(y_) {}

  C2Vector operator+(const C2Vector& v) const { return {x + v.x, y + v.y}; }
  C2Vector operator-(const C2Vector& v) const { return {x - v.x, y - v.y}; }
  C2Vector operator-() const { return {-x, -y}; }
  C2Vector operator*(float f) const { return {x * f, y * f}; }
  // Exact comparison without a tolerance: two results that differ in the last bit are unequal,
  // 0.0f equals -0.0f, and a vector holding a NaN is unequal even to itself.
  bool operator==(const C2Vector& v) const { return x == v.x && y == v.y; }
  bool operator!=(const C2Vector& v) const { return !(*this == v); }
};

class C2iVector {
public:
  int32_t x = 0;
  int32_t y = 0;

  C2iVector() = default;
  constexpr C2iVector(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  bool operator==(const C2iVector& v) const { return x == v.x && y == v.y; }
  bool operator!=(const C2iVector& v) const { return !(*this == v); }
};

// A further field, a virtual method or a hand-written copy constructor stops the build here,
// because arrays of these vectors have to stay contiguous 8-byte x, y pairs that can be copied
// bytewise.
static_assert(sizeof(C2Vector) == 8 && std::is_standard_layout_v<C2Vector> && std::is_trivially_copyable_v<C2Vector>);
static_assert(sizeof(C2iVector) == 8 && std::is_standard_layout_v<C2iVector> &&
              std::is_trivially_copyable_v<C2iVector>);

}  // namespace NQuorrel
