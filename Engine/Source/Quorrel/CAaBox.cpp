#include "Quorrel/CAaBox.h"

#include "SErr.h"

#include <cstring>

namespace NQuorrel {

namespace {

// Grows the box to p: a component not above the minimum lowers it, one not below the
// maximum raises it.
void Extend(CAaBox& box, const C3Vector& p) {
  for (uint32_t i = 0; i < 3; ++i) {
    if (p[i] <= box.min[i]) box.min[i] = p[i];
    if (p[i] >= box.max[i]) box.max[i] = p[i];
  }
}

}  // namespace

CAaBox CAaBox::FromPoints(const C3Vector* vectors, uint32_t count) {
  if (count == 0) return CAaBox();
  BRASK_ASSERT(vectors != nullptr);
  CAaBox box(vectors[0], vectors[0]);
  for (uint32_t i = 1; i < count; ++i) Extend(box, vectors[i]);
  return box;
}

CAaBox CAaBox::FromPoints(const void* base, uint32_t count, uint32_t stride) {
  if (count == 0) return CAaBox();
  BRASK_ASSERT(base != nullptr);
  const unsigned char* bytes = static_cast<const unsigned char*>(base);
  // The points need not be aligned inside a vertex record, so each one is copied out.
  auto at = [&](uint32_t i) {
    C3Vector p;
    std::memcpy(&p, bytes + static_cast<size_t>(i) * stride, sizeof(p));
    return p;
  };
  C3Vector first = at(0);
  CAaBox box(first, first);
  for (uint32_t i = 1; i < count; ++i) Extend(box, at(i));
  return box;
}

CAaBox CAaBox::FromPoints(const CDynTable<uint32_t>& index, const CDynTable<C3Vector>& vects) {
  BRASK_ASSERT(index.IsValid() && vects.IsValid());
  uint32_t count = index.Count();
  if (count == 0) return CAaBox();
  const C3Vector& first = vects[index[0]];
  CAaBox box(first, first);
  for (uint32_t i = 1; i < count; ++i) Extend(box, vects[index[i]]);
  return box;
}

bool CAaBox::TriangleOutside(const C3Vector& p0, const C3Vector& p1, const C3Vector& p2) const {
  for (uint32_t a = 0; a < 3; ++a) {
    if (p0[a] < min[a] && p1[a] < min[a] && p2[a] < min[a]) return true;
    if (p0[a] > max[a] && p1[a] > max[a] && p2[a] > max[a]) return true;
  }
  return false;
}

}  // namespace NQuorrel
