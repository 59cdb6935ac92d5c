// Plane of the points p with Dot(normal, p) + distance = 0. Plain value, tightly packed.
#pragma once

#include "Quorrel/C3Vector.h"

#include <type_traits>

namespace NQuorrel {

class C4Plane {
public:
  C3Vector normal;  // unit length when built by CFacet::Set
  float distance = 0.0f;

  C4Plane() = default;
  constexpr C4Plane(const C3Vector& n, float d) : normal(n), distance(d) {}
};

static_assert(sizeof(C4Plane) == 16 && std::is_standard_layout_v<C4Plane> && std::is_trivially_copyable_v<C4Plane>);

}  // namespace NQuorrel
