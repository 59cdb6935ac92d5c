/*
 * Appends each facet as three unshared vertices, indexed from the vertex list's length, so both
 * lists must be emptied together.
 */
#include "QueryDebugTriangles.h"

#include "MapQueries.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CFacet.h"

TSGrowableArray<CGxVertexPC> g_mapDebugVertices;
TSGrowableArray<uint16_t> g_mapDebugIndices;

void CMapQueries::AddDebugTriangle(const NQuorrel::CFacet& facet, NQuorrel::CImVector colour,
                                   const NQuorrel::C44Matrix* transform) {
  const uint32_t first = g_mapDebugVertices.Count();
  // With 65532 vertices held, one last triangle still fits, ending at index 65534; none is
  // recorded in part.
  if (first + 3 > DEBUG_MAX_VERTICES) return;
  for (uint32_t i = 0; i < 3; ++i) {
    CGxVertexPC* v = g_mapDebugVertices.New();
    v->p = transform ? facet.vertices[i] * *transform : facet.vertices[i];
    v->c = colour;
    *g_mapDebugIndices.New() = uint16_t(first + i);
  }
}
