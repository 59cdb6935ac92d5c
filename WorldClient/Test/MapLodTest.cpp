/*
 * Checks a terrain chunk's triangle lists in two forms: fixed meshes with compact vertex slots of
 * their own, and lists written on demand through a shared write pointer in grid numbering, 17 to a
 * row (9 corners, then 8 centres). BuildChunkLodTables must run before ChunkLod is read, and
 * MapLodSetPrimPtr before BuildLodIndices. The two forms meet at level 3, where mapping the slots
 * to grid vertices must give the built list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MapLod.h"

namespace {

std::vector<uint16_t> Build(uint32_t lod, uint32_t neighbours, uint32_t holes) {
  std::vector<uint16_t> out(CHUNK_INDEX_COUNT + 64);
  MapLodSetPrimPtr(out.data());
  BuildLodIndices(0, lod, neighbours, holes, 4, 4);
  // The builder leaves the pointer just past its last index, so the difference is the number
  // written.
  out.resize(MapLodPrimPtr() - out.data());
  MapLodSetPrimPtr(nullptr);
  return out;
}

}  // namespace

TEST(MapLod, FixedMeshesFollowTheQuadTreeRule) {
  BuildChunkLodTables();
  const CHUNKLOD& l3 = ChunkLod(3);
  ASSERT_EQ(145u, l3.vertexCount);
  ASSERT_EQ(768u, l3.indexCount);
  const uint16_t first[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 4, 3};
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(first[i], l3.indices[i]) << i;
  // Slot 0 is the centre of cell (0, 0), slot 2 the corner (0, 1).
  EXPECT_EQ(9u, l3.vertexMap[0]);
  EXPECT_EQ(17u, l3.vertexMap[2]);
  EXPECT_FLOAT_EQ(0.5f, l3.detailCoords[0].x);
  // A cell is an eighth of the chunk, so its centre lies at 0.5 / 8 = 0.0625; the corner below
  // expects 125/1024, slightly less than 1/8.
  EXPECT_FLOAT_EQ(0.0625f, l3.alphaCoords[0].y);
  EXPECT_FLOAT_EQ(1.0f, l3.detailCoords[2].y);
  EXPECT_FLOAT_EQ(0.1220703125f, l3.alphaCoords[2].y);
  EXPECT_EQ(uint32_t(GxPrim_Triangles), l3.batch.m_primType);
  EXPECT_EQ(768u, l3.batch.m_count);
  EXPECT_EQ(144u, l3.batch.m_maxIndex);

  const CHUNKLOD& l2 = ChunkLod(2);
  ASSERT_EQ(41u, l2.vertexCount);
  ASSERT_EQ(192u, l2.indexCount);
  EXPECT_EQ(40u, l2.batch.m_maxIndex);
  std::vector<bool> seen(145);
  for (uint32_t s = 0; s < l2.vertexCount; ++s) {
    uint32_t g = l2.vertexMap[s];
    EXPECT_LT(g % 17, 9u) << "level 2 uses corner vertices only";
    EXPECT_FALSE(seen[g]);
    seen[g] = true;
  }
  EXPECT_EQ(0u, ChunkLod(0).vertexCount);
  EXPECT_EQ(0u, ChunkLod(1).indexCount);
}

TEST(MapLod, CoarsestLevelIsOneFanWhateverTheHoles) {
  const std::vector<uint16_t> fan = {72, 0, 136, 72, 136, 144, 72, 144, 8, 72, 8, 0};
  EXPECT_EQ(fan, Build(0, 0, 0));
  EXPECT_EQ(fan, Build(0, 0, 0xFFFF));
}

TEST(MapLod, AnyHoleForcesBlocksEverywhere) {
  std::vector<uint16_t> out = Build(1, 0x01010101, 1);
  // Fifteen blocks of four triangles: the first quadrant lost block 0.
  ASSERT_EQ(15u * 12u, out.size());
  EXPECT_EQ(17u * 1u + 3u, out[0]) << "the first block drawn is the one centred on (3, 1)";
  for (size_t i = 0; i < out.size(); i += 3) EXPECT_NE(18u, out[i]) << "no fan around the hole's centre";
}

TEST(MapLod, FinestLevelMatchesTheFixedMeshInGridNumbering) {
  BuildChunkLodTables();
  const CHUNKLOD& l3 = ChunkLod(3);
  std::vector<uint16_t> out = Build(3, 0x03030303, 0);
  ASSERT_EQ(768u, out.size());
  for (uint32_t i = 0; i < 768; ++i) ASSERT_EQ(l3.vertexMap[l3.indices[i]], out[i]) << i;
}

TEST(MapLod, FinerNeighbourSplitsTheSharedEdge) {
  std::vector<uint16_t> out = Build(2, 0x03020202, 0);
  // Sixteen block fans, the four along the left edge with one more triangle.
  ASSERT_EQ((16u * 4u + 4u) * 3u, out.size());
  // The fan's centre is 18 = 17 + 1. The top neighbour byte, 3, stands for the left side, so edge
  // 0-34 is split at 17 into two triangles, while edge 34-36 stays whole.
  const std::vector<uint16_t> first = {18, 0, 17, 18, 17, 34, 18, 34, 36};
  EXPECT_EQ(first, std::vector<uint16_t>(out.begin(), out.begin() + 9));
}

TEST(MapLodDeathTest, BuildingWithoutWritePointerIsFatal) {
  MapLodSetPrimPtr(nullptr);
  EXPECT_DEATH(BuildLodIndices(0, 0, 0, 0, 4, 4), "primPtr");
}
