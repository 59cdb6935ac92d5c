// Axis-aligned box (minimum and maximum corner). The all-zero box stands for an empty
// point set. Plain value, tightly packed (model and map files hold them).
#pragma once

#include "Quorrel/C3Vector.h"
#include "Quorrel/CDynTable.h"

#include <cstdint>
#include <type_traits>

namespace NQuorrel {

class CAaBox {
public:
  C3Vector min;
  C3Vector max;

  CAaBox() = default;
  constexpr CAaBox(const C3Vector& min_, const C3Vector& max_) : min(min_), max(max_) {}

  // The box around count points; count 0 gives the all-zero box. A null array with a count
  // above 0 is fatal.
  static CAaBox FromPoints(const C3Vector* vectors, uint32_t count);
  // The same over points stride bytes apart, the first at base.
  static CAaBox FromPoints(const void* base, uint32_t count, uint32_t stride);
  // The box around vects[index[0]], vects[index[1]] ... Both tables must hold memory and
  // every index must be in range (fatal otherwise); an empty index table gives the all-zero box.
  static CAaBox FromPoints(const CDynTable<uint32_t>& index, const CDynTable<C3Vector>& vects);

  // True when all three points lie strictly outside one face of the box (a trivial
  // reject for triangle queries).
  bool TriangleOutside(const C3Vector& p0, const C3Vector& p1, const C3Vector& p2) const;
};

static_assert(sizeof(CAaBox) == 24 && std::is_standard_layout_v<CAaBox> && std::is_trivially_copyable_v<CAaBox>);

}  // namespace NQuorrel
