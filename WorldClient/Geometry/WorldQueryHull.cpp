// Convex query volumes from eight corners: the six face planes facing out, point
// outcodes and a conservative box test.
#include "WorldQueryHull.h"

#include <cmath>

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;

namespace {

// Corner indices of each face (bit 0 max x, bit 1 max y, bit 2 max z).
const uint8_t kFaces[6][3] = {{0, 4, 2}, {1, 3, 5}, {0, 1, 4}, {2, 6, 3}, {0, 2, 1}, {4, 5, 6}};

float Side(const C4Plane& p, const C3Vector& v) { return NQuorrel::Dot(p.normal, v) + p.distance; }

}  // namespace

void WorldQueryVolumeInit(CWorldQueryHull* hull, const C3Vector corners[8]) {
  C3Vector centre;
  for (uint32_t i = 0; i < 8; ++i) {
    hull->corners[i] = corners[i];
    centre += corners[i] * 0.125f;
  }
  hull->box = NQuorrel::CAaBox::FromPoints(corners, 8);
  for (uint32_t f = 0; f < 6; ++f) {
    const C3Vector& a = corners[kFaces[f][0]];
    C3Vector n = NQuorrel::Cross(corners[kFaces[f][1]] - a, corners[kFaces[f][2]] - a);
    float len = std::sqrt(n.SquaredMag());
    // A flattened face keeps a zero plane, which rejects nothing.
    n = len > 1.1920929e-7f ? n * (1.0f / len) : C3Vector();
    C4Plane plane(n, -NQuorrel::Dot(n, a));
    if (Side(plane, centre) > 0.0f) plane = C4Plane(C3Vector() - n, -plane.distance);
    hull->planes[f] = plane;
  }
}

void WorldQueryVolumeTranslate(CWorldQueryHull* hull, const C3Vector& offset) {
  for (C4Plane& p : hull->planes) p.distance -= NQuorrel::Dot(p.normal, offset);
  for (C3Vector& c : hull->corners) c += offset;
  hull->box.min += offset;
  hull->box.max += offset;
}

uint32_t WorldQueryVolumeOutcode(const CWorldQueryHull& hull, const C3Vector& p) {
  uint32_t code = 0;
  for (uint32_t i = 0; i < 6; ++i)
    if (Side(hull.planes[i], p) > WORLD_QUERY_OUTCODE_EPSILON) code |= 1u << i;
  return code;
}

bool WorldQueryVolumeTestBox(const CWorldQueryHull& hull, const NQuorrel::CAaBox& box) {
  const NQuorrel::CAaBox& h = hull.box;
  if (box.min.x > h.max.x || box.max.x < h.min.x || box.min.y > h.max.y || box.max.y < h.min.y || box.min.z > h.max.z ||
      box.max.z < h.min.z)
    return false;
  uint32_t all = 0x3F;
  for (uint32_t i = 0; i < 8; ++i) {
    C3Vector c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
    all &= WorldQueryVolumeOutcode(hull, c);
  }
  return all == 0;
}
