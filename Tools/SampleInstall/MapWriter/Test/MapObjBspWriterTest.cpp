// The BSP writer's records and trees, read back from their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TwoRoomWmo.h"

namespace {

struct Node {
  uint16_t flags, lower, upper, faceCount;
  uint32_t faceStart;
  float split;
};

// Integers are put together low byte first whatever the host's order; the split's bytes are copied
// as they stand, which takes a little-endian host.
Node Decode(const std::array<uint8_t, 16>& b) {
  Node n;
  n.flags = uint16_t(b[0] | b[1] << 8);
  n.lower = uint16_t(b[2] | b[3] << 8);
  n.upper = uint16_t(b[4] | b[5] << 8);
  n.faceCount = uint16_t(b[6] | b[7] << 8);
  n.faceStart = uint32_t(b[8]) | uint32_t(b[9]) << 8 | uint32_t(b[10]) << 16 | uint32_t(b[11]) << 24;
  std::memcpy(&n.split, &b[12], 4);
  return n;
}

TEST(MapObjBspWriter, ANodeIsSixteenLittleEndianBytes) {
  WmoBspNodeRec rec;
  // No two bytes of the integer fields are alike, so a swapped byte or a misplaced field changes a
  // value checked below.
  rec.flags = 0x0102;
  rec.lowerChild = 0x0304;
  rec.upperChild = 0x0506;
  rec.faceCount = 0x0708;
  rec.faceStart = 0x090A0B0C;
  rec.split = 1.5f;
  std::array<uint8_t, 16> b = MapWmoBspNode(rec);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[2], 0x04);
  EXPECT_EQ(b[5], 0x05);
  EXPECT_EQ(b[6], 0x08);
  EXPECT_EQ(b[8], 0x0C);
  EXPECT_EQ(b[11], 0x09);
  EXPECT_EQ(Decode(b).split, 1.5f);
}

// Every node but the root has one parent that precedes it, every leaf range lies in
// the face list and every face lies in some leaf.
TEST(MapObjBspWriter, ARoomsTreeListsEveryFaceInItsLeaves) {
  WmoRootRec root = MapTwoRoomRoot();
  for (int room : {TwoRoomWmo::kWest, TwoRoomWmo::kEast}) {
    WmoGroupRec g = MapTwoRoomGroup(root, room);
    // A single node would be a lone leaf and leave the child checks below without work.
    ASSERT_GT(g.bspNodes.size(), 1u);
    std::vector<int> parents(g.bspNodes.size(), 0);
    std::set<uint16_t> listed;
    for (size_t i = 0; i < g.bspNodes.size(); ++i) {
      Node n = Decode(g.bspNodes[i]);
      if (n.flags & 0x4) {
        ASSERT_LE(n.faceStart + n.faceCount, g.bspFaces.size());
        // A set, so a face listed by several leaves counts once in the final comparison.
        listed.insert(g.bspFaces.begin() + n.faceStart, g.bspFaces.begin() + n.faceStart + n.faceCount);
        EXPECT_LE(n.faceCount, 6);
        continue;
      }
      for (uint16_t child : {n.lower, n.upper}) {
        ASSERT_LT(child, g.bspNodes.size());
        // Children come after their parent, which rules out cycles; with exactly one parent for
        // each node but the first, all nodes hang from node 0.
        EXPECT_GT(child, i);
        ++parents[child];
      }
    }
    EXPECT_EQ(parents[0], 0);
    for (size_t i = 1; i < parents.size(); ++i) EXPECT_EQ(parents[i], 1) << i;
    EXPECT_EQ(listed.size(), size_t(TwoRoomWmo::kFaceCount));
  }
}

}  // namespace
