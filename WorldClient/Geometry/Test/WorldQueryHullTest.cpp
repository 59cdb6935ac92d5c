#include <gtest/gtest.h>

#include "WorldQueryHull.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

// The unit cube's corners in the hull's order (bit 0 max x, bit 1 max y, bit 2 max z).
CWorldQueryHull UnitCube() {
  C3Vector corners[8];
  for (uint32_t i = 0; i < 8; ++i) corners[i] = C3Vector(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
  CWorldQueryHull hull;
  WorldQueryVolumeInit(&hull, corners);
  return hull;
}

}  // namespace

TEST(WorldQueryHull, OutcodesNameTheFacesAPointLiesBeyond) {
  const CWorldQueryHull hull = UnitCube();
  EXPECT_EQ(C3Vector(0, 0, 0), hull.box.min);
  EXPECT_EQ(C3Vector(1, 1, 1), hull.box.max);
  struct Case {
    C3Vector point;
    uint32_t faces;  // how many planes it lies beyond
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, 0},     // the centre
      {{1.01f, 0.5f, 0.5f}, 0},    // beyond max x by less than the margin
      {{1.1f, 0.5f, 0.5f}, 1},     // beyond max x
      {{-0.1f, 1.1f, 0.5f}, 2},    // beyond min x and max y
      {{-0.1f, -0.1f, -0.1f}, 3},  // beyond a corner
  };
  for (const Case& c : cases) {
    uint32_t code = WorldQueryVolumeOutcode(hull, c.point);
    EXPECT_EQ(c.faces, uint32_t(__builtin_popcount(code))) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

TEST(WorldQueryHull, ABoxPassesUnlessOneFaceHasAllItsCornersBeyond) {
  CWorldQueryHull hull = UnitCube();
  EXPECT_TRUE(WorldQueryVolumeTestBox(hull, CAaBox(C3Vector(0.9f, 0.9f, 0.9f), C3Vector(2, 2, 2))));
  EXPECT_FALSE(WorldQueryVolumeTestBox(hull, CAaBox(C3Vector(1.5f, 0, 0), C3Vector(2, 1, 1))));
  WorldQueryVolumeTranslate(&hull, C3Vector(1, 0, 0));
  EXPECT_TRUE(WorldQueryVolumeTestBox(hull, CAaBox(C3Vector(1.5f, 0, 0), C3Vector(2, 1, 1))));
  EXPECT_EQ(0u, WorldQueryVolumeOutcode(hull, C3Vector(1.5f, 0.5f, 0.5f)));
  EXPECT_EQ(C3Vector(2, 1, 1), hull.box.max);
}
