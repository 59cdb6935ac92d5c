/*
 * Checks that a liquid's box takes x and y from its chunk and z from its own heights.
 */
#include <gtest/gtest.h>

#include "ChunkLiquid.h"
#include "MapChunk.h"

namespace {

TEST(MapChunkLiquid, BoundsAreTheOwnersBoxOverTheLayersHeights) {
  CMapChunk chunk;
  chunk.m_bounds = NQuorrel::CAaBox(NQuorrel::C3Vector(0, 1, 2), NQuorrel::C3Vector(3, 4, 5));
  CChunkLiquid liquid;
  liquid.m_owner = &chunk;
  // Both heights lie above the owner's z range of 2 to 5, so neither can come from it.
  liquid.m_minHeight = 9.0f;
  liquid.m_maxHeight = 12.5f;
  NQuorrel::CAaBox box;
  ChunkLiquidGetBounds(liquid, &box);
  EXPECT_FLOAT_EQ(1.0f, box.min.y);
  EXPECT_FLOAT_EQ(9.0f, box.min.z);
  EXPECT_FLOAT_EQ(12.5f, box.max.z);
  EXPECT_FLOAT_EQ(3.0f, box.max.x);
}

}  // namespace
