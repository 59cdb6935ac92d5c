// The shared query batch list.
#include "WorldQueryResults.h"

#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

CWorldQueryBatchList g_queryBatchList;

// Only the counters are cleared. Pointers to old batches still lead into the tables, where the
// next query overwrites them.
void QueryBatchReset() {
  g_queryBatchList.nXforms = 0;
  g_queryBatchList.nIndices = 0;
  g_queryBatchList.nFaceAttrs = 0;
  g_queryBatchList.nBatches = 0;
  g_queryBatchList.queryOverflow = 0;
}

SQueryBatch* QueryBatchAdd(const C44Matrix& xform, const C3Vector* vertices, const C3Vector* normals,
                           CMapBaseObj* owner) {
  CWorldQueryBatchList& list = g_queryBatchList;
  // The last slot of each table is never handed out.
  if (list.nBatches + 1 >= QUERY_BATCH_MAX || list.nXforms + 1 >= QUERY_BATCH_MAX) {
    list.queryOverflow |= QUERY_OVERFLOW;
    return nullptr;
  }
  C44Matrix* m = &list.xforms[list.nXforms++];
  *m = xform;
  SQueryBatch* batch = &list.batches[list.nBatches++];
  *batch = SQueryBatch{m, vertices, normals, nullptr, nullptr, 0, 0, 0xFFFFu, 0, owner};
  return batch;
}

namespace {
// Room reserved for the batch being filled, in triangles.
uint32_t s_reservedTriangles = 0;
}  // namespace

// There is one reservation at a time: reserving for another batch replaces the count that
// QueryBatchAddTriangle checks. Fill each batch before reserving for the next.
bool QueryBatchReserve(SQueryBatch* batch, uint32_t triangleCount, bool withAttrs) {
  CWorldQueryBatchList& list = g_queryBatchList;
  // Summed in 64 bits, so a huge triangle count cannot wrap round and pass the limit below.
  uint64_t indices = uint64_t(list.nIndices) + 3ull * triangleCount;
  uint64_t attrs = uint64_t(list.nFaceAttrs) + (withAttrs ? triangleCount : 0);
  // The last test keeps the batch's 16-bit indexCount from wrapping: 0xFFFF / 3 = 21845 triangles
  // make 65535 indices.
  if (indices >= QUERY_BATCH_INDEX_MAX || attrs >= QUERY_BATCH_ATTR_MAX || triangleCount > 0xFFFFu / 3) {
    list.queryOverflow |= QUERY_OVERFLOW;
    s_reservedTriangles = 0;
    return false;
  }
  batch->indices = &list.indices[list.nIndices];
  batch->faceAttrs = withAttrs ? &list.faceAttrs[list.nFaceAttrs] : nullptr;
  list.nIndices = static_cast<uint32_t>(indices);
  list.nFaceAttrs = static_cast<uint32_t>(attrs);
  s_reservedTriangles = triangleCount;
  return true;
}

void QueryBatchAddTriangle(SQueryBatch* batch, uint16_t i0, uint16_t i1, uint16_t i2, uint16_t attr) {
  // Checked before anything is written, since room beyond the reservation may be handed to another
  // batch.
  BRASK_VALIDATE(batch->triangleCount < s_reservedTriangles, "triangleCount < reserved");
  uint16_t* out = batch->indices + batch->indexCount;
  out[0] = i0;
  out[1] = i1;
  out[2] = i2;
  if (batch->faceAttrs) batch->faceAttrs[batch->triangleCount] = attr;
  // minIndex starts at 0xFFFF and maxIndex at 0, so the first triangle sets both ends of the
  // range.
  for (uint16_t i : {i0, i1, i2}) {
    if (i < batch->minIndex) batch->minIndex = i;
    if (i > batch->maxIndex) batch->maxIndex = i;
  }
  batch->indexCount = static_cast<uint16_t>(batch->indexCount + 3);
  batch->triangleCount = static_cast<uint16_t>(batch->triangleCount + 1);
}

const SQueryBatch& QueryBatchAt(uint32_t b) {
  BRASK_VALIDATE(b < g_queryBatchList.nBatches, "b < nBatches");
  return g_queryBatchList.batches[b];
}
