// Collision triangle with its plane. Plain value, tightly packed.
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"

#include <type_traits>

namespace NQuorrel {

class CFacet {
public:
  C4Plane plane;
  C3Vector vertices[3];

  CFacet() = default;

  // The horizontal facet at height h: plane z = h, all three vertices (h, h, h).
  void SetHorizontal(float h);
  // Stores p0, p1, p2 and the plane through them, its unit normal facing the side from which
  // they run counter-clockwise. Triangles come from model and map data: a degenerate one
  // (collinear or coincident points, or non-finite coordinates) gets the plane (0, 0, 0), 0
  // and false is returned, so the caller can skip it; true otherwise.
  bool Set(const C3Vector& p0, const C3Vector& p1, const C3Vector& p2);
};

static_assert(sizeof(CFacet) == 52 && std::is_standard_layout_v<CFacet> && std::is_trivially_copyable_v<CFacet>);

}  // namespace NQuorrel
