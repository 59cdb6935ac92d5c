// What the world's geometric queries hand back: facet results, a map object's segment
// hit, and the one shared list of triangle batches that map-object groups, terrain and
// liquids fill for facet, shadow and ripple queries.
//
// Threads: main thread only. Queries share the batches and must not nest.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CFacet.h"

class CMapBaseObj;
class CMapObjGroup;

// Facets and their owners at equal counts; the owner is a game object's GUID for
// facets of its entity, 0 otherwise.
struct CWorldFacetResult {
  TSGrowableArray<NQuorrel::CFacet> facets;
  TSGrowableArray<uint64_t> owners;
};

// Which group of a map object a segment hit, and its polygon.
struct CMapObjSegmentHit {
  CMapObjGroup* group = nullptr;
  uint32_t groupIndex = 0xFFFFu;
  uint32_t polyIndex = 0xFFFFFFFFu;
};

#define QUERY_BATCH_MAX 32
#define QUERY_BATCH_INDEX_MAX 49152
#define QUERY_BATCH_ATTR_MAX 16384
// Set in queryOverflow when a batch, transform or index range could not be handed out.
#define QUERY_OVERFLOW 0x1u

struct SQueryBatch {
  const NQuorrel::C44Matrix* xform;    // local to world
  const NQuorrel::C3Vector* vertices;  // local space
  const NQuorrel::C3Vector* normals;
  uint16_t* indices;    // three per triangle
  uint16_t* faceAttrs;  // one per triangle, or null
  uint16_t indexCount;
  uint16_t triangleCount;
  uint16_t minIndex;  // 0xFFFF while empty
  uint16_t maxIndex;
  CMapBaseObj* owner;  // a chunk for terrain
};

struct CWorldQueryBatchList {
  uint32_t nXforms;
  NQuorrel::C44Matrix xforms[QUERY_BATCH_MAX];
  uint32_t nIndices;
  uint16_t indices[QUERY_BATCH_INDEX_MAX];
  uint32_t nFaceAttrs;
  uint16_t faceAttrs[QUERY_BATCH_ATTR_MAX];
  uint32_t nBatches;
  SQueryBatch batches[QUERY_BATCH_MAX];
  uint32_t queryOverflow;
};

extern CWorldQueryBatchList g_queryBatchList;

// Clears the counters and the overflow bit.
void QueryBatchReset();
// The next batch with its own copy of xform, empty; null (and the overflow bit) when no
// batch or transform is left.
SQueryBatch* QueryBatchAdd(const NQuorrel::C44Matrix& xform, const NQuorrel::C3Vector* vertices,
                           const NQuorrel::C3Vector* normals, CMapBaseObj* owner);
// Reserves room for triangleCount triangles (and their attribute words when withAttrs);
// false (and the overflow bit) when the indices or attributes run out.
bool QueryBatchReserve(SQueryBatch* batch, uint32_t triangleCount, bool withAttrs);
// Appends one triangle into the reserved room (fatal past it).
void QueryBatchAddTriangle(SQueryBatch* batch, uint16_t i0, uint16_t i1, uint16_t i2, uint16_t attr);
// Batch b of the list; fatal "b < nBatches" past the batches in use.
const SQueryBatch& QueryBatchAt(uint32_t b);
