// Four-component float vector. A plain value, tightly packed; components can be
// addressed by index 0 to 3.
#pragma once

#include "SErr.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

// Adds, subtracts and scales four floats component by component; these operators return a new
// vector and leave their operands unchanged. Indexing picks a named member through a chain of
// comparisons, so it never walks from one member to the next through a pointer.
class C4Vector {
public:
  enum { eComponents = 4 };

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  C4Vector() = default;
  constexpr C4Vector(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Component by index; fatal unless sub < 4.
  float& operator[](uint32_t sub) {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : (sub == 2 ? z : w));
  }
  float operator[](uint32_t sub) const {
    BRASK_ASSERT(sub < eComponents);
    return sub == 0 ? x : (sub == 1 ? y : (sub == 2 ? z : w));
  }

  C4Vector operator+(const C4Vector& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
  C4Vector operator-(const C4Vector& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
  C4Vector operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
  // Exact comparison without a tolerance: -0 equals +0, and a vector holding a NaN is unequal even
  // to itself.
  bool operator==(const C4Vector& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  bool operator!=(const C4Vector& v) const { return !(*this == v); }
};

static_assert(sizeof(C4Vector) == 16 && std::is_standard_layout_v<C4Vector> && std::is_trivially_copyable_v<C4Vector>);

}  // namespace NQuorrel
