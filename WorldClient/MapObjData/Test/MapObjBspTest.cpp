// The BSP tree's checks, walks and node cache over trees built in memory from
// MapWriter's node records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MapObjBsp.h"
#include "MapObjWriter.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

// Owns the arrays that Set hands to bsp. The node cache knows a leaf by its node's address, so Add
// must not run after Set: push_back may move the nodes.
struct Tree {
  std::vector<MOBSPNODE> nodes;
  std::vector<MOINDEX> faces;
  CAaBsp bsp;
  MOBSPNODE spare = {};  // what an empty chunk's pointer names

  void Add(const WmoBspNodeRec& rec) {
    std::array<uint8_t, 16> bytes = MapWmoBspNode(rec);
    MOBSPNODE node;
    memcpy(node.bytes, bytes.data(), 16);
    nodes.push_back(node);
  }
  // faceLimit bounds the face numbers: a list naming face 1 passes with 100 and fails with 1. With
  // no nodes, spare supplies a real pointer beside a count of 0.
  bool Set(uint32_t faceLimit = 100) {
    return bsp.SetFromFile(nodes.empty() ? &spare : nodes.data(), uint32_t(nodes.size()), faces.data(),
                           uint32_t(faces.size()), CAaBox({-10, -10, -10}, {10, 10, 10}), faceLimit);
  }
};

// A child of 0xFFFF means none on that side. The axis goes unchecked into flags, which lets a test
// pass 3.
WmoBspNodeRec Interior(uint16_t axis, float split, uint16_t lower, uint16_t upper) {
  WmoBspNodeRec n;
  n.flags = axis;
  n.split = split;
  n.lowerChild = lower;
  n.upperChild = upper;
  return n;
}

WmoBspNodeRec Leaf(uint16_t faceStart, uint16_t faceCount) {
  WmoBspNodeRec n;
  n.faceStart = faceStart;
  n.faceCount = faceCount;
  return n;
}

// Root splits x at 0: node 1 (faces 0) below, node 2 (faces 1) above.
void TwoLeaves(Tree* t) {
  t->faces = {{0}, {1}};
  t->Add(Interior(0, 0.0f, 1, 2));
  t->Add(Leaf(0, 1));
  t->Add(Leaf(1, 1));
}

// Identifies a visited leaf by its first listed face, so the walked leaves must hold at least one.
// param must be the uint32_t vector given to the walk.
void Record(const CAaBspLeaf& leaf, void* param) {
  static_cast<std::vector<uint32_t>*>(param)->push_back(leaf.faces[0].value);
}

TEST(MapObjBsp, DamagedTreesAreRefused) {
  struct Case {
    const char* what;
    std::vector<WmoBspNodeRec> nodes;
    uint32_t faceLimit;
    bool accepted;
  };
  WmoBspNodeRec strayChildren = Leaf(0, 1);
  strayChildren.lowerChild = 9;
  // The face list holds two entries, faces 0 and 1. Leaf(1, 2) would need entries 1 and 2, and a
  // limit of 1 admits face 0 but not face 1. In the cycle, node 2's lower child leads back to node
  // 1.
  const Case cases[] = {
      {"sound", {Interior(0, 0, 1, 2), Leaf(0, 1), Leaf(1, 1)}, 100, true},
      {"a leaf's children are not read", {strayChildren}, 100, true},
      {"no nodes", {}, 100, true},
      {"child past the nodes", {Interior(0, 0, 1, 3), Leaf(0, 1), Leaf(1, 1)}, 100, false},
      {"child naming the root", {Interior(0, 0, 1, 2), Interior(1, 0, 0, 0xFFFF), Leaf(1, 1)}, 100, false},
      {"cycle below the root",
       {Interior(0, 0, 1, 0xFFFF), Interior(1, 0, 2, 0xFFFF), Interior(2, 0, 1, 0xFFFF)},
       100,
       false},
      {"node with two parents", {Interior(0, 0, 1, 1), Leaf(0, 1)}, 100, false},
      {"leaf range past the list", {Leaf(1, 2)}, 100, false},
      {"face past the group", {Interior(0, 0, 1, 2), Leaf(0, 1), Leaf(1, 1)}, 1, false},
      {"axis 3", {Interior(3, 0, 1, 2), Leaf(0, 1), Leaf(1, 1)}, 100, false},
  };
  for (const Case& c : cases) {
    Tree t;
    t.faces = {{0}, {1}};
    for (const WmoBspNodeRec& n : c.nodes) t.Add(n);
    EXPECT_EQ(t.Set(c.faceLimit), c.accepted) << c.what;
    EXPECT_EQ(t.bsp.m_nodeCount, c.accepted ? c.nodes.size() : 0u) << c.what;
  }
}

TEST(MapObjBsp, ATreeDeeperThanTheLimitIsRefused) {
  for (uint32_t depth : {CAABSP_MAX_DEPTH - 1, CAABSP_MAX_DEPTH}) {
    Tree t;
    t.faces = {{0}};
    // Builds a chain: node i leads down to node i + 1 and the leaf sits at index depth. A path of
    // CAABSP_MAX_DEPTH nodes, leaf included, is accepted; one more interior node is refused.
    for (uint32_t i = 0; i < depth; ++i) t.Add(Interior(2, float(i), uint16_t(i + 1), 0xFFFF));
    t.Add(Leaf(0, 1));
    EXPECT_EQ(t.Set(), depth < CAABSP_MAX_DEPTH) << depth;
  }
}

TEST(MapObjBsp, TheBoxWalkVisitsTheSidesTheBoxReaches) {
  struct Case {
    float minX, maxX;
    std::vector<uint32_t> leaves;
  };
  const Case cases[] = {
      {-5, -1, {0}},  {1, 5, {1}},    {-5, 0, {1, 0}},  // a maximum equal to the split reaches both, upper first
      {0, 5, {1, 0}}, {-30, -20, {}},                   // beyond the root's cell
  };
  Tree t;
  TwoLeaves(&t);
  ASSERT_TRUE(t.Set());
  for (const Case& c : cases) {
    std::vector<uint32_t> seen;
    t.bsp.WalkBox(CAaBox({c.minX, -1, -1}, {c.maxX, 1, 1}), Record, &seen);
    EXPECT_EQ(seen, c.leaves) << c.minX << " " << c.maxX;
  }
}

TEST(MapObjBsp, TheSegmentWalkVisitsTheNearSideFirst) {
  struct Case {
    C3Vector start, end;
    std::vector<uint32_t> leaves;
  };
  const Case cases[] = {
      {{-5, 0, 0}, {5, 0, 0}, {0, 1}}, {{5, 0, 0}, {-5, 0, 0}, {1, 0}},
      {{-5, 0, 0}, {-1, 0, 0}, {0}},   {{0, -5, 0}, {0, 5, 0}, {1, 0}},  // in the split plane: both, whole
      {{0, 0, 0}, {5, 0, 0}, {1, 0}},                                    // starting on it
      {{-30, 0, 0}, {-20, 0, 0}, {}},
  };
  Tree t;
  TwoLeaves(&t);
  ASSERT_TRUE(t.Set());
  for (const Case& c : cases) {
    std::vector<uint32_t> seen;
    // Order counts here, not just membership: from x = -5 to 5 the lower leaf, face 0, comes
    // first, and the reversed segment gives 1 then 0.
    t.bsp.WalkSegment(c.start, c.end, Record, &seen);
    EXPECT_EQ(seen, c.leaves) << c.start.x << " " << c.start.y;
  }
}

// ---- the node cache

class BspNodeCacheTest : public ::testing::Test {
protected:
  void SetUp() override { BspNodeCacheCreate(); }
  void TearDown() override { BspNodeCacheDestroy(); }

  // A grid of faces: face f uses vertices f, f + 1, f + 2 (so n faces use n + 2).
  void Faces(uint32_t count) {
    m_indices.clear();
    m_vertices.clear();
    m_faceList.clear();
    // The flags start with the query's mark 0x80 set, so a test can tell whether the cache strips
    // it: 0x84 must be stored as 0x4.
    m_flags.assign(count, MOPOLY{0x80 | 0x4, 0});
    for (uint32_t f = 0; f < count; ++f) {
      for (uint32_t k = 0; k < 3; ++k) m_indices.push_back({uint16_t(f + k)});
      m_faceList.push_back({uint16_t(f)});
    }
    for (uint32_t v = 0; v < count + 2; ++v) m_vertices.push_back({float(v), 0, 0});
  }
  const BSPNODECACHEENTRY* Lookup(const MOBSPNODE* node, uint32_t faceCount) {
    return BspNodeCacheLookup({node, m_faceList.data(), faceCount}, m_flags.data(), m_vertices.data(),
                              m_indices.data());
  }
  // Leaves of faceCount faces whose nodes (in m_nodes) share one cache set.
  std::vector<const MOBSPNODE*> SameSet(uint32_t count, uint32_t faceCount) {
    // Refills m_nodes, so leaves from an earlier call are overwritten and must not be used again.
    // With 16-byte nodes, 8192 of them span 4096 steps of 32 bytes, about 64 nodes for each of the
    // 128 sets.
    m_nodes.assign(8192, MOBSPNODE{});
    std::array<uint8_t, 16> leaf = MapWmoBspNode(Leaf(0, uint16_t(faceCount)));
    std::vector<const MOBSPNODE*> out;
    uint32_t set = ~0u;
    for (MOBSPNODE& node : m_nodes) {
      memcpy(node.bytes, leaf.data(), 16);
      // Repeats the cache's own choice of set and must change with it: address bits 5 to 11 xor
      // the low seven bits of the face count. For 300 faces those bits are 0x2C.
      uint32_t s = uint32_t(((reinterpret_cast<uintptr_t>(&node) >> 5) ^ faceCount) & 0x7F);
      if (set == ~0u) set = s;
      if (s == set && out.size() < count) {
        out.push_back(&node);
      }
    }
    return out;
  }

  std::vector<MOINDEX> m_indices, m_faceList;
  std::vector<MOVEC3> m_vertices;
  std::vector<MOPOLY> m_flags;
  std::vector<MOBSPNODE> m_nodes;
};

TEST_F(BspNodeCacheTest, ALeafOf300FacesIsCachedAndOneOf301IsNot) {
  // 300 faces use 302 vertices, well under the 450 allowed, so the face count alone decides here.
  Faces(301);
  std::vector<const MOBSPNODE*> leaves = SameSet(2, 300);
  const BSPNODECACHEENTRY* entry = Lookup(leaves[0], 300);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->faceCount, 300);
  EXPECT_EQ(entry->vertexCount, 302);
  leaves = SameSet(1, 301);
  EXPECT_EQ(Lookup(leaves[0], 301), nullptr);
  EXPECT_NE(BspNodeCacheWayMask(leaves[0]), 0u);  // kept as unusable, not rebuilt
}

TEST_F(BspNodeCacheTest, ALeafOfMoreThan450VerticesIsNotCached) {
  // Faces 0, 3, 6 ... share no vertex: 151 of them use 453.
  Faces(453);
  m_faceList.clear();
  for (uint16_t f = 0; f < 453; f += 3) m_faceList.push_back({f});
  // 150 faces of three separate vertices make exactly 450 and fit; 151 make 453. Both are below
  // 300 faces, so it is the vertex limit that refuses.
  std::vector<const MOBSPNODE*> leaves = SameSet(1, 150);
  EXPECT_NE(Lookup(leaves[0], 150), nullptr);
  leaves = SameSet(1, 151);
  EXPECT_EQ(Lookup(leaves[0], 151), nullptr);
}

TEST_F(BspNodeCacheTest, AnEntryHoldsItsVerticesInFirstUseOrder) {
  Faces(3);
  // Face 2 fills slots 0 to 2 with vertices 2, 3, 4. Face 0 adds 0 and 1 as slots 3 and 4 and
  // finds vertex 2 in slot 0, so its corners are 3, 4, 0.
  m_faceList = {{2}, {0}};
  std::vector<const MOBSPNODE*> leaves = SameSet(1, 2);
  const BSPNODECACHEENTRY* entry = Lookup(leaves[0], 2);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->vertexCount, 5);
  const uint16_t order[] = {2, 3, 4, 0, 1};
  for (uint32_t v = 0; v < 5; ++v) {
    EXPECT_EQ(entry->vertexIndices[v], order[v]);
    EXPECT_EQ(entry->vertices[v].x, float(order[v]));
  }
  EXPECT_EQ(entry->faceVertices[1][0], 3);
  EXPECT_EQ(entry->faceVertices[1][2], 0);  // vertex 2, first used by face 2
  EXPECT_EQ(entry->faceIndices[0], 2);
  EXPECT_EQ(entry->faceFlags[0], 0x4);  // without the query's mark
  EXPECT_EQ(Lookup(leaves[0], 2), entry);
}

TEST_F(BspNodeCacheTest, TheNinthLeafOfASetReplacesTheWayOfTheCounter) {
  Faces(1);
  std::vector<const MOBSPNODE*> leaves = SameSet(9, 1);
  ASSERT_EQ(leaves.size(), 9u);
  for (uint32_t i = 0; i < 8; ++i) {
    ASSERT_NE(Lookup(leaves[i], 1), nullptr);
    EXPECT_EQ(BspNodeCacheWayMask(leaves[i]), 1u << i);
  }
  ASSERT_NE(Lookup(leaves[8], 1), nullptr);
  // The counter's starting value is left open, so the way is read from the mask. The loop needs a
  // set bit, which the successful lookup above provides.
  uint32_t way = 0;
  while (!(BspNodeCacheWayMask(leaves[8]) >> way & 1)) ++way;
  EXPECT_EQ(BspNodeCacheWayMask(leaves[way]), 0u);  // the leaf it replaced
  for (uint32_t i = 0; i < 8; ++i) {
    if (i != way) {
      EXPECT_EQ(BspNodeCacheWayMask(leaves[i]), 1u << i);
    }
  }
  // The counter moves on: the tenth takes the next way.
  EXPECT_NE(Lookup(leaves[way], 1), nullptr);
  // leaves[way] had just been evicted, so its lookup missed and had to replace again; after way 7
  // comes way 0.
  EXPECT_EQ(BspNodeCacheWayMask(leaves[way]), 1u << ((way + 1) % 8));
}

TEST_F(BspNodeCacheTest, ALeafBehindAFreedWayGetsASecondEntryAndRemoveFreesBoth) {
  Faces(1);
  std::vector<const MOBSPNODE*> leaves = SameSet(2, 1);
  Lookup(leaves[0], 1);
  Lookup(leaves[1], 1);
  BspNodeCacheRemove(leaves[0]);
  // leaves[1] still sits in way 1, but the freed way 0 comes first in the search and is filled
  // again, giving mask 0x3. Remove must therefore clear each matching way, not stop at the first.
  Lookup(leaves[1], 1);
  EXPECT_EQ(BspNodeCacheWayMask(leaves[1]), 0x3u);
  BspNodeCacheRemove(leaves[1]);
  EXPECT_EQ(BspNodeCacheWayMask(leaves[1]), 0u);
}

TEST_F(BspNodeCacheTest, FreeingATreeTakesItsLeavesOut) {
  Tree t;
  TwoLeaves(&t);
  ASSERT_TRUE(t.Set());
  Faces(2);
  Lookup(&t.nodes[1], 1);
  Lookup(&t.nodes[2], 1);
  // Entries are found by node address, so one left behind could answer for another tree's node
  // stored later at the same place.
  t.bsp.Free();
  EXPECT_EQ(BspNodeCacheWayMask(&t.nodes[1]), 0u);
  EXPECT_EQ(BspNodeCacheWayMask(&t.nodes[2]), 0u);
}

TEST_F(BspNodeCacheTest, ClearEmptiesAndDestroyEndsTheCache) {
  Faces(1);
  std::vector<const MOBSPNODE*> leaves = SameSet(1, 1);
  Lookup(leaves[0], 1);
  BspNodeCacheCreate();  // again: cleared
  EXPECT_EQ(BspNodeCacheWayMask(leaves[0]), 0u);
  EXPECT_TRUE(BspNodeCacheExists());
  BspNodeCacheDestroy();
  EXPECT_FALSE(BspNodeCacheExists());
  BspNodeCacheRemove(leaves[0]);  // nothing without the cache
}

}  // namespace
