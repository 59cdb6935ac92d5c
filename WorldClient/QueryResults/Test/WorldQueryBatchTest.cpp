/*
 * Exercises the shared batch list through its public functions: adding a batch, reserving room,
 * appending triangles, and running out. The list is one global, so each test begins with
 * QueryBatchReset to drop what the previous one left.
 */
#include <gtest/gtest.h>

#include "WorldQueryResults.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

// A batch keeps its own copy of the transform and the range of the indices it holds.
TEST(WorldQueryBatch, ABatchCopiesItsTransformAndTracksItsIndices) {
  QueryBatchReset();
  C44Matrix xform;
  xform.d0 = 7.0f;
  const C3Vector vertices[6];
  SQueryBatch* batch = QueryBatchAdd(xform, vertices, nullptr, nullptr);
  ASSERT_NE(nullptr, batch);
  xform.d0 = 0.0f;
  EXPECT_EQ(7.0f, batch->xform->d0);
  EXPECT_EQ(0xFFFFu, batch->minIndex);
  ASSERT_TRUE(QueryBatchReserve(batch, 2, true));
  QueryBatchAddTriangle(batch, 4, 2, 3, 11);
  QueryBatchAddTriangle(batch, 5, 3, 2, 12);
  EXPECT_EQ(2u, batch->triangleCount);
  EXPECT_EQ(6u, batch->indexCount);
  // The triangles (4, 2, 3) and (5, 3, 2) together span indices 2 to 5.
  EXPECT_EQ(2u, batch->minIndex);
  EXPECT_EQ(5u, batch->maxIndex);
  EXPECT_EQ(12u, batch->faceAttrs[1]);
  EXPECT_EQ(batch, &QueryBatchAt(0));
  EXPECT_EQ(0u, g_queryBatchList.queryOverflow);
}

// What runs out sets the overflow bit: the batches and transforms (the last slot is
// never handed out), and the indices.
TEST(WorldQueryBatch, RunningOutSetsTheOverflowBit) {
  QueryBatchReset();
  const C3Vector vertex;
  // With 32 slots the loop takes 31, and the next request is the one that fails.
  for (uint32_t i = 0; i + 1 < QUERY_BATCH_MAX; ++i)
    ASSERT_NE(nullptr, QueryBatchAdd(C44Matrix(), &vertex, nullptr, nullptr));
  EXPECT_EQ(0u, g_queryBatchList.queryOverflow);
  EXPECT_EQ(nullptr, QueryBatchAdd(C44Matrix(), &vertex, nullptr, nullptr));
  EXPECT_EQ(QUERY_OVERFLOW, g_queryBatchList.queryOverflow);

  QueryBatchReset();
  SQueryBatch* batch = QueryBatchAdd(C44Matrix(), &vertex, nullptr, nullptr);
  // 49152 / 3 = 16384 triangles need exactly 49152 indices. Reaching the limit already counts as
  // running out, so the request is refused and the batch keeps its null indices.
  EXPECT_FALSE(QueryBatchReserve(batch, QUERY_BATCH_INDEX_MAX / 3, false));
  EXPECT_EQ(QUERY_OVERFLOW, g_queryBatchList.queryOverflow);
  EXPECT_EQ(nullptr, batch->indices);
}

TEST(WorldQueryBatchDeathTest, ATriangleNeedsReservedRoom) {
  QueryBatchReset();
  const C3Vector vertex;
  SQueryBatch* batch = QueryBatchAdd(C44Matrix(), &vertex, nullptr, nullptr);
  ASSERT_TRUE(QueryBatchReserve(batch, 1, false));
  // Uses up the single reserved triangle, so the next one must be fatal.
  QueryBatchAddTriangle(batch, 0, 0, 0, 0);
  EXPECT_DEATH(QueryBatchAddTriangle(batch, 0, 0, 0, 0), "triangleCount < reserved");
  EXPECT_DEATH(QueryBatchAt(1), "b < nBatches");
}
